// Chart: the sales sums by quarter from the table chart_data.txt (it lies
// next to the program) - bars on the left and a pie on the right, smooth and
// half-transparent: the grid shows through the bars, the shadow through the
// slices.
Action Begin().
  Window1 Is Module("WINDOW").
  Window1:Caption("TIVAR-5: sales chart").
  Window1:Location(60; 60; 720; 440).
  Window1:BackColor(RGB(255; 255; 255)).
  Sales Is Module("TABLE").
  Sales:Create(Window1).
  Sales:Open(MyFolder() & "chart_data.txt").
  D Is Module("РИСОВАНИЕ").
  D:СОЗДАТЬ(Window1).
  D:ПЛАВНОСТЬ(0).
  Sums().
  Array(Colour; 5).
  Colour[2] = D:АКЗС(170; 220; 40; 40).
  Colour[3] = D:АКЗС(170; 240; 170; 20).
  Colour[4] = D:АКЗС(170; 40; 160; 60).
  Colour[5] = D:АКЗС(170; 40; 90; 210).
  D:РАЗМЕРШРИФТА(14).
  D:ЖИРНЫЙ(1).
  D:ТЕКСТ("Sales by quarter, thousands"; 20; 12; 400; 30).
  D:ЖИРНЫЙ(0).
  D:РАЗМЕРШРИФТА(10).
  Bars().
  Pie().
  Window1:Show().
EndAction.

// The sum of each quarter's column (columns 2-5), their total and the largest.
Action Sums().
  Columns = Sales:ColumnCount().
  Array(Sum; Columns).
  Total = 0. Largest = 0.
  k = 2.
  While k <= Columns.
    Sum[k] = Sales:ColumnSumm(k).
    Total = Total + Sum[k].
    If Sum[k] > Largest. Largest = Sum[k]. EndIf.
    k = k + 1.
  EndWhile.
EndAction.

// Bars standing on the line y = 360: the highest is 260 pixels.
Action Bars().
  D:ТОЛЩИНАЛИНИЙ(1).
  D:ЦВЕТКЗС(200; 200; 200).
  y = 100.
  While y < 360. D:ЛИНИЯ(30; y; 330; y). y = y + 26. EndWhile.
  D:ЦВЕТКЗС(60; 60; 60).
  D:ТОЛЩИНАЛИНИЙ(2).
  D:ЛИНИЯ(30; 360; 330; 360).
  k = 2.
  While k <= Columns.
    x = 50 + (k - 2) * 70.
    h = Integer(Sum[k] / Largest * 260).
    D:ЦВЕТ(Colour[k]).
    D:ЗАППРЯМОУГОЛЬНИК(x; 360 - h; 50; h).
    D:ЦВЕТКЗС(60; 60; 60).
    D:ТОЛЩИНАЛИНИЙ(1).
    D:ПРЯМОУГОЛЬНИК(x; 360 - h; 50; h).
    D:ТЕКСТ(Sum[k]; x + 8; 340 - h; 40; 18).
    D:ТЕКСТ("Q" & Sales:Get(0; k); x + 12; 366; 50; 18).
    k = k + 1.
  EndWhile.
EndAction.

// The pie: each quarter's share is a slice from the top, clockwise, over a
// half-transparent shadow.
Action Pie().
  D:ЦВЕТ(D:АКЗС(60; 0; 0; 0)).
  D:ЗАПЭЛЛИПС(418; 88; 260; 260).
  Angle = -90.
  k = 2.
  While k <= Columns.
    Share = Sum[k] / Total * 360.
    D:ЦВЕТ(Colour[k]).
    D:ЗАПСЕКТОР(410; 80; 260; 260; Angle; Share).
    D:ЦВЕТКЗС(255; 255; 255).
    D:ТОЛЩИНАЛИНИЙ(2).
    D:СЕКТОР(410; 80; 260; 260; Angle; Share).
    Angle = Angle + Share.
    k = k + 1.
  EndWhile.
  D:ЦВЕТКЗС(60; 60; 60).
  D:ТОЛЩИНАЛИНИЙ(1).
  D:ЭЛЛИПС(410; 80; 260; 260).
  D:ТЕКСТ("Total: " & Total; 500; 360; 120; 18).
EndAction.
