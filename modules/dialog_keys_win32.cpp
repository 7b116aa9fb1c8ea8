// Tab, Shift+Tab and Enter between the controls of a window (see dialog_keys_win32.h).
#include "modules/dialog_keys_win32.h"

#include <algorithm>
#include <vector>

namespace tivar {
namespace {

// The controls in the order they were made (handles of destroyed controls
// are dropped when met).
std::vector<HWND> creationOrder;

bool hasClass(HWND h, const wchar_t* name) {
    wchar_t cls[32] = L"";
    return GetClassNameW(h, cls, 32) && _wcsicmp(cls, name) == 0;
}

// The window of the window module that holds h (h itself, or the nearest
// window of the class "Window" above it); nullptr when there is none.
HWND formOf(HWND h) {
    for (; h; h = GetParent(h))
        if (hasClass(h, L"Window")) return h;
    return nullptr;
}

// The control of `form` that h is, or lies in (a combo box's edit field).
HWND controlOf(HWND form, HWND h) {
    while (h && GetParent(h) != form) h = GetParent(h);
    return h;
}

bool takesFocus(HWND h) { return IsWindowVisible(h) && IsWindowEnabled(h) && !hasClass(h, L"Static"); }

// The controls of `form` that Tab moves between, in creation order.
std::vector<HWND> tabOrder(HWND form) {
    creationOrder.erase(std::remove_if(creationOrder.begin(), creationOrder.end(), [](HWND h) { return !IsWindow(h); }),
                        creationOrder.end());
    std::vector<HWND> order;
    for (HWND h : creationOrder)
        if (GetParent(h) == form && takesFocus(h)) order.push_back(h);
    return order;
}

UINT dialogCode(const MSG& msg) {
    return static_cast<UINT>(SendMessageW(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg)));
}

bool moveFocus(HWND form, HWND current, bool backwards) {
    std::vector<HWND> order = tabOrder(form);
    if (order.empty()) return false;
    auto at = std::find(order.begin(), order.end(), current);
    std::size_t n = order.size(), i = static_cast<std::size_t>(at - order.begin());
    std::size_t next = at == order.end() ? (backwards ? n - 1 : 0) : (backwards ? (i + n - 1) % n : (i + 1) % n);
    HWND target = order[next];
    SetFocus(target);
    // A text box entered with Tab has its text selected, as in dialogs.
    if (hasClass(target, L"Edit")) SendMessageW(target, EM_SETSEL, 0, -1);
    return true;
}

bool isPushButton(HWND h, bool defaultOnly) {
    if (!hasClass(h, L"Button")) return false;
    LONG kind = GetWindowLongW(h, GWL_STYLE) & BS_TYPEMASK;
    return kind == BS_DEFPUSHBUTTON || (!defaultOnly && kind == BS_PUSHBUTTON);
}

bool pressButton(HWND form, HWND current) {
    HWND button = current && isPushButton(current, false) ? current : nullptr;
    if (!button)
        for (HWND h : tabOrder(form))
            if (isPushButton(h, true)) {
                button = h;
                break;
            }
    if (!button) return false;
    SendMessageW(button, BM_CLICK, 0, 0);
    return true;
}

}  // namespace

void noteControlCreated(HWND control) {
    creationOrder.erase(std::remove(creationOrder.begin(), creationOrder.end(), control), creationOrder.end());
    creationOrder.push_back(control);
}

bool handleDialogKeys(const MSG& msg) {
    if (msg.message != WM_KEYDOWN || (msg.wParam != VK_TAB && msg.wParam != VK_RETURN)) return false;
    // The key's event action may have moved the focus or closed the window.
    if (!IsWindow(msg.hwnd) || GetFocus() != msg.hwnd || GetKeyState(VK_CONTROL) < 0) return false;
    HWND form = formOf(msg.hwnd);
    if (!form) return false;
    UINT code = dialogCode(msg);
    if (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) return false;
    HWND current = msg.hwnd == form ? nullptr : controlOf(form, msg.hwnd);
    if (msg.wParam == VK_TAB) return !(code & DLGC_WANTTAB) && moveFocus(form, current, GetKeyState(VK_SHIFT) < 0);
    return pressButton(form, current);
}

}  // namespace tivar
