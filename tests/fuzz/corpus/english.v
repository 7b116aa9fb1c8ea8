Action Begin(). x = 1. If x = 1. y = "a b". Else. y = 2. EndIf. EndAction.
