// The menu operations with Win32 menus (tivar.exe). Item texts go through
// the wide API, so they read right whatever the system's code page.
#include <windows.h>

#include <cwchar>

#include "modules/menus.h"
#include "modules/win32_support.h"

namespace tivar::mn {

namespace {

// Handles travel as plain integers so that menus.h needs no Windows header; these two casts turn
// them back.
HMENU menuOf(std::uintptr_t h) { return reinterpret_cast<HMENU>(h); }
HWND windowOf(std::uintptr_t h) { return reinterpret_cast<HWND>(h); }

}  // namespace

bool createBar(MainMenuRecord& r, std::uintptr_t window) {
    HMENU bar = CreateMenu();
    if (!bar) return false;
    r.bar = reinterpret_cast<std::uintptr_t>(bar);
    // All 31 drop-downs exist from the start, so items can be added to one before its title is on
    // the bar. Entry 0 is skipped to let the menu number serve as index.
    for (int i = 1; i <= kDropDownLimit; ++i) r.dropDowns[i] = reinterpret_cast<std::uintptr_t>(CreatePopupMenu());
    SetMenu(windowOf(window), bar);
    return true;
}

bool addTitle(MainMenuRecord& r, int menu, int command, const std::string& text) {
    std::wstring t = wideText(text);
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_DATA | MIIM_TYPE;
    mi.fType = MFT_STRING;
    mi.wID = static_cast<UINT>(command);
    mi.hSubMenu = menuOf(r.dropDowns[menu]);
    mi.dwTypeData = &t[0];
    mi.cch = static_cast<UINT>(t.size());
    // TRUE makes the second argument a zero-based position, so menu 3 asks for index 2. If the bar
    // holds only one title, that is past the end and the new one is appended as the second.
    return InsertMenuItemW(menuOf(r.bar), static_cast<UINT>(menu - 1), TRUE, &mi) != 0;
}

bool addItem(MainMenuRecord& r, int menu, int position, int command, const std::string& text, bool separator) {
    std::wstring t = wideText(text);
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIIM_ID | MIIM_TYPE | MIIM_DATA;
    mi.fType = separator ? MFT_SEPARATOR : MFT_STRING;
    mi.wID = static_cast<UINT>(command);
    // A separator has no caption, so its text fields stay zero.
    if (!separator) {
        mi.dwTypeData = &t[0];
        mi.cch = static_cast<UINT>(t.size());
    }
    // Positions past the end append.
    return InsertMenuItemW(menuOf(r.dropDowns[menu]), static_cast<UINT>(position < 0 ? 0 : position), TRUE, &mi) != 0;
}

void redrawBar(std::uintptr_t window) { DrawMenuBar(windowOf(window)); }

bool setItemText(MainMenuRecord& r, int command, const std::string& text) {
    if (!r.bar) return false;
    std::wstring t = wideText(text);
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIIM_TYPE;
    // Type and text are set together, so giving text to a separator turns it into an ordinary
    // item.
    mi.fType = MFT_STRING;
    mi.dwTypeData = &t[0];
    mi.cch = static_cast<UINT>(t.size());
    // FALSE looks the item up by command number, and that search also goes through the drop-downs,
    // so the bar's handle is enough.
    return SetMenuItemInfoW(menuOf(r.bar), static_cast<UINT>(command), FALSE, &mi) != 0;
}

bool itemText(const MainMenuRecord& r, int command, std::string& text) {
    if (!r.bar) return false;
    wchar_t buffer[1024] = L"";
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIIM_TYPE;
    mi.dwTypeData = buffer;
    // One less than the buffer's 1024 characters, which keeps room for the terminator that
    // `wcslen` relies on; longer captions are cut.
    mi.cch = sizeof buffer / sizeof buffer[0] - 1;
    if (!GetMenuItemInfoW(menuOf(r.bar), static_cast<UINT>(command), FALSE, &mi)) return false;
    // A separator has no caption to read and is reported as "-", the same text that creates one.
    text = (mi.fType & MFT_SEPARATOR) ? std::string("-") : narrowText(buffer, wcslen(buffer));
    return true;
}

void enableItem(MainMenuRecord& r, int command, bool enable) {
    if (r.bar)
        EnableMenuItem(menuOf(r.bar), static_cast<UINT>(command), MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

std::uintptr_t createPopup() { return reinterpret_cast<std::uintptr_t>(CreatePopupMenu()); }

bool insertPopupItem(std::uintptr_t menu, int position, PopupItem kind, const std::string& text) {
    if (!menu) return false;
    std::wstring t = wideText(text);
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIIM_STATE | MIIM_ID | MIIM_TYPE;
    mi.fState = 0;
    // The position doubles as the command number, so it is also what `showPopup` gets back when
    // the item is chosen.
    mi.wID = static_cast<UINT>(position);
    switch (kind) {
    case PopupItem::Separator: mi.fType = MFT_SEPARATOR; break;
    // The item starts a new column with a dividing line. It still receives its caption below,
    // since only separators go without one.
    case PopupItem::ColumnBreak: mi.fType = MFT_STRING | MFT_MENUBARBREAK; break;
    default: mi.fType = MFT_STRING; break;
    }
    if (kind != PopupItem::Separator) {
        mi.dwTypeData = &t[0];
        mi.cch = static_cast<UINT>(t.size());
    }
    return InsertMenuItemW(menuOf(menu), static_cast<UINT>(position), TRUE, &mi) != 0;
}

bool showPopup(std::uintptr_t menu, std::uintptr_t window, int x, int y, int instance) {
    if (!menu || !IsMenu(menuOf(menu))) return false;
    POINT p{x, y};
    // The point is stored relative to the window's client area, but `TrackPopupMenuEx` expects
    // screen coordinates.
    ClientToScreen(windowOf(window), &p);
    // The chosen command is returned rather than sent as a menu command: a
    // menu command names no menu, and the main menu's items have the same
    // numbers. 0 is no choice; only an invalid menu or window is a failure.
    UINT chosen = static_cast<UINT>(TrackPopupMenuEx(menuOf(menu), TPM_LEFTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, p.x,
                                                     p.y, windowOf(window), nullptr));
    // Tracking runs its own message loop, during which the window can be destroyed. The handle is
    // therefore checked again before anything is posted to it. Closing the menu without a choice
    // still counts as success.
    if (!IsWindow(windowOf(window))) return false;
    if (chosen) PostMessageW(windowOf(window), kPopupCommandMessage, chosen, instance);
    return true;
}

void destroyPopup(std::uintptr_t menu) {
    // The check turns a zero handle, or one that no longer names a menu, into a no-op.
    if (menu && IsMenu(menuOf(menu))) DestroyMenu(menuOf(menu));
}

}  // namespace tivar::mn
