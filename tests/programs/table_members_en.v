// The data table's members by their English names in an English program; a
// Russian member name is no member there.
Action Begin().
  T Is Module("TABLE"). T:NewColumn("Name"). T:RowCount(2).
  T:Set(2; 1; "x").
  r = T:Get(2; 1) & " " & T:RowCount() & " " & T:name(2) & " " & T:Получить(2; 1).
  DeleteFile("out.txt").
  OpenFile("out.txt"; 0).
  WriteFile(0; r).
  End.
EndAction.
