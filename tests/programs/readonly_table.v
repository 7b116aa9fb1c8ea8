// test: answer yes
// A table whose file is read-only opens, but its save is reported as a file
// that cannot be written, with its name, and gives 0; the file keeps its rows.
Действие Начало().
    ОткрытьФайл("ro.txt"; 0). Записать(0; "Имя" & Символ(13) & Символ(10) & "старое" & Символ(13) & Символ(10)).
    УстановитьПризнак("ro.txt"; 1).
    Т Это Модуль("Таблица").
    о = Т:Открыть("ro.txt"). Т:Установить(1; 1; "новое"). с = Т:Сохранить().
    УстановитьПризнак("ro.txt"; 0).
    Т:Открыть("ro.txt"). п = Т:Получить(1; 1).
    ОткрытьФайл("out.txt"; 0). Записать(0; о & " " & с & " " & п).
    Конец.
КонецДействия.
