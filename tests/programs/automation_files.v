// test: win32
// test: answer yes
// Objects returned by calls: the file system object makes a text stream, a
// second instance adopts it and writes, another reads the lines back; a
// number given to a parameter declared boolean keeps its meaning (1 allows
// overwriting, 0 does not); a returned file object gives its size and date;
// folders that exist and do not; adopting with no object returned reports
// and leaves the instance driving what it drove.
Действие Начало().
    пс = Символ(13) & Символ(10).
    ФС Это Модуль("Объект").
    класс = "Scripting.FileSystemObject". ФС:ОБЪЕКТ(класс).
    точка = ".". папка = ФС:ВЫПОЛНИТЬ("GetAbsolutePathName"; точка).
    имя = папка & "\заметки.txt". можно = 1. нельзя = 0.
    ФС:ВЫПОЛНИТЬ("CreateTextFile"; имя; можно).
    Т Это Модуль("Объект"). Т:ПРИНЯТЬ(ФС).
    черновик = "черновик". Т:ВЫПОЛНИТЬ("WriteLine"; черновик). Т:ВЫПОЛНИТЬ("Close").
    ФС:ВЫПОЛНИТЬ("CreateTextFile"; имя; можно).
    Т:ПРИНЯТЬ(ФС).
    строка1 = "Привет, мир". строка2 = "вторая строка".
    Т:ВЫПОЛНИТЬ("WriteLine"; строка1). Т:ВЫПОЛНИТЬ("WriteLine"; строка2). Т:ВЫПОЛНИТЬ("Close").
    ФС:ВЫПОЛНИТЬ("CreateTextFile"; имя; нельзя).
    отказ = ФС:СОСТОЯНИЕ() < 0.
    р = "1 " & ФС:ВЫПОЛНИТЬ("FileExists"; имя) & " " & отказ & пс.
    ФС:ВЫПОЛНИТЬ("OpenTextFile"; имя).
    Ч Это Модуль("Объект"). Ч:ПРИНЯТЬ(ФС).
    р = р & "2 " & Ч:ВЫПОЛНИТЬ("ReadLine") & " | " & Ч:ВЫПОЛНИТЬ("ReadLine") & " | " & Ч:ПОЛУЧИТЬ("AtEndOfStream") & пс.
    Ч:ВЫПОЛНИТЬ("Close").
    ФС:ВЫПОЛНИТЬ("GetFile"; имя).
    Ф Это Модуль("Объект"). Ф:ПРИНЯТЬ(ФС).
    измен = Ф:ПОЛУЧИТЬ("DateLastModified").
    р = р & "3 " & Ф:ПОЛУЧИТЬ("Size") & " " & Ф:ПОЛУЧИТЬ("Name") & " " & Длина(измен) & " " & Подстрока(измен; 3; 1) & Подстрока(измен; 6; 1) & пс.
    пропавшая = папка & "\нет такой".
    р = р & "4 " & ФС:ВЫПОЛНИТЬ("FolderExists"; папка) & " " & ФС:ВЫПОЛНИТЬ("FolderExists"; пропавшая) & пс.
    Ф:ПРИНЯТЬ(ФС).
    р = р & "5 " & Ф:ПОЛУЧИТЬ("Name") & пс.
    Удалить("out.txt").
    ОткрытьФайл("out.txt"; 0).
    Записать(0; р).
    ЗакрытьФайл(0).
    Конец.
КонецДействия.
