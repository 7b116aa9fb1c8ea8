// A failed «БЛОКИРОВАТЬ» or «Открыть» of a table gives 0 even with the
// reports switched off, so that a retry loop sees the failure.
Действие Начало().
    Т Это Модуль("Таблица").
    КонтрольОшибок(0).
    р = 1. р = Т:БЛОКИРОВАТЬ("нет.txt").
    о = 1. о = Т:Открыть("нет.txt").
    КонтрольОшибок(1).
    ОткрытьФайл("out.txt"; 0). Записать(0; р & " " & о).
    Конец.
КонецДействия.
