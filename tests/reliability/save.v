// Saves the table t.txt in place with every row changed to a short one (the
// new text is much shorter than the old one, so that a save cut short shows),
// ten times over. saving.txt, written just before, tells the test that the
// saves begin.
Действие Начало().
    Т Это Модуль("Таблица").
    Т:Открыть("t.txt").
    н = Т:КоличествоСтрок(). к = 1.
    Пока к <= н. Т:Установить(к; 1; "н" & к). к = к + 1. КонецПока.
    ОткрытьФайл("saving.txt"; 0). Записать(0; "1").
    с = 1. Пока с <= 10. Т:Сохранить(). с = с + 1. КонецПока.
    Конец.
КонецДействия.
