// test: answer yes
// At most 1023 different texts run as code are kept: the 1024th and 1025th
// are reported and do not run; those kept still run.
Действие Начало().
    n = 1. Пока n <= 1025. ВыполнитьТекст("k = " & n & "."). n = n + 1. КонецПока.
    после = k.
    ВыполнитьТекст("k = 5.").
    ОткрытьФайл("out.txt"; 0).
    Записать(0; после & " " & k & " " & n).
    Конец.
КонецДействия.
