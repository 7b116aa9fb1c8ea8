// Arrays enlarged after another array was declared: their new elements lie
// after the other's, and every element still reads and writes its own place
// (in loops, where the element reads and writes take their fast path, too).
Действие Начало().
  В = "".
  Массив(а; 2). Массив(б; 3).
  а[1] = 1. а[2] = 2. б[1] = 10. б[2] = 20. б[3] = 30.
  Массив(а; 5).
  а[3] = 3. а[4] = "четыре". а[5] = а[1] + а[2] + а[3].
  Массив(б; 4). б[4] = 40.
  Массив(а; 7). а[7] = 7.
  н = 1.
  Пока н <= 4.
    б[н] = б[н] + н.
    н = н + 1.
  КонецПока.
  н = 1. С = 0.
  Пока н <= 7.
    В = В & а[н] & " ".
    Если н <> 4. С = С + а[н] * 2. КонецЕсли.
    н = н + 1.
  КонецПока.
  В = В & "| " & б[1] & " " & б[2] & " " & б[3] & " " & б[4] & " | " & С.
  Удалить("out.txt").
  ОткрытьФайл("out.txt"; 0).
  Записать(0; В).
  Конец.
КонецДействия.
