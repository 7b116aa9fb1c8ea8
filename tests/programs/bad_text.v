// A text left unclosed is reported with its action and the line it starts
// on (answered No, the program ends there).
Действие Начало().
    а = "начало текста.
    ОткрытьФайл("out.txt"; 0). Записать(0; а).
    Конец.
КонецДействия.
