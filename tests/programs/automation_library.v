// test: win32
// test: answer yes
// Type libraries and interfaces: the scripting library loaded from its file,
// a dispatch interface of it taken by name in any case (the object made
// again and driven through it), and the reports of a missing library, an
// interface before any library, an interface the object lacks, an unknown
// interface and number arguments.
Действие Начало().
    пс = Символ(13) & Символ(10).
    Д Это Модуль("Объект").
    класс = "Scripting.Dictionary". Д:ОБЪЕКТ(класс).
    интерфейс = "IDictionary". Д:ИНТЕРФЕЙС(интерфейс).
    нетБибл = "C:\нет такой библиотеки.tlb". Д:БИБЛИОТЕКА(нетБибл).
    ч = 1. Д:БИБЛИОТЕКА(ч).
    библ = "scrrun.dll". Д:БИБЛИОТЕКА(библ).
    р = "1 " & Д:СОСТОЯНИЕ() & пс.
    чужой = "IFileSystem3". Д:ИНТЕРФЕЙС(чужой).
    неизвестный = "INoSuchInterface". Д:ИНТЕРФЕЙС(неизвестный).
    Д:ИНТЕРФЕЙС(ч).
    интерфейс = "idictionary". Д:ИНТЕРФЕЙС(интерфейс).
    к = "ключ". з = 5. Д:ВЫПОЛНИТЬ("Add"; к; з).
    р = р & "2 " & Д:СОСТОЯНИЕ() & " " & Д:ПОЛУЧИТЬ("Count") & " " & Д:ПОЛУЧИТЬ("Item"; к) & пс.
    Удалить("out.txt").
    ОткрытьФайл("out.txt"; 0).
    Записать(0; р).
    ЗакрытьФайл(0).
    Конец.
КонецДействия.
