// Weekdays in an English program are named in English.
Action Begin().
  Out = DayOfWeek("01.01.2000") & " " & DayOfWeek("17.03.2023").
  DeleteFile("out.txt").
  OpenFile("out.txt"; 0).
  WriteFile(0; Out).
  End.
EndAction.
