// B3: user action calls: 500 000 calls of an action with two parameters
// whose result is used by the next call.
// Итог = sum of (2i - 1) = n * n.
// Checksum in out.txt: "B3 250000000000"

Действие Начало().
  Итог = 0.
  Номер = 1.
  Пока Номер <= 500000.
    Итог = Смешать(Итог; Номер).
    Номер = Номер + 1.
  КонецПока.
  Удалить("out.txt").
  ОткрытьФайл("out.txt"; 0).
  Записать(0; "B3 " & Итог).
  Конец.
КонецДействия.

// Parameters are variables of the main program: their names must not be used
// by Начало.
Действие Смешать(Перв; Втор).
  Смешать = Перв + Втор * 2 - 1.
КонецДействия.
