// An English program: the English words throughout; the Russian ones are
// plain names here.
Action Begin().
  Out = "".
  x = 0. i = 1.
  While i <= 3. x = x + Twice(i). i = i + 1. EndWhile.
  If x = 12. y = YES. Else. y = NO. EndIf.
  Если = 5.
  k = 0. Do. k = k + 1. Until k >= 2.
  Out = Out & x & " " & y & " " & Если & " " & k & " " & (TRUE AND NOT FALSE) & " " & Remainder(7; 4) & " " & Length("abc").
  DeleteFile("out.txt").
  OpenFile("out.txt"; 0).
  WriteFile(0; Out).
  End.
EndAction.

Action Twice(a). Twice = a * 2. EndAction.
