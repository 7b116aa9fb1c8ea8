// Adds 1 to the counter in c.txt 30 times, each time under the table's lock;
// a lock that fails (it gives 0) is tried again.
Действие Начало().
    Т Это Модуль("Таблица").
    КонтрольОшибок(0).
    // All three begin together, once the test has started them all.
    Пока ДлинаФайла("go.txt") < 1. СПАТЬ(5). КонецПока.
    раз = 0.
    Пока раз < 30.
        р = Т:БЛОКИРОВАТЬ("c.txt").
        Пока р = 0. СПАТЬ(1). р = Т:БЛОКИРОВАТЬ("c.txt"). КонецПока.
        Т:Установить(1; 1; Т:Получить(1; 1) + 1).
        СПАТЬ(1).
        Т:РАЗБЛОКИРОВАТЬ().
        раз = раз + 1.
    КонецПока.
    Конец.
КонецДействия.
