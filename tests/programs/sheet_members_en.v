// The sheet's members by their English names in an English program.
Action Begin().
  S Is Module("SHEET"). S:ColumnCount(2). S:RowCount(2). S:Set(2; 2; "b").
  S:WordWrap(1; 1; 257). S:WidthCell(1; 1; 80).
  r = S:Get(2; 2) & S:WordWrap(1; 1) & S:LeftCell(1; 2) & S:NewRow() & S:CurrentRow().
  DeleteFile("out.txt").
  OpenFile("out.txt"; 0).
  WriteFile(0; r).
  End.
EndAction.
