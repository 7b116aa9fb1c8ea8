// test: fixture module_counter.v
// test: answer yes
// Module files and their instances: the members are the file's actions;
// each declared name has an instance and Variables of its own, and keeps
// its instance when declared again (module_shared_name: unless the main
// program has a Variable of the name); the module types by name; a missing
// file (once, the declaration then doing nothing) and a call of more than
// fifteen arguments are reported.
Действие Начало().
    пс = Символ(13) & Символ(10).
    Счёт Это Модуль("module_counter.v"). Счёт:Прибавить(5).
    р = "члены" & Д(Счёт:Прибавить(2) + 100) & Д(Счёт:Значение()) & Д(Счёт:Имя("а"; 7)) & пс.
    А Это Модуль("module_counter.v"). Б Это Модуль("module_counter.v").
    А:Прибавить(1). А:Прибавить(1). Б:Прибавить(10).
    А Это Модуль("module_counter.v"). А:Прибавить(1).
    р = р & "экземпляры" & Д(А:Значение()) & Д(Б:Значение()) & Д(Счёт:Значение()) & пс.
    р = р & "типы" & Д(Модуль("окно")) & Д(Модуль("ГЛАВНОЕМЕНЮ")) & Д(Модуль("РИСОВАНИЕ")) & пс.
    Н Это Модуль("нет_такого.v").
    Т Это Модуль("ТАБЛИЦА"). Т:Положение(1; 2; 3; 4; 5; 6; 7; 8; 9; 10; 11; 12; 13; 14; 15; 16).
    ОткрытьФайл("out.txt"; 0).
    Записать(0; р).
    Конец.
КонецДействия.

Действие Д(зн). Д = " [" & зн & "]". КонецДействия.
