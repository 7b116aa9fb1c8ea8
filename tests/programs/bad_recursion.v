// test: answer yes
// Endless recursion stops at the depth limit with one report (the call
// beyond it gives 0) and the program goes on; the deepest level reached is
// the limit.
Действие Начало().
    х = Ф(1).
    ОткрытьФайл("out.txt"; 0). Записать(0; глубина & " " & х).
    Конец.
КонецДействия.
Действие Ф(н).
    глубина = н. Ф = Ф(н + 1) + 1.
КонецДействия.
