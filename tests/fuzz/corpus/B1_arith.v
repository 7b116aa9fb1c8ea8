// B1: basic dispatch speed: a counted while loop with arithmetic and a
// remainder test, 3 000 000 rounds.
// Итог = sum of (2i - 1) = n * n; Кратных = how many i are multiples of 3.
// Checksum in out.txt: "B1 9000000000000 1000000"

Действие Начало().
  Номер = 1.
  Итог = 0.
  Кратных = 0.
  Пока Номер <= 3000000.
    Итог = Итог + Номер * 2 - 1.
    Если Остаток(Номер; 3) = 0.
      Кратных = Кратных + 1.
    КонецЕсли.
    Номер = Номер + 1.
  КонецПока.
  Удалить("out.txt").
  ОткрытьФайл("out.txt"; 0).
  Записать(0; "B1 " & Итог & " " & Кратных).
  Конец.
КонецДействия.
