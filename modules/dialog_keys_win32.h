// The keys users of forms expect, in the windows of the window module:
// Tab and Shift+Tab move the focus between the controls of a window in the
// order they were created, and Enter presses the focused push button or else
// the window's default button (made with "ПОУМОЛЧАНИЮ"). A control that
// wants the key itself (a multi-line text box, an open drop-down list, the
// spreadsheet's cell editor, which takes its keys before this) keeps it.
#pragma once
#include <windows.h>

namespace tivar {

// Called by the main loop for each message it fetches, after the program's
// key events were raised: true when the key was used here (the message is
// then not dispatched).
bool handleDialogKeys(const MSG& msg);

// Every control made in a window is noted here, in the order of creation.
void noteControlCreated(HWND control);

}  // namespace tivar
