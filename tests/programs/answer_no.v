// "No" to a report ends the program after the operation that reported, here
// too few values for a built-in: the box after it is never shown.
Действие Начало().
    Остаток(5).
    Сообщить("после"; 0; "Дальше").
    Конец.
КонецДействия.
