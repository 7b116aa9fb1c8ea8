// test: answer yes
// More actions whose structure is not closed: with «Иначе» the branch taken
// runs to the end of the action, and a «Пока» whose condition fails at once
// skips to the end; each is reported with its name.
Действие Начало().
    р = Первое() & " " & Второе() & " " & Третье().
    ОткрытьФайл("out.txt"; 0). Записать(0; р).
    Конец.
КонецДействия.
Действие Первое().
    Первое = 0.
    Если 1 = 0. Первое = 1. Иначе. Первое = 3.
КонецДействия.
Действие Второе().
    Второе = 0.
    Если 1 = 1. Второе = 4. Иначе. Второе = 5.
КонецДействия.
Действие Третье().
    Третье = 0.
    Пока 1 = 0. Третье = 9.
КонецДействия.
