// test: answer yes
// The system module's own checks, before any service is asked: a member
// given too few arguments reports and gives 0 (also after a longer call
// has left its texts behind), a hive that is none is reported before the
// registry refuses, a longer call takes its last arguments, and a folder
// number that names no folder does nothing (and reports nothing).
Действие Начало().
    пс = Символ(13) & Символ(10).
    С Это Модуль("Система").
    х = С:СистемнаяПапка(5; 5; 5; 5).
    р = "мало" & Д(С:СистемныйЦвет()) & Д(С:СистемнаяПапка()) & Д(С:СоздатьЯрлык("a.lnk"; "a.txt"; "")).
    р = р & Д(С:УстановитьЗначение(2; "Software\A"; "Имя")) & Д(С:ПолучитьЗначение(2; "Software\A")) & Д(С:УдалитьРаздел("Software\A")) & Д(С:ОТКРЫТЬСТРАНИЦУ()) & пс.
    р = р & "раздел" & Д(С:СоздатьРаздел(9; "Software\A")) & пс.
    п5 = С:СистемнаяПапка(5). п = С:СистемнаяПапка(3; 5).
    Если п = п5. р = р & "последний [тот же]". Иначе. р = р & "последний [другой]". КонецЕсли.
    С:СистемнаяПапка(7).
    р = р & Д(Длина(п5) > 0) & пс.
    ОткрытьФайл("out.txt"; 0).
    Записать(0; р).
    Конец.
КонецДействия.

Действие Д(зн). Д = " [" & зн & "]". КонецДействия.
