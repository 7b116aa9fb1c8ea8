// «Конец» inside a text run as code ends the whole program: nothing after
// it runs, neither in the text nor after the call.
Действие Начало().
    к = Символ(34).
    ОткрытьФайл("out.txt"; 0).
    ВыполнитьТекст("Записать(0; " & к & "в тексте" & к & "). Конец. Записать(0; " & к & " после в тексте" & к & ").").
    Записать(0; " после вызова").
КонецДействия.
