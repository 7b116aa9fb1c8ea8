// test: win32
// test: answer yes
// An English program drives automation objects: the module's fixed member
// words, ADOPT and STATUS, and its own reports in English.
Action Begin().
    nl = Simbol(13) & Simbol(10).
    Fs Is Module("ОБЪЕКТ").
    cls = "Scripting.FileSystemObject". Fs:ОБЪЕКТ(cls).
    here = ".". folder = Fs:ВЫПОЛНИТЬ("GetAbsolutePathName"; here).
    name = folder & "\notes.txt". overwrite = 1.
    Fs:ВЫПОЛНИТЬ("CreateTextFile"; name; overwrite).
    Stream Is Module("ОБЪЕКТ"). Stream:ADOPT(Fs).
    line = "hello, world". Stream:ВЫПОЛНИТЬ("Write"; line). Stream:ВЫПОЛНИТЬ("Close").
    Stream:ADOPT(Fs).
    Fs:ВЫПОЛНИТЬ("OpenTextFile"; name).
    Stream:ADOPT(Fs).
    Out = "1 " & Stream:ВЫПОЛНИТЬ("ReadAll") & " " & Stream:STATUS() & nl.
    Dict Is Module("ОБЪЕКТ").
    cls = "Scripting.Dictionary". Dict:ОБЪЕКТ(cls).
    key = "k". Dict:ВЫПОЛНИТЬ("Add"; key; line).
    Out = Out & "2 " & Dict:ПОЛУЧИТЬ("Count") & " " & Dict:ПОЛУЧИТЬ("Item"; key) & nl.
    DeleteFile("out.txt").
    OpenFile("out.txt"; 0).
    WriteFile(0; Out).
    CloseFile(0).
    End.
EndAction.
