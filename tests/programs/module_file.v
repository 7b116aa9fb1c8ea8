// test: fixture module_utf8.v
// A module file saved as UTF-8 is read as the program is; the parameters of
// its actions are its own variables, never the caller's of the same name.
Действие Начало().
    пс = Символ(13) & Символ(10).
    а = 100. б = 200.
    М Это Модуль("module_utf8.v").
    р = "1 " & М:Конст() & пс.
    р = р & "2 " & М:Сложить(1; 2) & " " & а & " " & б & пс.
    р = р & "3 " & М:Имя() & пс.
    ОткрытьФайл("out.txt"; 0).
    Записать(0; р).
    Конец.
КонецДействия.
