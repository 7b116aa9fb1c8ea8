// Drawing: a window with a picture. A mouse click puts a small circle where
// it was clicked, the keys R, G and B change its colour, space clears the
// circles. The window closes only when asked a second time.
Action Begin().
  Colour = RGB(200; 30; 30).
  Requests = 0.
  Form1 Is Module("WINDOW").
  Form1:Caption("TIVAR-5: drawing").
  Form1:Location(60; 60; 480; 360).
  Form1:BackColor(RGB(255; 255; 235)).
  Frame().
  Form1:Show().
EndAction.

Action Frame().
  Form1:Clear().
  Form1:LineWidth(3).
  Form1:ForeColor(RGB(20; 40; 180)).
  Form1:Rectangle(20; 20; 440; 290).
  Form1:Line(20; 290; 440; 20).
  Form1:КРУГ(170; 90; 290; 210; Colour).
  Form1:Refresh().
EndAction.

Action Form1_MouseDown(button; flags; x; y).
  Form1:КРУГ(x - 10; y - 10; x + 10; y + 10; Colour).
  Form1:Refresh().
  Form1:Caption("Circle at " & x & ", " & y).
EndAction.

Action Form1_KeyDown(code; shift).
  If code = 82. Colour = RGB(200; 30; 30). EndIf.
  If code = 71. Colour = RGB(30; 160; 30). EndIf.
  If code = 66. Colour = RGB(30; 30; 200). EndIf.
  If code = 32. Frame(). EndIf.
EndAction.

Action Form1_OnClose(allowed).
  Requests = Requests + 1.
  // The answer stays in "allowed" from one request to the next: say it each time.
  If Requests < 2.
    allowed = 0.
    Form1:Caption("Close once more to leave").
  Else.
    allowed = 1.
  EndIf.
EndAction.
