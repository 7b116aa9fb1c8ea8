// test: win32
// test: answer yes
// The arguments of an automation object's member are variables or literals:
// an expression is reported and the call is not made; texts and numbers
// written as literals reach the object as they are.
Действие Начало().
    Д Это Модуль("Объект").
    класс = "Scripting.Dictionary". Д:ОБЪЕКТ(класс).
    к = "ключ". з = "значение". Д:ВЫПОЛНИТЬ("Add"; к; з).
    а = "не вызвано". а = Д:ВЫПОЛНИТЬ("Exists"; к & "").
    Д:ВЫПОЛНИТЬ("Add"; к & "2"; з).
    Д:ВЫПОЛНИТЬ("Add"; "второй"; 2).
    р = а & " " & Д:ВЫПОЛНИТЬ("Exists"; "ключ") & " " & Д:ВЫПОЛНИТЬ("Exists"; 5) & " " & Д:ПОЛУЧИТЬ("Count") & " " & (Д:ПОЛУЧИТЬ("Item"; "второй") + 1).
    Удалить("out.txt").
    ОткрытьФайл("out.txt"; 0).
    Записать(0; р).
    ЗакрытьФайл(0).
    Конец.
КонецДействия.
