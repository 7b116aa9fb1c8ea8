// The window module's window operations with Win32 and GDI (see
// window_module.h): the window and its 1920 × 1920 drawing surface, and
// what the members do to them.
#include <windows.h>

#include "modules/framework.h"
#include "modules/win32_support.h"
#include "modules/window_module.h"
#include "platform/win32/win32_handles.h"

namespace tivar::wo {

namespace {

// Carries out the window members with Win32 calls. Figures are drawn into the memory DC in
// r.surface, using the pen selectPen put there or a temporary one, and the DC's own bounds
// rectangle gathers the touched area for clear and readBounds. drawText is different: it writes
// straight onto the window. createWindow makes the DC and its bitmap and releaseObjects frees
// them, so the two must stay paired. Where the window or surface handle is 0, the operations do
// nothing or report failure, apart from setTransparency.
HDC surfaceOf(const WindowRecord& r) { return reinterpret_cast<HDC>(r.surface); }

HGDIOBJ select(const WindowRecord& r, HGDIOBJ object) { return SelectObject(surfaceOf(r), object); }

// A COLORREF is 0x00BBGGRR, so -1 cannot be a real colour and is free to mean the button face,
// while 255 is pure red. The system colour is looked up at each call, so a changed colour scheme
// is followed.
COLORREF colourOrFace(std::int32_t colour) {
    return colour == -1 ? GetSysColor(COLOR_BTNFACE) : static_cast<COLORREF>(colour);
}

// FillRect leaves out the right and bottom edges: a rectangle from 10 to 20 fills pixels 10 to 19.
void fillRect(HDC dc, const RECT& rc, COLORREF colour) {
    win32::ScopedBrush brush(CreateSolidBrush(colour));
    FillRect(dc, &rc, brush.get());
}

// Draws with a temporary solid pen (width 1) and brush of one colour.
template <class Draw>
void withSolidPenAndBrush(const WindowRecord& r, COLORREF colour, Draw draw) {
    HDC dc = surfaceOf(r);
    if (!dc) return;
    win32::ScopedPen pen(CreatePen(PS_SOLID, 1, colour));
    win32::ScopedBrush brush(CreateSolidBrush(colour));
    // Declared after the pen and brush, so the selections end first; GDI cannot delete a pen or
    // brush that is still selected.
    win32::Selection penSelected(dc, pen.get()), brushSelected(dc, brush.get());
    draw(dc);
}

}  // namespace

bool createWindow(WindowRecord& r, std::uintptr_t parent) {
    HINSTANCE inst = GetModuleHandleW(nullptr);
    HWND h;
    if (!parent) {
        DWORD style = r.popupForm ? WS_POPUPWINDOW : WS_OVERLAPPEDWINDOW;
        // Messages sent during creation arrive before attachWindow has stored the handle in the
        // record.
        h = CreateWindowExW(WS_EX_CONTROLPARENT, L"Window", L"Window", style, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, inst, nullptr);
    } else {
        DWORD style = r.popupForm
                          ? WS_CHILD
                          : WS_CHILD | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
        int width = r.popupForm ? CW_USEDEFAULT : 1024, height = r.popupForm ? CW_USEDEFAULT : 768;
        h = CreateWindowExW(WS_EX_TOPMOST, L"Window", L"Window", style, CW_USEDEFAULT, CW_USEDEFAULT, width, height,
                            hwndOf(parent), nullptr, inst, nullptr);
    }
    if (!h) return false;
    attachWindow(r, handleOf(h));
    win32::WindowDc screen(nullptr);
    HDC surface = CreateCompatibleDC(screen.get());
    // Made compatible with the screen DC, not with the new memory DC, which still holds a
    // monochrome bitmap and would yield another monochrome one.
    HBITMAP bitmap = CreateCompatibleBitmap(screen.get(), kSurfaceSize, kSurfaceSize);
    // The record owns the surface and its bitmap from here (releaseObjects).
    r.surface = handleOf(surface);
    r.surfaceBitmap = handleOf(bitmap);
    // The bitmap that came with the DC is kept, so releaseObjects can select it back before
    // deleting ours.
    r.surfaceOldBitmap = surface && bitmap ? handleOf(SelectObject(surface, bitmap)) : 0;
    return true;
}

void destroyWindow(std::uintptr_t w) {
    // The handle may already be dead: Windows destroys child windows along with their parent.
    if (w && IsWindow(hwndOf(w))) DestroyWindow(hwndOf(w));
}

// Order matters: the old bitmap is selected back and the DC deleted first, because a bitmap or pen
// still selected in a DC cannot be deleted. Clearing the handles makes a second call harmless.
void releaseObjects(WindowRecord& r) {
    HDC dc = surfaceOf(r);
    if (dc) {
        if (r.surfaceOldBitmap) SelectObject(dc, reinterpret_cast<HGDIOBJ>(r.surfaceOldBitmap));
        DeleteDC(dc);
    }
    if (r.surfaceBitmap) DeleteObject(reinterpret_cast<HGDIOBJ>(r.surfaceBitmap));
    for (std::uintptr_t* object : {&r.fontHandle, &r.penHandle, &r.backBrush})
        if (*object) DeleteObject(reinterpret_cast<HGDIOBJ>(*object));
    r.surface = r.surfaceBitmap = r.surfaceOldBitmap = r.fontHandle = r.penHandle = r.backBrush = 0;
}

void show(WindowRecord& r, bool first) {
    HWND h = hwndOf(r.window);
    if (!h) return;
    if (first) {
        // SW_SHOWDEFAULT uses the show state given by whoever started the program, which fits only
        // its first window.
        ShowWindow(h, SW_SHOWDEFAULT);
        SetForegroundWindow(h);
        SetActiveWindow(h);
    } else {
        ShowWindow(h, SW_SHOW);
    }
    InvalidateRect(h, nullptr, TRUE);
    RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE);
}

std::string title(std::uintptr_t w) {
    wchar_t buffer[256];
    // The 256 units include the terminator, hence at most 255 characters; a null window or a
    // failed read gives an empty string.
    int n = w ? GetWindowTextW(hwndOf(w), buffer, 256) : 0;
    return narrowText(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}

void setTitle(std::uintptr_t w, const std::string& text) {
    if (w) SetWindowTextW(hwndOf(w), wideText(text).c_str());
}

bool screenRect(std::uintptr_t w, Rect32& rect) {
    RECT rc;
    if (!w || !GetWindowRect(hwndOf(w), &rc)) return false;
    rect = Rect32{rc.left, rc.top, rc.right, rc.bottom};
    return true;
}

// Minimize and maximize need both steps, the system-menu command deleted and the style bit
// cleared. Close and size have only a menu command, so their style is written back unchanged.
void removeBox(std::uintptr_t w, int which) {
    HWND h = hwndOf(w);
    if (!h) return;
    HMENU menu = GetSystemMenu(h, FALSE);
    LONG style = GetWindowLongW(h, GWL_STYLE);
    switch (which) {
    case 0:
        DeleteMenu(menu, SC_MINIMIZE, MF_BYCOMMAND);
        style &= ~WS_MINIMIZEBOX;
        break;
    case 1:
        DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
        DeleteMenu(menu, SC_RESTORE, MF_BYCOMMAND);
        style &= ~WS_MAXIMIZEBOX;
        break;
    case 2: DeleteMenu(menu, SC_CLOSE, MF_BYCOMMAND); break;
    default: DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND); break;
    }
    // Windows caches frame data, so a changed style shows only after the SetWindowPos with
    // SWP_FRAMECHANGED below.
    SetWindowLongW(h, GWL_STYLE, style);
    // The frame is drawn again with the buttons that are left.
    SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    UpdateWindow(h);
}

void showCommand(std::uintptr_t w, int command) {
    if (w) ShowWindow(hwndOf(w), command);
}

void fillSurface(WindowRecord& r, std::int32_t colour) {
    if (!r.surface) return;
    RECT rc{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    fillRect(surfaceOf(r), rc, colourOrFace(colour));
}

void selectPen(WindowRecord& r) {
    r.penStyle = PS_SOLID;
    r.penWidth = r.lineWidth;
    r.penColor = r.foreColor;
    // The new pen is selected before the old one is deleted, as a selected pen cannot be deleted.
    // If none can be made, the old pen stays in use.
    HPEN pen = CreatePen(PS_SOLID, r.lineWidth, r.foreColor);
    if (!pen) return;
    if (r.surface) select(r, pen);
    if (r.penHandle) DeleteObject(reinterpret_cast<HGDIOBJ>(r.penHandle));
    r.penHandle = handleOf(pen);
}

void circle(WindowRecord& r, int x, int y, int radius) {
    HDC dc = surfaceOf(r);
    if (!dc) return;
    // AngleArc first draws a line from the current position to the start of the arc. Starting at
    // angle 0, for centre (50, 40) and radius 10 the point (60, 40), keeps that line from showing.
    MoveToEx(dc, x + radius, y, nullptr);
    AngleArc(dc, x, y, static_cast<DWORD>(radius), 0.0f, 360.0f);
}

void line(WindowRecord& r, int x1, int y1, int x2, int y2) {
    HDC dc = surfaceOf(r);
    if (!dc) return;
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

void rectangle(WindowRecord& r, int x1, int y1, int x2, int y2) {
    HDC dc = surfaceOf(r);
    if (!dc) return;
    // Drawn as four lines, so the inside is not filled; the last one returns to the starting
    // corner.
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x1, y2);
    LineTo(dc, x2, y2);
    LineTo(dc, x2, y1);
    LineTo(dc, x1, y1);
}

void point(WindowRecord& r, int x, int y) {
    // Half the line width is the radius of the dot: width 6 gives 3, a box from x - 3 to x + 3.
    int h = r.lineWidth / 2;
    withSolidPenAndBrush(r, r.foreColor, [&](HDC dc) { Ellipse(dc, x - h, y - h, x + h, y + h); });
}

void clear(WindowRecord& r) {
    HDC dc = surfaceOf(r);
    if (!dc) return;
    RECT rc;
    // Flag 0 reads the bounds without resetting them, so only the area drawn on so far is filled
    // and it stays accumulated.
    GetBoundsRect(dc, &rc, 0);
    fillRect(dc, rc, colourOrFace(r.backColor));
}

void filledRectangle(WindowRecord& r, int x1, int y1, int x2, int y2) {
    if (!r.surface) return;
    fillRect(surfaceOf(r), RECT{x1, y1, x2, y2}, r.foreColor);
}

void ellipse(WindowRecord& r, int x1, int y1, int x2, int y2, std::uint32_t colour) {
    withSolidPenAndBrush(r, colour, [&](HDC dc) { Ellipse(dc, x1, y1, x2, y2); });
}

void addBounds(WindowRecord& r, const Rect32& area) {
    if (!r.surface) return;
    RECT rc{area.left, area.top, area.right, area.bottom};
    // DCB_ACCUMULATE merges the area into the bounds already there instead of replacing them.
    SetBoundsRect(surfaceOf(r), &rc, DCB_ACCUMULATE);
}

void enableBounds(WindowRecord& r) {
    if (r.surface) SetBoundsRect(surfaceOf(r), nullptr, DCB_ENABLE);
}

bool readBounds(WindowRecord& r, Rect32& area) {
    RECT rc;
    // DCB_SET is reported only when the bounds are not empty; otherwise `area` is left untouched.
    if (!r.surface || !(GetBoundsRect(surfaceOf(r), &rc, 0) & DCB_SET)) return false;
    area = Rect32{rc.left, rc.top, rc.right, rc.bottom};
    return true;
}

bool loadPicture(WindowRecord& r, const std::string& path) {
    HDC dc = surfaceOf(r);
    if (!dc) return false;
    win32::ScopedBitmap bitmap(
        static_cast<HBITMAP>(LoadImageW(nullptr, wideText(path).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)));
    if (!bitmap) return false;
    {
        // The inner block ends the source DC before the bitmap is released at the end of the
        // function. The picture is copied unscaled to the top left corner.
        win32::ScopedMemoryDc source(CreateCompatibleDC(dc));
        win32::Selection selected(source.get(), bitmap.get());
        BitBlt(dc, 0, 0, kSurfaceSize, kSurfaceSize, source.get(), 0, 0, SRCCOPY);
    }
    // Switched on after the copy: if accumulation was off until now, the picture itself adds
    // nothing to the bounds, but later drawing does.
    SetBoundsRect(dc, nullptr, DCB_ENABLE);
    return true;
}

void loadIcon(std::uintptr_t w, const std::string& path) {
    HICON icon = static_cast<HICON>(LoadImageW(nullptr, wideText(path).c_str(), IMAGE_ICON, 32, 32, LR_LOADFROMFILE));
    if (!icon || !w) return;
    // The window goes on using this very handle, so the icon must not be destroyed while it is
    // shown.
    SendMessageW(hwndOf(w), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    UpdateWindow(hwndOf(w));
}

void drawText(WindowRecord& r, const std::string& text) {
    HWND h = hwndOf(r.window);
    if (!h) return;
    // This is the window's own DC, so the text never reaches the surface: clear does not remove it
    // and the bounds do not include it.
    win32::WindowDc dc(h);
    LOGFONTW lf = logFontOf(r.font);
    win32::ScopedFont font(CreateFontIndirectW(&lf));
    win32::Selection selected(dc.get(), font.get());
    std::wstring w = wideText(text);
    TextOutW(dc.get(), r.textX, r.textY, w.c_str(), static_cast<int>(w.size()));
}

bool setTransparency(std::uintptr_t w, int alpha) {
    using SetLayered = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);
    HMODULE user = GetModuleHandleW(L"USER32.DLL");
    // Looked up by name at run time, so the program still starts on a system without the function.
    FARPROC found = user ? GetProcAddress(user, "SetLayeredWindowAttributes") : nullptr;
    if (!found) return false;
    auto setLayered = reinterpret_cast<SetLayered>(reinterpret_cast<void (*)()>(found));
    HWND h = hwndOf(w);
    if (!h) return true;
    // The layered style has to be set before the opacity call, which fails on a window without it.
    SetWindowLongW(h, GWL_EXSTYLE, GetWindowLongW(h, GWL_EXSTYLE) | WS_EX_LAYERED);
    setLayered(h, 0, static_cast<BYTE>(alpha), LWA_ALPHA);
    return true;
}

void centre(WindowRecord& r) {
    HWND h = hwndOf(r.window);
    if (!h) return;
    int width = 0, height = 0;
    {
        win32::WindowDc dc(h);
        width = GetDeviceCaps(dc.get(), HORZRES);
        height = GetDeviceCaps(dc.get(), VERTRES);
    }
    // The size comes from the record, so the window also takes that size. On a 1920 × 1080 screen
    // a 483 × 300 window goes to (718, 390).
    MoveWindow(h, (width - r.width) / 2, (height - r.height) / 2, r.width, r.height, TRUE);
}

void invalidate(WindowRecord& r, const Rect32* area) {
    HWND h = hwndOf(r.window);
    if (!h) return;
    if (area) {
        RECT rc{area->left, area->top, area->right, area->bottom};
        InvalidateRect(h, &rc, FALSE);
    } else {
        InvalidateRect(h, nullptr, TRUE);
    }
}

void onTop(WindowRecord& r) {
    // Besides raising the window above ordinary ones, this moves and sizes it to the record's
    // values and shows it if it was hidden.
    if (r.window) SetWindowPos(hwndOf(r.window), HWND_TOPMOST, r.left, r.top, r.width, r.height, SWP_SHOWWINDOW);
}

void bringToTop(std::uintptr_t w) {
    if (w) BringWindowToTop(hwndOf(w));
}

}  // namespace tivar::wo
