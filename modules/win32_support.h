// Win32 helpers of the window-like modules (tivar.exe only): handles at the
// Win32 boundary (the texts' conversion is platform/win32/win32_text.h),
// the system cursors of "УказательМыши",
// creation of a control inside its parent window, and the places where the
// control modules plug into the "Window" procedure.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <string>

#include "modules/control_record.h"
#include "platform/win32/win32_text.h"

namespace tivar {

inline HWND hwndOf(std::uintptr_t w) { return reinterpret_cast<HWND>(w); }
inline std::uintptr_t handleOf(const void* h) { return reinterpret_cast<std::uintptr_t>(h); }

// The system cursor of pointer shape n (1-14); IDC_ARROW for any other.
LPCWSTR pointerCursor(int n);

// The LOGFONT of a font description.
LOGFONTW logFontOf(const FontDescription& f);

// Creates the Win32 control of record r inside window `parent` at the
// record's position and size, writes its handle into the record and its
// ModuleInstance, brings it to the top and (when `withFont`) sends it a font
// made from the record's description. Returns the handle, nullptr on failure.
HWND createChildControl(ControlRecord& r, const WindowRecord& parent, const wchar_t* windowClass, const wchar_t* text,
                        DWORD exStyle, DWORD style, bool withFont = true);

// The colours a control asks its parent for (WM_CTLCOLOREDIT,
// WM_CTLCOLORSTATIC, WM_CTLCOLORBTN, WM_CTLCOLORLISTBOX): the brush to paint
// with, or nullptr for the default processing. One handler per module type.
using ColourHandler = HBRUSH (*)(int instance, HWND control, HDC dc, UINT message);
void setColourHandler(int type, ColourHandler handler);

// A WM_NOTIFY that a module handles itself (toolbar tooltips, hot items...):
// true when it did, with the procedure's result in `result`.
using NotifyHandler = bool (*)(HWND window, const NMHDR& n, LRESULT& result);
void addNotifyHandler(NotifyHandler handler);

// The print preview window's own handling of its paint, close and commands:
// true when the message was its own.
using PreviewHandler = bool (*)(HWND window, UINT message, WPARAM w, LPARAM l, LRESULT& result);
extern PreviewHandler previewHandler;

// A command chosen in a pop-up menu, posted to the menu's window:
// wParam the command, lParam the pop-up menu's instance.
constexpr UINT kPopupCommandMessage = WM_APP + 18;

// The procedure of the class "Window".
LRESULT CALLBACK windowProcedure(HWND h, UINT m, WPARAM w, LPARAM l);

}  // namespace tivar
