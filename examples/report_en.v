// Sales report: a template sheet (title, heading, an item row, the total and
// the amount in words) is filled from the table report_data_en.txt that lies
// next to the program. For every record of the table the program sets its
// variables and copies the template's item row: "!Name" in a template cell
// becomes the value of the variable Name. The finished report is shown in a
// window; Enter or a double click on an item row tells its amount.
Action Begin().
  Form1 Is Module("WINDOW").
  Form1:Caption("TIVAR-5: sales report").
  Form1:Location(60; 60; 560; 400).

  Template Is Module("SHEET").
  MakeTemplate().

  Data Is Module("TABLE").
  Data:Open(MyFolder() & "report_data_en.txt").

  Report Is Module("SHEET").
  Report:Location(10; 10; 530; 340).
  Report:Create(Form1).
  Subject = "Stationery sales in March".
  Report:CopyRows(Template; 1; 2).
  TotalCount = 0.
  TotalAmount = 0.
  k = 1.
  While k <= Data:RowCount().
    Line = k.
    Item = Data:Get(k; 1).
    Quantity = Number(Data:Get(k; 2)).
    Price = Format(Data:Get(k; 3); "2").
    amount = Quantity * Number(Price).
    Amount = Format(amount; "2").
    Report:CopyRows(Template; 3; 3).
    TotalCount = TotalCount + Quantity.
    TotalAmount = TotalAmount + amount.
    k = k + 1.
  EndWhile.
  Total = Format(TotalAmount; "2").
  InWords = "Total amount: " & Format(TotalAmount; "CHS").
  Report:CopyRows(Template; 4; 5).
  // The title and the heading stay in place while the report scrolls.
  Report:Fix(2).
  Report:CurrentCell(3; 2).
  Form1:Show().
  Report:Show().
  Report:Focus().
EndAction.

// Five template rows, five columns: line number, item, quantity, price, amount.
Action MakeTemplate().
  Template:ColumnCount(5).
  Template:RowCount(5).
  Template:WidthCell(1; 1; 30).
  Template:WidthCell(1; 2; 200).
  Template:WidthCell(1; 3; 80).
  Template:WidthCell(1; 4; 80).
  Template:WidthCell(1; 5; 100).
  // 1: the report's title; its text runs on over the next cells.
  Template:Set(1; 1; "!Subject").
  Template:FontSize(1; 1; 12).
  Template:FontBold(1; 1; 1).
  Template:HeightCell(1; 1; 30).
  // 2: the heading.
  Template:Set(2; 1; "No").
  Template:Set(2; 2; "Item").
  Template:Set(2; 3; "Quantity").
  Template:Set(2; 4; "Price").
  Template:Set(2; 5; "Amount").
  k = 1.
  While k <= 5.
    Template:FontBold(2; k; 1).
    Template:HorAlign(2; k; 2).
    Template:BackColor(2; k; RGB(220; 220; 220)).
    Template:Frame(2; k; 1).
    k = k + 1.
  EndWhile.
  // 3: the item row; its copies take the values of the variables.
  Template:Set(3; 1; "!Line").
  Template:Set(3; 2; "!Item").
  Template:Set(3; 3; "!Quantity").
  Template:Set(3; 4; "!Price").
  Template:Set(3; 5; "!Amount").
  Template:Formula(3; 2; "ShowAmount").
  k = 1.
  While k <= 5.
    Template:Frame(3; k; 1).
    If k <> 2. Template:HorAlign(3; k; 3). EndIf.
    k = k + 1.
  EndWhile.
  // 4: the total; 5: the amount in words.
  Template:Set(4; 2; "Total").
  Template:Set(4; 3; "!TotalCount").
  Template:Set(4; 5; "!Total").
  k = 2.
  While k <= 5.
    Template:FontBold(4; k; 1).
    Template:LineBottom(4; k; 2).
    If k <> 2. Template:HorAlign(4; k; 3). EndIf.
    k = k + 1.
  EndWhile.
  Template:Set(5; 2; "!InWords").
  Template:FontItalic(5; 2; 1).
EndAction.

// The formula of the item cells: Enter or a double click.
Action ShowAmount().
  r = Report:CurrentRow().
  Message(Report:Get(r; 3) & " pcs for " & Report:Get(r; 5); 0; Report:Get(r; 2)).
EndAction.
