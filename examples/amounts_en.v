// Amounts in words: an invoice of three lines, its total in figures and in
// (Russian) words, written on one line to amounts.txt beside the program.
// Run: tivar.exe amounts_en.v
Action Begin().
    Array(Prices; 3).
    Prices[1] = 1250,50. Prices[2] = 349,90. Prices[3] = 12000.
    Total = 0.
    Text = "Invoice:".
    Line = 1.
    While Line <= 3.
        Text = Text & " " & Line & ") " & Format(Prices[Line]; "2") & ";".
        Total = Total + Prices[Line].
        Line = Line + 1.
    EndWhile.
    Text = Text & " total " & Format(Total; "2") & " (" & Format(Total; "CHSP") & ")".
    OpenFile("amounts.txt"; 0).
    WriteFile(0; Text).
    End.
EndAction.
