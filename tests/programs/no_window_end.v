// A program that opens no window and has no «Конец» ends when its start
// action has returned.
Действие Начало().
    ОткрытьФайл("out.txt"; 0).
    Записать(0; "готово").
КонецДействия.
