// test: answer yes
// Reports switched off and on: a failed operation gives no result, so the
// assignment it feeds leaves its Variable as it was; «КонтрольОшибок» reads
// only the low eight bits of its value (256 is off, 257 on: one box); and
// «Выход» ends the start action there.
Действие Начало().
  пс = Символ(13) & Символ(10).
  КонтрольОшибок(0).
  а = 7. х = 3.
  х = а / 0.
  р = "выключены " & а & " " & х & пс.
  КонтрольОшибок(256). х = 1 / 0.
  КонтрольОшибок(257). у = 5. у = 2 / 0.
  р = р & "после " & х & " " & у & пс.
  ОткрытьФайл("out.txt"; 0).
  Записать(0; р).
  Выход.
  Записать(0; "после выхода").
КонецДействия.
