// The toolbar's window operations with the common controls (tivar.exe), and
// its notifications in the "Window" procedure: tooltip texts and highlight
// images, each answered from the record of the toolbar that sent it.
#include <windows.h>
#include <commctrl.h>

#include "core/module_table.h"
#include "modules/framework.h"
#include "modules/toolbar.h"
#include "modules/win32_support.h"
#include "platform/win32/win32_handles.h"

namespace tivar::tb {

namespace {

// A hot-item change whose flags are 20 or more is the pointer leaving the
// bar (HICF_LEAVING is 32: the threshold also takes HICF_ENTERING with
// HICF_ACCELERATOR, 20, as leaving).
constexpr DWORD kLeavingFlags = 20;

// Turns the toolbar operations into messages to the common toolbar control whose handle is in the
// record; until create has succeeded they have no window to act on. In the other direction,
// notifyToolbar receives the parent's notifications, finds the record by the sender's handle
// through the module table and answers from the tooltips and image indexes that the member
// routines stored. The command number ties both directions together: it is the button's identifier
// in the control and the slot in the record's arrays.
HWND bar(const ToolbarRecord& r) { return reinterpret_cast<HWND>(r.window); }

// Without a window the answer is 0, so the button count of a bar not yet created reads as 0.
LRESULT send(const ToolbarRecord& r, UINT m, WPARAM w, LPARAM l) {
    return r.window ? SendMessageW(bar(r), m, w, l) : 0;
}

// The toolbar whose bar or tooltip window is w; nullptr when none.
ToolbarRecord* toolbarOf(HWND w) {
    // A record without a window holds 0 in these fields, so a null handle would match the first
    // such toolbar. GetParent in notifyToolbar can return null.
    if (!w) return nullptr;
    std::uintptr_t h = reinterpret_cast<std::uintptr_t>(w);
    for (std::uint32_t i = 1; i <= moduleTable.count; ++i) {
        const ModuleInstance& m = moduleTable[i];
        if (!m.inUse || m.type != mt::kToolbar) continue;
        ToolbarRecord* r = dynamic_cast<ToolbarRecord*>(recordOfInstance(static_cast<int>(i)));
        if (r && (r->window == h || r->tooltipWindow == h)) return r;
    }
    return nullptr;
}

// The silent counterpart of slotOf: notifications may carry numbers of no button, such as the -1
// given to separators, and these must not index the arrays.
bool inSlots(int c) { return c >= 0 && c <= kToolbarButtonLimit; }

bool notifyToolbar(HWND, const NMHDR& n, LRESULT& result) {
    // Which of the two codes arrives depends on whether the tooltip control works in ANSI or
    // Unicode, so both are answered.
    if (n.code == TTN_NEEDTEXTA || n.code == TTN_NEEDTEXTW) {
        ToolbarRecord* r = toolbarOf(n.hwndFrom);
        if (!r) {
            // The bar's own tooltip window: the tool's window is the bar.
            HWND owner = GetParent(n.hwndFrom);
            r = toolbarOf(owner);
        }
        if (!r) return false;
        int c = static_cast<int>(n.idFrom);
        // The notification belongs to a toolbar, so it counts as handled, but no text is supplied.
        if (!inSlots(c)) return true;
        if (n.code == TTN_NEEDTEXTA) {
            auto* t = reinterpret_cast<NMTTDISPINFOA*>(const_cast<NMHDR*>(&n));
            // The control reads the text through this pointer after the handler has returned. It
            // points into the record's own string, so it holds until that tooltip is changed.
            t->lpszText = const_cast<char*>(r->tooltips[c].c_str());
            t->hinst = nullptr;
        } else {
            // Static because the control reads the buffer after the return, when a local one would
            // be gone. All toolbars share it, and each wide request overwrites the last text.
            static wchar_t wide[kTooltipLimit + 1];
            std::wstring u = wideText(r->tooltips[c]);
            std::size_t k = 0;
            // At most 79 characters are copied, which leaves index 79 for the terminator.
            for (; k < u.size() && k < kTooltipLimit; ++k) wide[k] = u[k];
            wide[k] = 0;
            auto* t = reinterpret_cast<NMTTDISPINFOW*>(const_cast<NMHDR*>(&n));
            t->lpszText = wide;
            t->hinst = nullptr;
        }
        result = 0;
        return true;
    }
    if (n.code == static_cast<UINT>(TBN_HOTITEMCHANGE)) {
        ToolbarRecord* r = toolbarOf(n.hwndFrom);
        if (!r) return false;
        // The cast works because NMTBHOTITEM begins with the NMHDR.
        const auto& h = reinterpret_cast<const NMTBHOTITEM&>(n);
        if (h.dwFlags < kLeavingFlags) {
            int now = h.idNew, before = h.idOld;
            // Going from button 3 to button 5 gives 5 its highlight image and 3 its normal one
            // back. A highlight entry of 0 means none, and such a button is left alone.
            if (inSlots(now) && r->highlights[now]) send(*r, TB_CHANGEBITMAP, now, r->highlights[now]);
            // When both numbers are the same, restoring would undo the highlight set just above.
            if (inSlots(before) && before != now && r->highlights[before])
                send(*r, TB_CHANGEBITMAP, before, r->images[before]);
        }
        result = 0;
        return true;
    }
    return false;
}

}  // namespace

bool create(ToolbarRecord& r, const WindowRecord& parent) {
    // Registers the toolbar and tooltip classes; without it the windows below could not be
    // created.
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    HWND owner = reinterpret_cast<HWND>(parent.window);
    // WS_VISIBLE is absent, so the bar stays hidden until addButton shows it.
    HWND h = CreateWindowExW(0, TOOLBARCLASSNAMEW, L"tvToolbar", WS_CHILD | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    if (!h) return false;
    attachWindow(r, reinterpret_cast<std::uintptr_t>(h));
    if (!r.tooltipWindow) {
        HWND tip = CreateWindowExW(0, TOOLTIPS_CLASSW, L"tvPodskazka", WS_POPUP | TTS_ALWAYSTIP | TTS_BALLOON,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
        r.tooltipWindow = reinterpret_cast<std::uintptr_t>(tip);
    }
    // The control must know the size of TBBUTTON before it is given a button.
    SendMessageW(h, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // The image size has to be set before the first bitmap is added; it matches the 32 by 32
    // bitmap that addImage draws for an icon.
    SendMessageW(h, TB_SETBITMAPSIZE, 0, MAKELONG(32, 32));
    if (r.tooltipWindow) {
        TTTOOLINFOW ti{};
        ti.cbSize = sizeof ti;
        SendMessageW(reinterpret_cast<HWND>(r.tooltipWindow), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
        // Must come before the buttons, because the bar registers only buttons added later with
        // this tooltip control. Text requests then come from tooltipWindow, which toolbarOf also
        // compares.
        SendMessageW(h, TB_SETTOOLTIPS, reinterpret_cast<WPARAM>(r.tooltipWindow), 0);
    }
    return true;
}

void addButton(ToolbarRecord& r, const std::string& text, bool separator, int command) {
    if (!r.window) return;
    TBBUTTON b{};
    if (separator) {
        b.iBitmap = -1;
        b.idCommand = -1;
        b.fsStyle = TBSTYLE_SEP;
        b.iString = -1;
    } else {
        // An index of -1 means that the button has no label.
        INT_PTR label = -1;
        if (!text.empty()) {
            // Wide: right whatever the system's code page.
            std::wstring list = wideText(text);
            // TB_ADDSTRINGW takes a list of strings: the first null ends the label, the second the
            // list. The answer is the label's index in the bar's string pool, which iString
            // expects.
            list.push_back(L'\0');
            list.push_back(L'\0');
            label = SendMessageW(bar(r), TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(list.data()));
        }
        // Button n starts with image n - 1, so button 1 shows the bar's first image unless
        // changeImage gives it another.
        b.iBitmap = command - 1;
        b.idCommand = command;
        b.fsState = TBSTATE_ENABLED;
        b.fsStyle = TBSTYLE_BUTTON;
        b.iString = label;
    }
    SendMessageW(bar(r), TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&b));
    // The bar is sized anew after each addition, since a label or a new button can change the
    // space it needs.
    SendMessageW(bar(r), TB_AUTOSIZE, 0, 0);
    ShowWindow(bar(r), SW_SHOWMAXIMIZED);
}

int addImage(ToolbarRecord& r, const std::string& path, ImageKind kind) {
    if (!r.window) return -1;
    std::wstring file = wideText(path);
    HBITMAP bitmap = nullptr;
    if (kind == ImageKind::Bitmap) {
        // LR_LOADMAP3DCOLORS replaces certain greys of the file with the system's 3D colours, so
        // that they match the bar.
        bitmap = static_cast<HBITMAP>(
            LoadImageW(nullptr, file.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_LOADMAP3DCOLORS));
    } else {
        win32::ScopedIcon icon(
            static_cast<HICON>(LoadImageW(nullptr, file.c_str(), IMAGE_ICON, 32, 32, LR_LOADFROMFILE)));
        if (icon) {
            // The bar takes bitmaps: the icon is drawn on the button face.
            win32::WindowDc screen(nullptr);
            win32::ScopedMemoryDc dc(CreateCompatibleDC(screen.get()));
            // Made compatible with the screen and not with dc: a new memory DC holds a monochrome
            // bitmap, and one made from it would lose the colours.
            bitmap = CreateCompatibleBitmap(screen.get(), 32, 32);
            // Declared after dc and so destroyed before it; both are gone at the end of this
            // block, before the bitmap is handed to the bar.
            win32::Selection selected(dc.get(), bitmap);
            RECT rc{0, 0, 32, 32};
            FillRect(dc.get(), &rc, GetSysColorBrush(COLOR_BTNFACE));
            DrawIconEx(dc.get(), 0, 0, icon.get(), 32, 32, 0, nullptr, DI_NORMAL);
        }
    }
    if (!bitmap) return -1;
    // With a null instance the second field is taken as a bitmap handle, not as a resource number.
    TBADDBITMAP add{nullptr, reinterpret_cast<UINT_PTR>(bitmap)};
    LRESULT index = SendMessageW(bar(r), TB_ADDBITMAP, 1, reinterpret_cast<LPARAM>(&add));
    return static_cast<int>(index);
}

void changeImage(ToolbarRecord& r, int command, int image) { send(r, TB_CHANGEBITMAP, command, image); }
void enableButton(ToolbarRecord& r, int command, bool enable) {
    send(r, TB_ENABLEBUTTON, command, MAKELONG(enable, 0));
}
void checkButton(ToolbarRecord& r, int command, bool pressed) {
    send(r, TB_CHECKBUTTON, command, MAKELONG(pressed, 0));
}
int deleteFirstButton(ToolbarRecord& r) {
    // Deletes by position, not by command number, so separators go too.
    send(r, TB_DELETEBUTTON, 0, 0);
    return static_cast<int>(send(r, TB_BUTTONCOUNT, 0, 0));
}
int buttonCount(const ToolbarRecord& r) { return static_cast<int>(send(r, TB_BUTTONCOUNT, 0, 0)); }
Rect32 screenRect(const ToolbarRecord& r) {
    // Stays all zero without a window, so Top, Height and Width then report 0; otherwise the
    // values are screen coordinates.
    RECT rc{};
    if (r.window) GetWindowRect(bar(r), &rc);
    return {rc.left, rc.top, rc.right, rc.bottom};
}
void install() { addNotifyHandler(notifyToolbar); }

}  // namespace tivar::tb
