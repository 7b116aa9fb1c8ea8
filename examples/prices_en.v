// Prices: a sheet with a title over three columns (from the file
// prices.sht), prices, quantities, amounts and a total. Enter or a double
// click opens a price or a quantity for editing: Enter or Tab keeps the new
// value, Esc cancels, a click on another cell keeps it too; the amounts and
// the total follow. Under the prices, notes: a second sheet in text mode
// with the words of the language coloured; the notes are saved to notes.txt
// at every key, the sheet's events are written to journal.txt.
Action Begin().
  nl = Simbol(13) & Simbol(10).
  Journal = "".
  DeleteFile("journal.txt").
  Form1 Is Module("WINDOW").
  Form1:Caption("TIVAR-5: prices").
  Form1:Location(60; 60; 470; 430).

  Prices Is Module("SHEET").
  Prices:Location(10; 10; 440; 170).
  Prices:Create(Form1).
  Prices:Open("prices.sht").
  Prices:Set(1; 1; "Today's prices").
  Prices:Set(2; 1; "Item").
  Prices:Set(2; 2; "Price").
  Prices:Set(2; 3; "Quantity").
  Prices:Set(2; 4; "Amount").
  Row3("Paper"; 200; 5).
  Row4("Pencils"; 30; 12).
  Row5("Folders"; 55; 4).
  Prices:Set(6; 1; "Total").
  Recount().
  Prices:CurrentCell(3; 2).

  Notes Is Module("SHEET").
  Notes:Location(10; 190; 440; 190).
  Notes:Create(Form1).
  Notes:РЕЖИМТЕКСТА(1).
  Notes:Text(Simbol(47) & Simbol(47) & " notes" & nl).

  Form1:Show().
  Prices:Show().
  Notes:Show().
  Prices:Focus().
EndAction.

Action Item(r; name; price; quantity).
  Prices:Set(r; 1; name).
  Prices:Set(r; 2; price).
  Prices:Set(r; 3; quantity).
  Prices:Formula(r; 2; "Edit").
  Prices:Formula(r; 3; "Edit").
EndAction.
Action Row3(name; price; quantity). Item(3; name; price; quantity). EndAction.
Action Row4(name; price; quantity). Item(4; name; price; quantity). EndAction.
Action Row5(name; price; quantity). Item(5; name; price; quantity). EndAction.

Action Recount().
  total = 0.
  r = 3.
  While r <= 5.
    amount = Number(Prices:Get(r; 2)) * Number(Prices:Get(r; 3)).
    Prices:Set(r; 4; amount).
    total = total + amount.
    r = r + 1.
  EndWhile.
  Prices:Set(6; 4; total).
EndAction.

Action ToJournal(entry).
  Journal = Journal & entry & nl.
  OpenFile("journal.txt"; 0).
  WriteFile(0; Journal).
EndAction.

Action Cell().
  Cell = Prices:CurrentRow() & "," & Prices:CurrentColumn().
EndAction.

Action Prices_Click(). ToJournal("click " & Cell()). EndAction.
Action Prices_ОткрытиеЯчейки(). ToJournal("open " & Cell()). EndAction.
Action Prices_CloseCell(how).
  Recount().
  value = Prices:Get(Prices:CurrentRow(); Prices:CurrentColumn()).
  ToJournal("close " & how & ": " & Cell() & " = " & value & ", total " & Prices:Get(6; 4)).
EndAction.
Action Prices_ОТМЕНАВВОДА().
  value = Prices:Get(Prices:CurrentRow(); Prices:CurrentColumn()).
  ToJournal("cancel: " & Cell() & " = " & value).
EndAction.
Action _OnSelectCell(r; c). ToJournal("select " & r & "," & c). EndAction.

Action Notes_ВВОДТЕКСТА(k). Notes:СОХРАНИТЬ("notes.txt"). EndAction.
