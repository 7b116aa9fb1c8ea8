// A form: a window with input fields, a list, check boxes and buttons. The
// "Add" button puts the name and the city into the list, "Clear" clears
// the fields.
Action Begin().
  Form1 Is Module("WINDOW").
  Form1:Caption("TIVAR-5: a form").
  Form1:Location(60; 60; 420; 330).

  NameLabel Is Module("LABEL").
  NameLabel:Location(15; 18; 80; 20).
  NameLabel:Create(Form1).
  NameLabel:Text("Name:").
  Name1 Is Module("EDITBOX").
  Name1:Location(100; 15; 180; 24).
  Name1:Create(Form1).

  CityLabel Is Module("LABEL").
  CityLabel:Location(15; 53; 80; 20).
  CityLabel:Create(Form1).
  CityLabel:Text("City:").
  City Is Module("COMBOBOX").
  City:Location(100; 50; 180; 120).
  City:Create(Form1).
  City:AddElement("London").
  City:AddElement("Leeds").
  City:AddElement("York").
  City:Value(1).

  Mail Is Module("CHECKBOX").
  Mail:Location(15; 90; 200; 20).
  Mail:Create(Form1).
  Mail:Text("Send me news").
  Mail:Value(1).
  Guest Is Module("CHECKBOX").
  Guest:Location(15; 115; 200; 20).
  Guest:Create(Form1).
  Guest:Text("Guest").

  People Is Module("LISTBOX").
  People:Location(15; 145; 265; 130).
  People:Create(Form1).

  Button1 Is Module("BUTTON").
  Button1:ПОУМОЛЧАНИЮ(1).
  Button1:Location(295; 15; 100; 30).
  Button1:Create(Form1).
  Button1:Caption("Add").
  Button2 Is Module("BUTTON").
  Button2:Location(295; 55; 100; 30).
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

Action Button2_Click().
  Name1:Text("").
  Mail:Value(0).
  Guest:Value(0).
  Name1:Focus().
EndAction.
