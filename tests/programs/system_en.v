// The system module in an English program: the registry readers (the
// writers have no English words, so the key is made and the value read
// from what the program can reach), a GUID, folders and a shortcut.
// test: win32
// test: answer yes
Action Begin().
    nl = Simbol(13) & Simbol(10).
    S Is Module("SYSTEM").
    k = "Software\tivar_program_test_en\Ключ".
    r = "1 " & S:CreateValue(2; k) & S:CreateValue(2; k & "\Sub") & nl.
    r = r & "2 " & S:NumberSubKeys(2; k) & " " & S:NumberValues(2; k) & nl.
    r = r & "3 [" & S:GetValue(2; k; "Missing") & "]" & nl.
    S:УстановитьЗначение(2; k; "Name"; "v").
    r = r & "4 " & S:NumberValues(2; k) & nl.
    r = r & "5 " & Length(S:СоздатьГУИД()) & " " & S:SystemFolder(0) & nl.
    r = r & "6 " & S:CreateLink("link.lnk"; S:SystemFolder(6) & "\notepad.exe"; "Notepad"; "C:\") & nl.
    r = r & "7 " & S:OpenCD() & S:CloseCD() & " " & Choose(Length(S:ComputerName()) > 0; "named"; "no name") & nl.
    OpenFile("out.txt"; 0).
    WriteFile(0; r).
    End.
EndAction.
