// What the window modules plug into the Win32 seam: the procedures of the
// window classes registered at start-up, the registration of a class of
// their own, and the main loop's handling of the messages it fetches. Until
// they are set, windows of both classes do what every window does by
// default and every message is simply dispatched.
#pragma once
#include <windows.h>

namespace tivar::platform {

// The procedure of the class "Window" and of the class "SHEET".
extern WNDPROC windowClassProcedure;
extern WNDPROC sheetClassProcedure;
// Called by the message loop for every message it fetches, after it has been
// translated and before it is dispatched; false: the message is not dispatched.
extern bool (*loopMessageRouter)(const MSG& msg);

// A window class of the program's: the arrow cursor, and, unless told
// otherwise, the program's icons and the button face as its background.
struct WindowClass {
    const wchar_t* name;
    WNDPROC procedure;
    UINT style;
    bool programIcons = true;
    bool faceBackground = true;  // false: no background brush (the procedure paints it all)
};
// Registers the class in this module; a second registration of a name
// fails harmlessly and leaves the first.
void registerWindowClass(const WindowClass& c);

// The screen-sized bitmap every sheet repaints into (null before start-up).
HBITMAP sheetBackBuffer();

}  // namespace tivar::platform
