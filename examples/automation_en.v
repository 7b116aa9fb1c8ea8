// Notes: the program keeps a folder "notes" beside itself through
// automation objects. The file system object makes the folder and writes
// the notes (each a text stream that a call returned and another object
// adopted), the shell lists the folder's files into a list box and a
// dictionary counts them by extension. The "Save" button stores the text
// box's text as a new note, reads it back and refreshes the list.
Action Begin().
  Fs Is Module("ОБЪЕКТ").
  cls = "Scripting.FileSystemObject". Fs:ОБЪЕКТ(cls).
  Stream Is Module("ОБЪЕКТ").
  here = ".". Folder = Fs:ВЫПОЛНИТЬ("GetAbsolutePathName"; here) & "\notes".
  If Fs:ВЫПОЛНИТЬ("FolderExists"; Folder) = 0. Fs:ВЫПОЛНИТЬ("CreateFolder"; Folder). EndIf.
  Count = 0.
  SaveNote("Buy bread and milk").
  SaveNote("Call the library").
  LogName = Folder & "\journal.log". overwrite = 1.
  Fs:ВЫПОЛНИТЬ("CreateTextFile"; LogName; overwrite).
  Stream:ADOPT(Fs).
  line1 = "Journal started". Stream:ВЫПОЛНИТЬ("WriteLine"; line1).
  Stream:ВЫПОЛНИТЬ("Close").

  Form1 Is Module("WINDOW").
  Form1:Caption("TIVAR-5: notes").
  Form1:Location(60; 60; 460; 400).
  Label1 Is Module("LABEL").
  Label1:Location(15; 15; 420; 20).
  Label1:Create(Form1).
  Note Is Module("EDITBOX").
  Note:Location(15; 45; 300; 24).
  Note:Create(Form1).
  Button1 Is Module("BUTTON").
  Button1:ПОУМОЛЧАНИЮ(1).
  Button1:Location(325; 42; 110; 30).
  Button1:Create(Form1).
  Button1:Caption("Save").
  Files Is Module("LISTBOX").
  Files:Location(15; 85; 420; 260).
  Files:Create(Form1).
  ShowFolder().
  Form1:Show().
  Note:Focus().
EndAction.

// A new note: the file "note N.txt" holding one line of text.
Action SaveNote(noteText).
  Count = Count + 1.
  fileName = Folder & "\note " & Count & ".txt". overwrite = 1.
  Fs:ВЫПОЛНИТЬ("CreateTextFile"; fileName; overwrite).
  Stream:ADOPT(Fs).
  Stream:ВЫПОЛНИТЬ("WriteLine"; noteText).
  Stream:ВЫПОЛНИТЬ("Close").
EndAction.

// The folder's files into the list (name and first line), the count by
// extension into the label.
Action ShowFolder().
  Files:Clear().
  Explorer1 Is Module("ОБЪЕКТ").
  cls = "Shell.Application". Explorer1:ОБЪЕКТ(cls).
  Explorer1:ВЫПОЛНИТЬ("NameSpace"; Folder).
  Place Is Module("ОБЪЕКТ"). Place:ADOPT(Explorer1).
  Place:ВЫПОЛНИТЬ("Items").
  Items Is Module("ОБЪЕКТ"). Items:ADOPT(Place).
  Kinds Is Module("ОБЪЕКТ").
  cls = "Scripting.Dictionary". Kinds:ОБЪЕКТ(cls).
  Item1 Is Module("ОБЪЕКТ").
  Reader Is Module("ОБЪЕКТ").
  total = Items:ПОЛУЧИТЬ("Count"). k = 0.
  While k < total.
    Items:ВЫПОЛНИТЬ("Item"; k).
    Item1:ADOPT(Items).
    name = Item1:ПОЛУЧИТЬ("Name"). path = Item1:ПОЛУЧИТЬ("Path").
    Fs:ВЫПОЛНИТЬ("OpenTextFile"; path).
    Reader:ADOPT(Fs).
    firstLine = Reader:ВЫПОЛНИТЬ("ReadLine").
    Reader:ВЫПОЛНИТЬ("Close").
    Files:AddElement(name & " - " & firstLine).
    kind = Fs:ВЫПОЛНИТЬ("GetExtensionName"; path).
    If Kinds:ВЫПОЛНИТЬ("Exists"; kind) = 1.
      many = Kinds:ПОЛУЧИТЬ("Item"; kind) + 1. Kinds:УСТАНОВИТЬ("Item"; kind; many).
    Else.
      one = 1. Kinds:ВЫПОЛНИТЬ("Add"; kind; one).
    EndIf.
    k = k + 1.
  EndWhile.
  txt = "txt". log = "log".
  Label1:Text("Files: " & total & " (txt: " & Kinds:ПОЛУЧИТЬ("Item"; txt) & ", log: " & Kinds:ПОЛУЧИТЬ("Item"; log) & ")").
EndAction.

Action Button1_Click().
  noteText = Note:Text().
  If noteText <> "".
    SaveNote(noteText).
    Note:Text("").
    ShowFolder().
  EndIf.
  Note:Focus().
EndAction.
