// test: answer yes
// A Sentence that takes more values than it pushed («= а = а а а + =»,
// which «а = (-3 = а)» splits off) works on the slots that the Sentence
// calling its action pushed; what it leaves there is met again in the next
// round of the loop, and decides whether its «=» reports.
Действие Начало().
  а = 1. б = 2. Массив(м; 1).
  т = ВыполнитьТекст("б = Ф(а) / 1. ").
  ОткрытьФайл("out.txt"; 0). Записать(0; а & " " & б & " " & т).
КонецДействия.
Действие Ф(п).
  н = 0. Пока н < 4. н = н + 1. м[б] = м[2]. а = (-3 = а). а = (а) + а. КонецПока. Ф = п * 2.
КонецДействия.
