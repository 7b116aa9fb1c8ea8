// Support of the Win32 tests.
#pragma once
#include <windows.h>

// The first visible dialog window (class "#32770": message boxes, the input
// dialog, common dialogs) of this process, or null. Dialogs are matched by
// process and class, never by title (titles follow the system's language).
HWND ownVisibleDialog();
