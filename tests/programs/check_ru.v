// test: answer yes
// test: fixture check_module_ru.v
// Mistakes the checker finds before the program runs (check_ru.check lists
// them by file and line; the module file has its own). Run, the program
// shows where each report is made, the first of each Sentence only.
Действие Начало().
    и = 5.
    а = 2. б = Выбор(а = 1; "один"; "не один").
    Р = 10 * 1.2.
    Сообшить(а).
    С Это Модуль("Система").
    имя = С:ИмяКомпутера().
    М Это Модуль("check_module_ru.v").
    в = М:Удвоить(4).
    Н Это Модуль("нет_такого.v").
    Условие(а).
    ОткрытьФайл("out.txt"; 0).
    Записать(0; "б=" & б & " в=" & в & " Р=" & Р).
    Записать(0; " адрес=" & Адрес()).
КонецДействия.
Действие Условие(х).
    Если х = 2. у = 1.
КонецДействия.
Действие Лишнее().
    х = 1.
КонецДействия.
Действие Адрес().
    Адрес = "http://example.ru".
КонецДействия.
