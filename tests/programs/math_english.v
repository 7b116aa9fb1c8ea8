// "Boolean" in an English program knows the English words for yes and true,
// in any case, and no Russian ones.
Action Begin().
  Out = "[" & Boolean("True") & "] [" & Boolean("yes") & "] [" & Boolean("ДА") & "] [" & Boolean("false") & "]".
  DeleteFile("out.txt").
  OpenFile("out.txt"; 0).
  WriteFile(0; Out).
  End.
EndAction.
