// test: answer yes
// An English program's reports are in English, the fixed texts and their
// names and numbers alike; its amount-in-words code is "CHSP" or "CHS".
Action Begin().
  Out = Format(1234,56; "CHSP") & " / " & Format(21,01; "CHS") & " / " & Format(5; "CHSX").
  s = Substring("abc"; 1; -1).
  T Is Module("TABLE").
  v = T:Get(1; 1).
  Menu1 Is Module("MainMenu").
  Menu1:Add(40; 1; "File").
  Big = Format(100000000000; "CHSP").
  DeleteFile("out.txt").
  OpenFile("out.txt"; 0).
  WriteFile(0; Out).
  End.
EndAction.
