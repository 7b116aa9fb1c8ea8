// test: answer yes
// Numbers without digits and a remainder by zero are reported: an amount in
// words of infinity as an amount too large, a layout of infinity or of no
// number as an overflow, «Остаток(5; 0)» as a division by zero.
Действие Начало().
    а = Формат(10^400; "ЧСП").
    б = Формат(-10^400; "2").
    в = Формат(0 * 10^400; "2").
    г = Остаток(5; 0).
    д = Формат(1234,5; "ЧСП").
    ОткрытьФайл("out.txt"; 0). Записать(0; а & "|" & б & "|" & в & "|" & г & "|" & д).
    Конец.
КонецДействия.
