// "Format" in an English program: the amount code is "CHS" (the words stay
// Russian), the Russian code is a number layout here, date codes are the same.
Action Begin().
  Out = "[" & Format(11,12; "CHS") & "] [" & Format(11,12; "ЧСП") & "] [" & Format("05.03.2023"; "ДДД ММММ ГГГГ") & "]".
  DeleteFile("out.txt").
  OpenFile("out.txt"; 0).
  WriteFile(0; Out).
  End.
EndAction.
