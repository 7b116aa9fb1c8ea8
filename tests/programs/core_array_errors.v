// test: answer yes
// The index errors of arrays, each reported once with the array's name.
Действие Начало().
  Массив(а; 2).
  а[0] = 1.
  а[3] = 1.
  б = 5.
  б[1] = 2.
  Удалить("out.txt").
  ОткрытьФайл("out.txt"; 0).
  Записать(0; "дальше").
  Конец.
КонецДействия.
