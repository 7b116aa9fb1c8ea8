// test: answer yes
// Texts run as code act as if their Sentences stood at the place of the
// call: inside an action called from an expression they see its parameter,
// and the caller's pending operand and the action's result come out right;
// in a loop the same text runs each time; texts run texts; a text that runs
// itself stops with one report and the program goes on.
Действие Начало().
    пс = Символ(13) & Символ(10).
    a = 2. р = "на месте" & Д(a + Ф(3)) & Д(z).
    т = "s = s + i.". s = 0. i = 1.
    Пока i <= 4. ВыполнитьТекст(т). i = i + 1. КонецПока.
    р = р & Д(s) & Д(ВыполнитьТекст("")) & Д(ВыполнитьТекст("q = 1.")) & Д(q) & пс.
    y = 0. внутр = "y = y + 1.". внеш = "ВыполнитьТекст(внутр). ВыполнитьТекст(внутр). w = y * 100.".
    ВыполнитьТекст(внеш). ВыполнитьТекст(внеш).
    сам = "глубина = глубина + 1. ВыполнитьТекст(сам).". глубина = 0. ВыполнитьТекст(сам).
    р = р & "вложенные" & Д(y) & Д(w) & Д(глубина > 10) & пс.
    ОткрытьФайл("out.txt"; 0).
    Записать(0; р).
    Конец.
КонецДействия.

Действие Ф(п). ВыполнитьТекст("п = п * 10. z = п."). Ф = п + 1. КонецДействия.
Действие Д(зн). Д = " [" & зн & "]". КонецДействия.
