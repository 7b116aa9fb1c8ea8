// A notepad: a window with a multi-line text, a main menu and a context
// menu. File - New clears the text, Save writes it to "notes.txt", Exit
// closes the window. The right mouse button on a free place of the window
// shows a menu with Cut, Copy and Paste for the selected text.
Action Begin().
  Form1 Is Module("WINDOW").
  Form1:Caption("TIVAR-5: a notepad").
  Form1:Location(60; 60; 480; 360).
  Form1:BackColor(RGB(255; 255; 235)).

  Menu1 Is Module("MainMenu").
  Menu1:Create(Form1).
  Menu1:Add(1; 1; "File").
  Menu1:Add(1; 2; "New").
  Menu1:Add(1; 3; "Save").
  Menu1:Add(1; 4; "-").
  Menu1:Add(1; 5; "Exit").

  Edit Is Module("MENU").
  Edit:Create(Form1).

  Note Is Module("EDITBOX").
  Note:Multiline(1).
  Note:Location(10; 10; 300; 280).
  Note:Create(Form1).
  Form1:Show().
  Note:Focus().
EndAction.

Action Menu1_Click(n).
  If n = 2. Note:Text(""). EndIf.
  If n = 3. Note:Save("notes.txt"). EndIf.
  If n = 5. Form1:Close(). EndIf.
EndAction.

Action Form1_MouseDown(button; flags; x; y).
  If button = 2.
    Edit:Clear().
    Edit:Text(1; "Cut").
    Edit:Text(2; "Copy").
    Edit:Text(3; "Paste").
    Edit:Left(x).
    Edit:Top(y).
    Edit:Show().
  EndIf.
EndAction.

Action Edit_Click(n).
  If n = 1. Note:Cut(). EndIf.
  If n = 2. Note:CopyFile(). EndIf.
  If n = 3. Note:Paste(). EndIf.
  Note:Focus().
EndAction.
