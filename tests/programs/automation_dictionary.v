// test: win32
// test: answer yes
// An automation object with type information (the scripting dictionary):
// results of methods and properties reach the program, a property set of a
// method's name calls the method; names the object lacks, names in another
// case and wrong counts report and call nothing; a failed call reports
// (silently with error checking off, its code kept); the member's own
// argument checks.
Действие Начало().
    пс = Символ(13) & Символ(10).
    Д Это Модуль("Объект").
    класс = "Scripting.Dictionary". Д:ОБЪЕКТ(класс).
    к1 = "один". з1 = "первый". Д:ВЫПОЛНИТЬ("Add"; к1; з1).
    к2 = "два". з2 = 22. Д:ВЫПОЛНИТЬ("Add"; к2; з2).
    р = "1 " & Д:ПОЛУЧИТЬ("Count") & " " & Д:ПОЛУЧИТЬ("Item"; к1) & " " & (Д:ПОЛУЧИТЬ("Item"; к2) + 1) & пс.
    к3 = "три".
    р = р & "2 " & Д:ВЫПОЛНИТЬ("Exists"; к2) & " " & Д:ВЫПОЛНИТЬ("Exists"; к3) & " " & Д:СОСТОЯНИЕ() & пс.
    з3 = "новое". Д:УСТАНОВИТЬ("Item"; к1; з3).
    р = р & "3 " & Д:ПОЛУЧИТЬ("Item"; к1) & " " & Д:ПОЛУЧИТЬ("Count") & пс.
    Д:ВЫПОЛНИТЬ("NoSuchMethod"; к1).
    Д:ВЫПОЛНИТЬ("add"; к3; з3).
    Д:ВЫПОЛНИТЬ("Exists"; к1; к2).
    р = р & "4 " & Д:ПОЛУЧИТЬ("Count") & " " & Д:ВЫПОЛНИТЬ("Exists"; к3) & пс.
    Д:ВЫПОЛНИТЬ("Add"; к1; з1).
    р = р & "5 " & (Д:СОСТОЯНИЕ() < 0) & пс.
    КонтрольОшибок(0).
    Д:ВЫПОЛНИТЬ("Add"; к2; з1).
    р = р & "6 " & (Д:СОСТОЯНИЕ() < 0) & " " & Д:ПОЛУЧИТЬ("Item"; к2) & пс.
    КонтрольОшибок(1).
    Д:УСТАНОВИТЬ("Remove"; к2).
    р = р & "7 " & Д:ПОЛУЧИТЬ("Count") & " " & Д:СОСТОЯНИЕ() & пс.
    Д:ВЫПОЛНИТЬ().
    Д:ЗАКРЫТЬ().
    Д:ВЫПОЛНИТЬ("Exists"; к1).
    Удалить("out.txt").
    ОткрытьФайл("out.txt"; 0).
    Записать(0; р).
    ЗакрытьФайл(0).
    Конец.
КонецДействия.
