// Saves the table t.txt in place with every row changed to a short one (the
// new text is much shorter than the old one, so that a save cut short shows).
Действие Начало().
    Т Это Модуль("Таблица").
    Т:Открыть("t.txt").
    н = Т:КоличествоСтрок(). к = 1.
    Пока к <= н. Т:Установить(к; 1; "н" & к). к = к + 1. КонецПока.
    Т:Сохранить().
    Конец.
КонецДействия.
