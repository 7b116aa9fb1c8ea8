// Under a file-size limit of 64 KiB or on a disk with less room: a table
// saved in place that would grow beyond it, and a text written beyond it.
// Both are reported and give 0; the table file stays as it was. (The text
// written in part is deleted, so that the result finds room.)
Действие Начало().
    Т Это Модуль("Таблица").
    Т:Открыть("t.txt").
    к = 1.
    Пока к <= 5000. Т:НоваяСтрока(). Т:Установить(к; 1; "строка, которая не поместится " & к). к = к + 1. КонецПока.
    р = "таблица " & Т:Сохранить() & " строк " & Т:КоличествоСтрок().
    т = "0123456789". к = 1.
    Пока к <= 14. т = т & т. к = к + 1. КонецПока.
    ОткрытьФайл("big.txt"; 0).
    р = р & " запись " & Записать(0; т).
    Удалить("big.txt").
    ОткрытьФайл("out.txt"; 0).
    Записать(0; р).
    Конец.
КонецДействия.
