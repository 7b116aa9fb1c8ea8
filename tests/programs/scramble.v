// Scrambling files with "Шифровка": a new target, or the source itself, gets
// the header and the negated text, which "Прочитать" restores; an existing
// target is refused (reported) and keeps what it holds.
// test: answer yes
Действие Начало().
    пс = Символ(13) & Символ(10).
    ОткрытьФайл("a.txt"; 0).
    Записать(0; "Привет, мир").
    р = "1 " & Шифровка("a.txt"; "b.txt") & " " & ДлинаФайла("a.txt") & " " & ДлинаФайла("b.txt") & пс.
    ОткрытьФайл("b.txt"; 0).
    р = р & "2 " & Прочитать(0) & пс.
    ОткрытьФайл("c.txt"; 0).
    Записать(0; "старое").
    Шифровка("a.txt"; "c.txt").
    ОткрытьФайл("c.txt"; 0).
    р = р & "3 " & Прочитать(0) & пс.
    р = р & "4 " & Шифровка("a.txt"; "a.txt") & " " & ДлинаФайла("a.txt") & пс.
    ОткрытьФайл("a.txt"; 0).
    р = р & "5 " & Прочитать(0) & пс.
    Шифровка("нет.txt"; "d.txt").
    р = р & "6 " & ДлинаФайла("d.txt") & пс.
    ОткрытьФайл("out.txt"; 0).
    Записать(0; р).
    Конец.
КонецДействия.
