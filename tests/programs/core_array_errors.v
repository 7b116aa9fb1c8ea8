// test: answer yes
// The index errors of arrays, each reported once with the array's name,
// where an element is assigned and where it is read in an expression.
Действие Начало().
  Массив(а; 2).
  а[0] = 1.
  а[3] = 1.
  в = а[-1] + 1.
  в = 1 + а[3].
  б = 5.
  б[1] = 2.
  Удалить("out.txt").
  ОткрытьФайл("out.txt"; 0).
  Записать(0; "дальше").
  Конец.
КонецДействия.
