// Files and folders: the CurrentFile writes at position 0 and is closed by
// a write or a read, it is held without sharing, and copies, deletions,
// folders and file search show in sizes, attributes and found names.
Действие Начало().
    пс = Символ(13) & Символ(10).
    ОткрытьФайл("a.txt"; 0).
    Записать(0; "abcdef").
    ОткрытьФайл("a.txt"; 0).
    Записать(0; "xy").
    ОткрытьФайл("a.txt"; 0).
    р = "1 " & Прочитать(0) & пс.
    р = р & "2 " & ДлинаФайла("a.txt") & " " & ДлинаФайла("none.txt") & пс.
    Копировать("a.txt"; "b.txt").
    р = р & "3 " & ДлинаФайла("b.txt") & пс.
    Удалить("b.txt").
    р = р & "4 " & ДлинаФайла("b.txt") & " " & ПолучитьПризнак("b.txt") & пс.
    СоздатьПапку("dir").
    Копировать("a.txt"; "dir\one.txt").
    Копировать("a.txt"; "dir\two.txt").
    р = р & "5 " & НайтиПервыйФайл("dir\o*.txt") & " [" & НайтиСледФайл() & "]" & пс.
    ОткрытьФайл("a.txt"; 0).
    р = р & "6 " & ДлинаФайла("a.txt") & пс.
    ЗакрытьФайл(0).
    р = р & "7 " & ДлинаФайла("a.txt") & " [" & МойКаталог() & "]" & пс.
    Записать(0; "zz").
    р = р & "8 " & ДлинаФайла("a.txt") & пс.
    ОткрытьФайл("out.txt"; 0).
    Записать(0; р).
    Конец.
КонецДействия.
