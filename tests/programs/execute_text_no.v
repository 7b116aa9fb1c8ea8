// "No" to a report inside a text run as code ends the whole program: the
// rest of the text and the Sentences after the call do not run.
Действие Начало().
    к = Символ(34).
    ОткрытьФайл("out.txt"; 0).
    ВыполнитьТекст("Записать(0; " & к & "до" & к & "). a = 1 / 0. Записать(0; " & к & " в тексте" & к & ").").
    Записать(0; " после вызова").
КонецДействия.
