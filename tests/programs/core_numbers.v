// Numbers written as texts and texts read as numbers. A number is written
// with at most nine decimals, without a trailing zero or a minus of zero;
// a text counts as the number its decimal beginning spells (a point, not a
// comma, before the fraction; an exponent only with its digits), else as 0.
Действие Начало().
  пс = Символ(13) & Символ(10).
  р = "записаны [" & 0,1 + 0,2 & "] [" & 1 / 3 & "] [" & 2,5 * 2 & "] [" & 3000000000 & "] [" & -7 & "] [" & -0 & "] [" & 0 * -1 & "]" & пс.
  р = р & "крайние [" & -2147483648 & "] [" & 1000000000000000 & "] [" & 0,0000000001 & "] [" & -1,5 & "] [" & 2 / 3 & "]" & пс.
  р = р & "прочитаны".
  р = р & " [" & "12abc" + 0 & "] [" & "3,5" + 0 & "] [" & "" + 0 & "] [" & "  -4.25e1x" + 0 & "] [" & "0x1A" + 0 & "]".
  р = р & " [" & "inf" + 0 & "] [" & "1e" + 0 & "] [" & ".5" + 0 & "] [" & "-" + 0 & "] [" & "+7" + 0 & "]" & пс.
  ОткрытьФайл("out.txt"; 0).
  Записать(0; р).
  Конец.
КонецДействия.
