// Printed by tivar --dump, never run: running it would show a box.
Action Begin().
    a = 2 + 3 * 4.
    If a > 10.
        Message("many"; 0; "Check").
    EndIf.
    b = Twice(a).
EndAction.
Action Twice(x).
    Twice = x * 2.
EndAction.
