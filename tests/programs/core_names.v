// Names: a variable is found by its name whatever the case of its letters;
// variables whose names share a place in the name index (one Cyrillic
// letter each; long names that differ only in their second or last letter)
// keep values of their own, and a name of that place that was never given a
// value reads as nothing; only the first 47 characters of a name count.
Действие Начало().
  пс = Символ(13) & Символ(10).
  а = 1. б = 2. в = 3. я = 4. Я = я + 10. ё = "ё".
  р = "буквы " & а & б & в & я & Ё & пс.
  ИтогМесяца1 = "январь". ИтогМесяца2 = "февраль". ИтогМесяца3 = "март". ИвогМесяца1 = "другой".
  итогмесяца2 = ИТОГМЕСЯЦА2 & "!".
  р = р & "длинные " & ИтогМесяца1 & " " & ИтогМесяца2 & " " & ИтогМесяца3 & " " & ИвогМесяца1 & " [" & ИтогМесяца4 & "]" & пс.
  ОченьДлинноеИмяПеременнойДляПроверкиОбрезкиИменА = "первое". ОченьДлинноеИмяПеременнойДляПроверкиОбрезкиИменБ = "второе". ОченьДлинноеИмяПеременнойДляПроверкиОбрезкиИме = "короче".
  р = р & "47 " & ОченьДлинноеИмяПеременнойДляПроверкиОбрезкиИменА & " " & ОченьДлинноеИмяПеременнойДляПроверкиОбрезкиИме & пс.
  ОткрытьФайл("out.txt"; 0).
  Записать(0; р).
  Конец.
КонецДействия.
