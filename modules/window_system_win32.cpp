// The window operations of the shared families, with Win32 (see
// window_system.h), and the Win32 helpers of the modules (win32_support.h).
#include "modules/window_system.h"

#include "codepage/cp1251.h"
#include "core/module_table.h"
#include "modules/dialog_keys_win32.h"
#include "modules/framework.h"
#include "modules/win32_support.h"
#include "platform/win32/win32_handles.h"

namespace tivar {

// Gives the control modules cursors, font structures and child windows as Win32 types, and gives
// the shared families window calls on plain integers, turned back into handles just before use.
// Moving, showing, focusing and the like do nothing for window 0, so a record without a window
// needs no check by its caller. A font from createFont is the caller's to free with deleteObject.
LPCWSTR pointerCursor(int n) {
    static const LPCWSTR kCursors[] = {IDC_ARROW,   IDC_ARROW,    IDC_IBEAM,    IDC_WAIT,        IDC_CROSS,
                                       IDC_UPARROW, IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEWE,      IDC_SIZENS,
                                       IDC_SIZEALL, IDC_NO,       IDC_HAND,     IDC_APPSTARTING, IDC_HELP};
    // Shapes count from 1, so entry 0 only fills the place: 3 gives IDC_WAIT, 14 IDC_HELP, and 0
    // or 15 the arrow.
    return n >= 1 && n <= 14 ? kCursors[n] : IDC_ARROW;
}

LOGFONTW logFontOf(const FontDescription& f) {
    LOGFONTW lf{};
    lf.lfHeight = f.height;
    lf.lfWidth = f.width;
    lf.lfEscapement = f.escapement;
    lf.lfOrientation = f.orientation;
    lf.lfWeight = f.weight;
    lf.lfItalic = f.italic;
    lf.lfUnderline = f.underline;
    lf.lfStrikeOut = f.strikeOut;
    lf.lfCharSet = f.charSet;
    lf.lfOutPrecision = f.outPrecision;
    lf.lfClipPrecision = f.clipPrecision;
    lf.lfQuality = f.quality;
    lf.lfPitchAndFamily = f.pitchAndFamily;
    std::wstring face = wideText(std::string(f.faceName));
    // lfFaceName has room for 32 units, so the name is cut to 31 and the zeroed structure supplies
    // the terminator.
    face.resize(face.size() < LF_FACESIZE - 1 ? face.size() : LF_FACESIZE - 1);
    face.copy(lf.lfFaceName, face.size());
    return lf;
}

HWND createChildControl(ControlRecord& r, const WindowRecord& parent, const wchar_t* windowClass, const wchar_t* text,
                        DWORD exStyle, DWORD style, bool withFont) {
    // No control identifier is passed; the window procedure finds the control by the handle in
    // lParam.
    HWND h = CreateWindowExW(exStyle, windowClass, text, style, r.left, r.top, r.width, r.height, hwndOf(parent.window),
                             nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!h) return nullptr;
    // The window goes into the record before remakeFont, which receives nothing but the record.
    attachWindow(r, handleOf(h));
    noteControlCreated(h);
    BringWindowToTop(h);
    if (withFont) remakeFont(r);
    return h;
}

namespace ws {

void moveWindow(std::uintptr_t w, int left, int top, int width, int height) {
    if (w) MoveWindow(hwndOf(w), left, top, width, height, TRUE);
}

void updateWindow(std::uintptr_t w) {
    // A pending WM_PAINT is sent directly, so the paint event runs before this returns.
    if (w) UpdateWindow(hwndOf(w));
}

std::uintptr_t createFont(const FontDescription& f) {
    LOGFONTW lf = logFontOf(f);
    return handleOf(CreateFontIndirectW(&lf));
}

void deleteObject(std::uintptr_t object) {
    if (object) DeleteObject(reinterpret_cast<HGDIOBJ>(object));
}

void sendFont(std::uintptr_t w, std::uintptr_t font) {
    // The control does not take ownership: the font must live as long as the control draws with
    // it.
    if (w) SendMessageW(hwndOf(w), WM_SETFONT, static_cast<WPARAM>(font), TRUE);
}

int verticalPixelsPerInch(std::uintptr_t w) {
    win32::WindowDc dc(hwndOf(w));
    return dc ? GetDeviceCaps(dc.get(), LOGPIXELSY) : USER_DEFAULT_SCREEN_DPI;
}

void showWindow(std::uintptr_t w, int command) {
    if (w) ShowWindow(hwndOf(w), command);
}

void enableWindow(std::uintptr_t w, int enable) {
    if (w) EnableWindow(hwndOf(w), enable != 0);
}

void setFocus(std::uintptr_t w) {
    // WM_SETFOCUS arrives during this call, and the window procedure may pass the focus on to the
    // top modal window.
    if (w) SetFocus(hwndOf(w));
}

void showPointer(int shape) { SetCursor(LoadCursorW(nullptr, pointerCursor(shape))); }

void destroyWindow(std::uintptr_t w) {
    // A child may already have gone with its parent, hence the IsWindow test.
    if (w && IsWindow(hwndOf(w))) DestroyWindow(hwndOf(w));
}

}  // namespace ws
}  // namespace tivar
