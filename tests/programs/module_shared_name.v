// test: fixture module_counter.v
// A name that the main program has is the main program's Variable in every
// module file too: the counters of two instances add to the one «Всего».
Действие Начало().
    Всего = 1000.
    А Это Модуль("module_counter.v"). Б Это Модуль("module_counter.v").
    А:Прибавить(1). Б:Прибавить(10).
    ОткрытьФайл("out.txt"; 0).
    Записать(0; Всего & " " & А:Значение() & " " & Б:Значение()).
    Конец.
КонецДействия.
