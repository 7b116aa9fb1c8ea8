// About this computer: the window shows the computer's name and the system
// folders. "Save" keeps the note as a key under Software\tivar_example\en
// of the current user (an English program creates keys and reads values;
// the value writers have Russian names only) and shows how many notes are
// kept; "New GUID" adds a new identifier to the list, "Open" requests the
// address typed into the address box, "Shortcut" puts a shortcut to
// Notepad on the desktop.
Action Begin().
  S Is Module("SYSTEM").
  KeyPath = "Software\tivar_example\en".

  Form1 Is Module("WINDOW").
  Form1:Caption("TIVAR-5: system").
  Form1:Location(60; 60; 460; 420).

  NoteLabel Is Module("LABEL").
  NoteLabel:Location(15; 18; 80; 20).
  NoteLabel:Create(Form1).
  NoteLabel:Text("Note:").
  NoteBox Is Module("EDITBOX").
  NoteBox:Location(100; 15; 220; 24).
  NoteBox:Create(Form1).

  AddressLabel Is Module("LABEL").
  AddressLabel:Location(15; 53; 80; 20).
  AddressLabel:Create(Form1).
  AddressLabel:Text("Address:").
  AddressBox Is Module("EDITBOX").
  AddressBox:Location(100; 50; 220; 24).
  AddressBox:Create(Form1).

  SaveButton Is Module("BUTTON").
  SaveButton:Location(335; 12; 105; 30).
  SaveButton:Create(Form1).
  SaveButton:Caption("Save").
  OpenButton Is Module("BUTTON").
  OpenButton:Location(335; 47; 105; 30).
  OpenButton:Create(Form1).
  OpenButton:Caption("Open").
  GuidButton Is Module("BUTTON").
  GuidButton:Location(15; 85; 150; 30).
  GuidButton:Create(Form1).
  GuidButton:Caption("New GUID").
  LinkButton Is Module("BUTTON").
  LinkButton:Location(175; 85; 150; 30).
  LinkButton:Create(Form1).
  LinkButton:Caption("Shortcut").

  Facts Is Module("LISTBOX").
  Facts:Location(15; 125; 425; 250).
  Facts:Create(Form1).
  Facts:AddElement("Computer: " & S:ComputerName()).
  Facts:AddElement("System folder: " & S:SystemFolder(0)).
  Facts:AddElement("Temporary folder: " & S:SystemFolder(5)).
  Facts:AddElement("Windows folder: " & S:SystemFolder(6)).

  S:CreateValue(2; KeyPath).
  S:УСТАНОВИТЬСОЕДИНЕНИЕ().
  Form1:Show().
EndAction.

Action SaveButton_Click().
  If S:CreateValue(2; KeyPath & "\" & NoteBox:Text()) = 1.
    Facts:AddElement("Notes kept: " & S:NumberSubKeys(2; KeyPath)).
  EndIf.
EndAction.

Action GuidButton_Click().
  Facts:AddElement("GUID: " & S:СоздатьГУИД()).
EndAction.

Action OpenButton_Click().
  If S:ОТКРЫТЬСТРАНИЦУ(AddressBox:Text()) = 1.
    Facts:AddElement("Page opened: " & AddressBox:Text()).
  EndIf.
EndAction.

Action LinkButton_Click().
  Link = S:SystemFolder(1) & "\Notepad.lnk".
  If S:CreateLink(Link; S:SystemFolder(6) & "\notepad.exe"; "Notepad"; S:SystemFolder(6)) = 1.
    Facts:AddElement("Shortcut: " & Link).
  EndIf.
EndAction.
