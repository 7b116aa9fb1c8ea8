// The system's dialogs of the common dialog module and the calendar's
// windows with Win32 (see dialogs.h): the pop-up of class "CalendarForm"
// with its month-calendar control, and its procedure.
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <objbase.h>
#include <shlobj.h>

#include <algorithm>
#include <cwchar>

#include "modules/dialogs.h"
#include "modules/framework.h"
#include "modules/win32_support.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/window_hooks.h"

namespace tivar::dlg {

namespace {

constexpr wchar_t kCalendarClass[] = L"CalendarForm";

// The record's font description from a LOGFONT.
void storeLogFont(FontDescription& f, const LOGFONTW& lf) {
    f.height = lf.lfHeight;
    f.width = lf.lfWidth;
    f.escapement = lf.lfEscapement;
    f.orientation = lf.lfOrientation;
    f.weight = lf.lfWeight;
    f.italic = lf.lfItalic;
    f.underline = lf.lfUnderline;
    f.strikeOut = lf.lfStrikeOut;
    f.charSet = lf.lfCharSet;
    f.outPrecision = lf.lfOutPrecision;
    f.clipPrecision = lf.lfClipPrecision;
    f.quality = lf.lfQuality;
    f.pitchAndFamily = lf.lfPitchAndFamily;
    setFaceName(f, narrowText(lf.lfFaceName));
}

// The calendar instance whose pop-up is h, or 0.
int calendarInstance(HWND h) {
    int i = findInstanceByWindow(handleOf(h));
    if (i <= 0) return 0;
    return dynamic_cast<CalendarRecord*>(recordOfInstance(i)) ? i : 0;
}

LRESULT CALLBACK calendarProcedure(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m != WM_KILLFOCUS && m != WM_CLOSE && m != WM_NOTIFY) return DefWindowProcW(h, m, w, l);
    int instance = calendarInstance(h);
    if (!instance) return DefWindowProcW(h, m, w, l);
    switch (m) {
    case WM_KILLFOCUS:
        // The focus going to the calendar inside is no loss of the pop-up.
        if (!w || !IsChild(h, reinterpret_cast<HWND>(w))) ShowWindow(h, SW_HIDE);
        return 0;
    case WM_CLOSE: ShowWindow(h, SW_HIDE); return 0;
    default: {
        const NMHDR* n = reinterpret_cast<const NMHDR*>(l);
        if (!n || n->code != MCN_SELECT) break;
        SYSTEMTIME st{};
        SendMessageW(n->hwndFrom, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&st));
        PickedDate d;
        d.day = st.wDay;
        d.month = st.wMonth;
        d.year = st.wYear;
        calendarDatePicked(instance, d);
        return 0;
    }
    }
    return DefWindowProcW(h, m, w, l);
}

// The display context font the font dialog last selected into a window.
HFONT chosenFont = nullptr;

}  // namespace

void install() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    platform::registerWindowClass({kCalendarClass, calendarProcedure, CS_OWNDC});
}

std::string currentDirectory() {
    wchar_t path[MAX_PATH + 1] = L"";
    DWORD n = GetCurrentDirectoryW(MAX_PATH + 1, path);
    return n > 0 && n <= MAX_PATH ? narrowText(path, n) : std::string();
}

std::uint32_t fileDialogFlags(bool save) {
    return OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | (save ? 0 : OFN_FILEMUSTEXIST);
}

bool fileDialog(DialogRecord& r, std::uintptr_t owner, bool save) {
    std::wstring filter;
    if (!r.filter.empty()) {
        filter = wideText(r.filter);
        filter.push_back(L'\0');
        filter.push_back(L'\0');
    }
    std::wstring folder = wideText(r.defaultPath), title = wideText(r.title);
    wchar_t file[kFileNameBuffer] = L"", fileTitle[kFileNameBuffer] = L"";
    OPENFILENAMEW o{};
    o.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
    o.hwndOwner = hwndOf(owner);
    o.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    o.nFilterIndex = 1;
    o.lpstrFile = file;
    o.nMaxFile = kFileNameBuffer;
    o.lpstrFileTitle = fileTitle;
    o.nMaxFileTitle = kFileNameBuffer;
    o.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    o.lpstrTitle = title.empty() ? nullptr : title.c_str();
    o.Flags = fileDialogFlags(save);
    BOOL chosen = save ? GetSaveFileNameW(&o) : GetOpenFileNameW(&o);
    if (!chosen) return false;
    r.fullPath = narrowText(file);
    r.fileName = narrowText(fileTitle);
    return true;
}

bool fontDialog(DialogRecord& r, std::uintptr_t owner) {
    LOGFONTW lf = logFontOf(r.font);
    CHOOSEFONTW c{};
    c.lStructSize = sizeof c;
    c.hwndOwner = hwndOf(owner);
    c.lpLogFont = &lf;
    c.Flags = CF_EFFECTS | CF_INITTOLOGFONTSTRUCT | CF_SCREENFONTS;
    c.rgbColors = dialogFontColour;
    if (!ChooseFontW(&c)) return false;
    storeLogFont(r.font, lf);
    dialogFontColour = c.rgbColors;
    if (owner) {
        win32::WindowDc dc(hwndOf(owner));
        if (dc) {
            SetTextColor(dc.get(), c.rgbColors);
            HFONT font = CreateFontIndirectW(&lf);
            if (font) {
                SelectObject(dc.get(), font);
                // The font selected before is no longer in use.
                if (chosenFont) DeleteObject(chosenFont);
                chosenFont = font;
            }
        }
    }
    return true;
}

bool printDialog() {
    PRINTDLGW p{};
    p.lStructSize = sizeof p;
    p.Flags = PD_USEDEVMODECOPIESANDCOLLATE | PD_RETURNDC;
    p.nCopies = 1;
    p.nFromPage = 65535;
    p.nToPage = 65535;
    p.nMinPage = 1;
    p.nMaxPage = 65535;
    BOOL chosen = PrintDlgW(&p);
    // Only the choice counts: what the dialog made is freed.
    win32::ScopedMemoryDc dc(p.hDC);
    win32::ScopedGlobal mode(p.hDevMode), names(p.hDevNames);
    return chosen != FALSE;
}

bool colourDialog(DialogRecord& r, std::uintptr_t owner) {
    CHOOSECOLORW c{};
    c.lStructSize = sizeof c;
    c.hwndOwner = hwndOf(owner);
    c.rgbResult = 0;
    c.lpCustColors = reinterpret_cast<COLORREF*>(customColours);
    c.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!ChooseColorW(&c)) return false;
    r.colour = c.rgbResult;
    return true;
}

std::string folderDialog(const DialogRecord& r, std::uintptr_t owner) {
    HRESULT com = CoInitialize(nullptr);
    std::wstring title = wideText(r.title);
    BROWSEINFOW b{};
    b.hwndOwner = hwndOf(owner);
    b.lpszTitle = title.c_str();
    b.ulFlags = 0;
    std::string path;
    PIDLIST_ABSOLUTE list = SHBrowseForFolderW(&b);
    if (list) {
        wchar_t buffer[MAX_PATH + 1] = L"";
        if (SHGetPathFromIDListW(list, buffer)) path = narrowText(buffer);
        CoTaskMemFree(list);
    }
    if (SUCCEEDED(com)) CoUninitialize();
    return path;
}

bool createCalendar(CalendarRecord& r) {
    HINSTANCE inst = GetModuleHandleW(nullptr);
    install();
    // "Выберите дату:"
    HWND popup = CreateWindowExW(WS_EX_TOOLWINDOW, kCalendarClass,
                                 L"\x0412\x044B\x0431\x0435\x0440\x0438\x0442\x0435 \x0434\x0430\x0442\x0443:",
                                 WS_OVERLAPPEDWINDOW, 0, 0, 200, 180, nullptr, nullptr, inst, nullptr);
    if (!popup) return false;
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_DATE_CLASSES};
    InitCommonControlsEx(&icc);
    HWND calendar = CreateWindowExW(0, MONTHCAL_CLASSW, L"", WS_CHILD | WS_GROUP | MCS_NOTODAYCIRCLE, 0, 0, 100, 100,
                                    popup, nullptr, inst, nullptr);
    if (!calendar) {
        DestroyWindow(popup);
        return false;
    }
    r.calendar = handleOf(calendar);
    attachWindow(r, handleOf(popup));
    ShowWindow(popup, SW_HIDE);
    return true;
}

// Where the calendar control goes in its pop-up, and the pop-up's size.
struct CalendarPlace {
    RECT control;       // in the pop-up's client area
    int width, height;  // the pop-up's outer size
};

// The control stands at (0, 0) in its own minimum size, and the pop-up has
// the record's size or more, enough to hold it: placed at (-10, -25) with
// 210 x 200 the control loses the month's title and arrows, the last column
// of days and the "today" line. A control that cannot tell its minimum size
// keeps that old place.
CalendarPlace calendarPlace(const CalendarRecord& r, HWND calendar) {
    CalendarPlace p{{-10, -25, 200, 175}, r.width, r.height};
    RECT least{};
    if (!SendMessageW(calendar, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&least))) return p;
    int w = least.right - least.left, h = least.bottom - least.top;
    if (w <= 0 || h <= 0) return p;
    RECT outer{0, 0, w, h};
    AdjustWindowRectEx(&outer, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_TOOLWINDOW);
    p.control = RECT{0, 0, w, h};
    p.width = std::max<int>(r.width, outer.right - outer.left);
    p.height = std::max<int>(r.height, outer.bottom - outer.top);
    return p;
}

void showCalendar(CalendarRecord& r) {
    if (!r.window) return;
    HWND popup = hwndOf(r.window), calendar = hwndOf(r.calendar);
    auto place = [&] {
        CalendarPlace p = calendarPlace(r, calendar);
        MoveWindow(popup, r.left, r.top, p.width, p.height, TRUE);
        MoveWindow(calendar, p.control.left, p.control.top, p.control.right - p.control.left,
                   p.control.bottom - p.control.top, TRUE);
    };
    place();
    ShowWindow(popup, SW_SHOW);
    ShowWindow(calendar, SW_SHOW);
    place();
}

void hideCalendar(CalendarRecord& r) {
    if (r.window) ShowWindow(hwndOf(r.window), SW_HIDE);
}

void selectDate(CalendarRecord& r, const PickedDate& d) {
    if (!r.calendar) return;
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(d.year);
    st.wMonth = static_cast<WORD>(d.month);
    st.wDay = static_cast<WORD>(d.day);
    SendMessageW(hwndOf(r.calendar), MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&st));
}

void destroyCalendar(CalendarRecord& r) {
    if (r.window) DestroyWindow(hwndOf(r.window));  // the calendar inside goes with it
    r.window = 0;
    r.calendar = 0;
}

void screenOrigin(std::uintptr_t w, int& left, int& top) {
    RECT rc{};
    if (w && GetWindowRect(hwndOf(w), &rc)) {
        left = rc.left;
        top = rc.top;
    } else {
        left = 0;
        top = 0;
    }
}

}  // namespace tivar::dlg
