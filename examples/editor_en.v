// A program editor: the sheet in text mode is a line editor that colours the
// words of the language. The "File" box names a program file: "Open" loads
// it into the sheet, "Save" writes the text back, "Preview" shows the text
// page by page (it can be printed from there too), "Print" prints it at once.
Action Begin().
  Window1 Is Module("WINDOW").
  Window1:Caption("TIVAR-5: program editor").
  Window1:Location(40; 40; 660; 500).

  FileLabel Is Module("LABEL").
  FileLabel:Location(10; 13; 40; 20).
  FileLabel:Create(Window1).
  FileLabel:Text("File:").
  FileName Is Module("EDITBOX").
  FileName:Location(55; 10; 200; 24).
  FileName:Create(Window1).
  FileName:Text("sample.v").

  OpenButton Is Module("BUTTON").
  OpenButton:Location(265; 8; 90; 28).
  OpenButton:Create(Window1).
  OpenButton:Caption("Open").
  SaveButton Is Module("BUTTON").
  SaveButton:Location(360; 8; 90; 28).
  SaveButton:Create(Window1).
  SaveButton:Caption("Save").
  PreviewButton Is Module("BUTTON").
  PreviewButton:Location(455; 8; 90; 28).
  PreviewButton:Create(Window1).
  PreviewButton:Caption("Preview").
  PrintButton Is Module("BUTTON").
  PrintButton:Location(550; 8; 90; 28).
  PrintButton:Create(Window1).
  PrintButton:Caption("Print").

  Sheet1 Is Module("SHEET").
  Sheet1:Location(10; 45; 630; 410).
  Sheet1:Create(Window1).
  Sheet1:РЕЖИМТЕКСТА(1).
  Sheet1:Text(Sample()).
  Sheet1:WidthCell(1; 1; 40).
  Sheet1:WidthCell(1; 2; 550).
  Sheet1:FontName(1; 1; "Courier New").
  Sheet1:FontSize(1; 1; 10).
  Window1:Show().
  Sheet1:Show().
  Sheet1:Focus().
EndAction.

// The text of a new file: a small program.
Action Sample().
  nl = Simbol(13) & Simbol(10).
  q = Simbol(34).
  sl = Simbol(47) & Simbol(47).  // two slashes in a text would start a comment
  t = sl & " The sum of the numbers from 1 to 10" & nl.
  t = t & "Action Begin()." & nl.
  t = t & "  total = 0. n = 1." & nl.
  t = t & "  While n <= 10." & nl.
  t = t & "    total = total + n." & nl.
  t = t & "    n = n + 1." & nl.
  t = t & "  EndWhile." & nl.
  t = t & "  If total > 50. Message(" & q & "Total: " & q & " & total). EndIf." & nl.
  t = t & "EndAction." & nl.
  Sample = t.
EndAction.

Action OpenButton_Click().
  Sheet1:Open(FileName:Text()).
  Sheet1:Show().
  Sheet1:Focus().
EndAction.

Action SaveButton_Click().
  If Sheet1:СОХРАНИТЬ(FileName:Text()) = 1. Window1:Caption("TIVAR-5: program editor - " & FileName:Text()). EndIf.
  Sheet1:Focus().
EndAction.

Action PreviewButton_Click().
  Sheet1:PrintPreview().
EndAction.

Action PrintButton_Click().
  Sheet1:Print().
  Sheet1:Focus().
EndAction.
