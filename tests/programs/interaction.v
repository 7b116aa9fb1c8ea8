// Interaction: a text run as program code at the place of the call, in a
// loop and inside an action; the input dialog answered with nothing (the
// native runner reads an empty standard input); a question answered No.
Действие Начало().
    пс = Символ(13) & Символ(10).
    x = 1.
    т = "x = x * 2.".
    i = 0.
    Пока i < 5. ВыполнитьТекст(т). i = i + 1. КонецПока.
    р = "1 " & x & пс.
    р = р & "2 " & Ф(4) & пс.
    в = Ввести("Ваше имя:"; "Анкета").
    р = р & "3 [" & в & "] " & Длина(в) & пс.
    р = р & "4 " & Сообщить("Удалить?"; 4; "Вопрос") & пс.
    р = р & "5 [" & ВыполнитьТекст("y = 3.") & "] " & y & пс.
    ОткрытьФайл("out.txt"; 0).
    Записать(0; р).
    Конец.
КонецДействия.
Действие Ф(п). ВыполнитьТекст("п = п + 10."). Ф = п * 2. КонецДействия.
