// test: win32
// test: answer yes
// What calls answer, through the script host's evaluation: every kind of
// number, booleans as 1/0, currency, dates as date texts, empty and null as
// the empty text, texts with Cyrillic letters both ways; a fractional
// number given to a script function; an object without type information (a
// script class) adopted and called by name, in any case (a property set of
// a method's name calls the method); binding failures.
Действие Начало().
    пс = Символ(13) & Символ(10).
    С Это Модуль("Объект").
    класс = "MSScriptControl.ScriptControl". С:ОБЪЕКТ(класс).
    язык = "VBScript". С:УСТАНОВИТЬ("Language"; язык).
    р = "1 " & С:ПОЛУЧИТЬ("Language") & пс.
    в1 = "1.5 * 3". в2 = "CSng(0.5)". в3 = "CLng(-7)". в4 = "CByte(200)". в5 = "2147483647 * 4".
    р = р & "2 " & С:ВЫПОЛНИТЬ("Eval"; в1) & " " & С:ВЫПОЛНИТЬ("Eval"; в2) & " " & С:ВЫПОЛНИТЬ("Eval"; в3) & " " & С:ВЫПОЛНИТЬ("Eval"; в4) & " " & С:ВЫПОЛНИТЬ("Eval"; в5) & пс.
    в1 = "True". в2 = "False". в3 = "CCur(12.3456)".
    р = р & "3 " & С:ВЫПОЛНИТЬ("Eval"; в1) & " " & С:ВЫПОЛНИТЬ("Eval"; в2) & " " & С:ВЫПОЛНИТЬ("Eval"; в3) & пс.
    в1 = "DateSerial(2024, 2, 29) + TimeSerial(13, 45, 7)". в2 = "DateSerial(1999, 12, 31)".
    р = р & "4 " & С:ВЫПОЛНИТЬ("Eval"; в1) & " | " & С:ВЫПОЛНИТЬ("Eval"; в2) & пс.
    в1 = "Null". в2 = "Empty". кв = Символ(34). в3 = кв & "ёжик" & кв & " & " & кв & "Ж" & кв.
    р = р & "5 [" & С:ВЫПОЛНИТЬ("Eval"; в1) & "] [" & С:ВЫПОЛНИТЬ("Eval"; в2) & "] " & С:ВЫПОЛНИТЬ("Eval"; в3) & пс.
    код = "Function Twice(x)" & пс & "Twice = x * 2" & пс & "End Function" & пс.
    код = код & "Class Counter" & пс & "Public Total" & пс & "Public Function Add(n)" & пс & "Total = Total + n" & пс & "Add = Total" & пс & "End Function" & пс & "End Class" & пс.
    код = код & "Function Make()" & пс & "Set Make = New Counter" & пс & "End Function" & пс.
    С:ВЫПОЛНИТЬ("AddCode"; код).
    ф = "Twice". ч = 9 / 4.
    р = р & "6 " & С:ВЫПОЛНИТЬ("Run"; ф; ч) & пс.
    в1 = "Make()". С:ВЫПОЛНИТЬ("Eval"; в1).
    К Это Модуль("Объект"). К:ПРИНЯТЬ(С).
    ч = 5. К:ВЫПОЛНИТЬ("add"; ч). ч = 7.
    р = р & "7 " & К:ВЫПОЛНИТЬ("Add"; ч) & " " & К:ПОЛУЧИТЬ("Total") & пс.
    ч = 100. К:УСТАНОВИТЬ("TOTAL"; ч).
    р = р & "8 " & К:ПОЛУЧИТЬ("total") & пс.
    ч = 1. К:УСТАНОВИТЬ("Add"; ч).
    р = р & "9 " & К:ПОЛУЧИТЬ("Total") & пс.
    К:ВЫПОЛНИТЬ("Missing"; ч).
    О Это Модуль("Объект").
    н = "{00000000-0000-0000-0000-000000000000}". О:ОБЪЕКТ(н).
    н = "Tivar.NoSuchClass". О:ОБЪЕКТ(н).
    ч = 5. О:ОБЪЕКТ(ч).
    К:ПРИНЯТЬ(ч).
    Удалить("out.txt").
    ОткрытьФайл("out.txt"; 0).
    Записать(0; р).
    ЗакрытьФайл(0).
    Конец.
КонецДействия.
