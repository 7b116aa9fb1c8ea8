// test: answer yes
// The drawing's members in an English program: the same fixed words, the
// same colour values and reports (none for a line before "СОЗДАТЬ").
Action Begin().
  nl = Simbol(13) & Simbol(10).
  D Is Module("РИСОВАНИЕ").
  D:ЛИНИЯ(0; 0; 10; 10).
  c = D:АКЗС(255; 255; 0; 0).
  o = "АКЗС " & c & " ЦВЕТ " & D:ЦВЕТ(c) & " " & D:цвет() & nl.
  o = o & "ЦВЕТКЗС " & D:ЦВЕТКЗС(0; 0; 255) & " АЛЬФАИКЗС " & D:АЛЬФАИКЗС(128; RGB(255; 0; 0)) & nl.
  o = o & "ШРИФТ " & D:ШРИФТ() & nl.
  D:СОЗДАТЬ(D).
  Array(p; 5).
  D:ЗАПМНОГОУГОЛЬНИК(p; 3).
  OpenFile("out.txt"; 0).
  WriteFile(0; o).
  End.
EndAction.
