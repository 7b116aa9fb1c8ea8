// test: answer yes
// test: fixture check_module_en.v
// The checker's findings in an English program (check_en.check) and where
// its reports are made when it runs.
Action Begin().
    and = 5.
    a = 2. b = Choose(a = 1; "one"; "not one").
    P = 10 * 1.2.
    Mesage(a).
    S Is Module("System").
    name = S:ComputerNam().
    M Is Module("check_module_en.v").
    c = M:Twice(4).
    N Is Module("no_such.v").
    Condition(a).
    OpenFile("out.txt"; 0).
    WriteFile(0; "b=" & b & " c=" & c & " P=" & P).
    WriteFile(0; " address=" & Address()).
EndAction.
Action Condition(x).
    If x = 2. y = 1.
EndAction.
Action Spare().
    x = 1.
EndAction.
Action Address().
    Address = "http://example.org".
EndAction.
