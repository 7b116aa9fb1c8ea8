// A form: a window with a menu bar, a toolbar, input fields, a list, check
// boxes and buttons. The "Add" button puts the name and the city into the
// list, "Clear" clears the fields; File - Open... adds the name of the
// chosen file to the list, Exit closes the window.
Action Begin().
  Form1 Is Module("WINDOW").
  Form1:Caption("TIVAR-5: a form").
  Form1:Location(60; 60; 420; 420).

  Menu1 Is Module("MainMenu").
  Menu1:Create(Form1).
  Menu1:Add(1; 1; "File").
  Menu1:Add(1; 2; "Open...").
  Menu1:Add(1; 3; "-").
  Menu1:Add(1; 4; "Exit").

  Bar Is Module("TOOLBAR").
  Bar:Create(Form1).
  Bar:AddButton("Add").
  Bar:AddButton("|").
  Bar:AddButton("Clear").
  Bar:Tooltip(1; "Add an entry to the list").
  Bar:Tooltip(2; "Clear the fields").

  Dialog1 Is Module("DIALOG").
  Dialog1:Create(Form1).
  Dialog1:Caption("Choose a file").
  Dialog1:Filter("Texts|*.txt|All files|*.*").

  NameLabel Is Module("LABEL").
  NameLabel:Location(15; 78; 80; 20).
  NameLabel:Create(Form1).
  NameLabel:Text("Name:").
  Name1 Is Module("EDITBOX").
  Name1:Location(100; 75; 180; 24).
  Name1:Create(Form1).

  CityLabel Is Module("LABEL").
  CityLabel:Location(15; 113; 80; 20).
  CityLabel:Create(Form1).
  CityLabel:Text("City:").
  City Is Module("COMBOBOX").
  City:Location(100; 110; 180; 120).
  City:Create(Form1).
  City:AddElement("London").
  City:AddElement("Leeds").
  City:AddElement("York").
  City:Value(1).

  Mail Is Module("CHECKBOX").
  Mail:Location(15; 150; 200; 20).
  Mail:Create(Form1).
  Mail:Text("Send me news").
  Mail:Value(1).
  Guest Is Module("CHECKBOX").
  Guest:Location(15; 175; 200; 20).
  Guest:Create(Form1).
  Guest:Text("Guest").

  People Is Module("LISTBOX").
  People:Location(15; 205; 265; 130).
  People:Create(Form1).

  Button1 Is Module("BUTTON").
  Button1:ПОУМОЛЧАНИЮ(1).
  Button1:Location(295; 75; 100; 30).
  Button1:Create(Form1).
  Button1:Caption("Add").
  Button2 Is Module("BUTTON").
  Button2:Location(295; 115; 100; 30).
  Button2:Create(Form1).
  Button2:Caption("Clear").

  Name1:Text("John").
  Button1_Click().
  Form1:Show().
EndAction.

Action Button1_Click().
  Line1 = Name1:Text() & ", " & City:Element(City:IndexElement()).
  If Mail:Value() = 1. Line1 = Line1 & ", news". EndIf.
  If Guest:Value() = 1. Line1 = Line1 & ", guest". EndIf.
  People:AddElement(Line1).
EndAction.

Action Menu1_Click(n).
  If n = 2.
    If Dialog1:Open() = 1. People:AddElement("File: " & Dialog1:FileName()). EndIf.
  EndIf.
  If n = 4. Form1:Close(). EndIf.
EndAction.

Action Bar_Click(n).
  If n = 1. Button1_Click(). EndIf.
  If n = 2. Button2_Click(). EndIf.
EndAction.

Action Button2_Click().
  Name1:Text("").
  Mail:Value(0).
  Guest:Value(0).
  Name1:Focus().
EndAction.
