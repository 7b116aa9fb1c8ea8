// The procedure of the window class "Window" (the windows of the window
// module and, through notifications and colour messages, their controls),
// and what the window modules plug into the Win32 seam: the procedure, the
// main loop's routing, the keyboard's shift state.
#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "codepage/cp1251.h"
#include "core/events.h"
#include "core/module_table.h"
#include "modules/dialog_keys_win32.h"
#include "modules/framework.h"
#include "modules/win32_support.h"
#include "modules/window_module.h"
#include "platform/platform.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/window_hooks.h"

namespace tivar {

PreviewHandler previewHandler = nullptr;

namespace {

ColourHandler colourHandlers[mt::kLast + 1];
std::vector<NotifyHandler> notifyHandlers;

std::uintptr_t id(HWND h) { return handleOf(h); }

// A command notification with the number of WM_CHAR: the window's key-down
// event.
constexpr int kCharacterNotification = WM_CHAR;
// A command from a menu or an accelerator: no control, notification 0.
constexpr int kMenuNotification = 0;

int typeOfInstance(int i) { return i >= 1 ? moduleTable[static_cast<std::uint32_t>(i)].type : 0; }

// The window record of the window module instance of h, if any.
WindowRecord* windowRecordOf(HWND h) { return windowOfInstance(findInstanceByWindow(id(h))); }

void paintWindow(HWND h) {
    raiseEvent(id(h), suffix::kPaint, 0, 0, event::kPaint);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    WindowRecord* r = windowRecordOf(h);
    if (dc && r && r->surface) {
        HDC surface = reinterpret_cast<HDC>(r->surface);
        int right = 0, bottom = 0;
        if (r->pictureShown) {
            right = r->width;
            bottom = r->height;
        } else {
            RECT bounds;
            if (GetBoundsRect(surface, &bounds, 0) & DCB_SET) {
                right = bounds.right;
                bottom = bounds.bottom;
            }
        }
        if (right > 0 && bottom > 0) BitBlt(dc, 0, 0, right, bottom, surface, 0, 0, SRCCOPY);
    }
    EndPaint(h, &ps);
}

// A close request: the program's "_ПриЗакрытии" decides; a close let through
// runs the cascade (when the event has not run it) and destroys the window.
LRESULT closeWindow(HWND h, WPARAM w, LPARAM l) {
    if (raiseEvent(id(h), suffix::kClose, w, l, event::kClose) == 0) return 0;
    int i = findInstanceByWindow(id(h));
    if (typeOfInstance(i) == mt::kWindow) closeWindowOfInstance(i);
    if (IsWindow(h)) return DefWindowProcW(h, WM_CLOSE, w, l);
    return 0;
}

bool command(HWND h, WPARAM w, LPARAM l, LRESULT& result) {
    int notification = HIWORD(w);
    HWND control = reinterpret_cast<HWND>(l);
    if (!control && notification == kMenuNotification) {
        raiseMenuCommand(LOWORD(w), id(h));
        return false;
    }
    switch (notification) {
    case kCharacterNotification: raiseEvent(id(h), suffix::kKeyDown, w, l, event::kKeyDown); return false;
    case EN_CHANGE: {
        static const std::string textChange = cp(kTextChangeSuffix);
        raiseEvent(id(control), textChange, w, l, event::kKeyDown);
        return false;
    }
    case BN_KILLFOCUS:
        raiseEvent(id(control), suffix::kLostFocus, w, l, event::kLostFocus);
        result = 0;
        return true;
    case BN_SETFOCUS: raiseEvent(id(control), suffix::kGotFocus, w, l, event::kGotFocus); return false;
    case BN_CLICKED: {  // STN_CLICKED of labels too
        if (previewHandler && previewHandler(h, WM_COMMAND, w, l, result)) return true;
        if (typeOfInstance(findInstanceByWindow(id(control))) == mt::kLabel) return false;
        raiseEvent(id(control), suffix::kClick, w, l, event::kControlClick);
        return false;
    }
    case CBN_SELCHANGE:
        if (typeOfInstance(findInstanceByWindow(id(control))) == mt::kCombo)
            raiseEvent(id(control), suffix::kChangeCurrentElement, w, l, event::kSelectionChange);
        return false;
    default: return false;
    }
}

bool notify(HWND h, WPARAM w, LPARAM l, LRESULT& result) {
    const NMHDR* n = reinterpret_cast<const NMHDR*>(l);
    result = 0;
    if (!n) return true;
    for (NotifyHandler handler : notifyHandlers)
        if (handler(h, *n, result)) return true;
    if (n->code == TVN_SELCHANGEDW || n->code == TVN_SELCHANGEDA)
        raiseEvent(id(n->hwndFrom), suffix::kChangeCurrentElement, w, l, event::kTreeSelection);
    else if (n->code == static_cast<UINT>(NM_HOVER))
        raiseEvent(id(n->hwndFrom), suffix::kMouseMove, w, l, event::kMouseMove);
    return true;
}

// The character of WM_CHAR as its CP1251 byte, as the program's texts have it.
WPARAM characterByte(WPARAM w) {
    if (w < 0x80) return w;
    char16_t c = static_cast<char16_t>(w);
    return static_cast<unsigned char>(unicodeToCp1251(c));
}

// A right-button press raises "_МышьВниз" once, and a key "_КлавишаВниз"
// once. The main loop raises them before dispatching, the procedure when the
// message came another way (a modal loop, "Подождать"); whichever raised it
// notes the message here, and the other one, meeting it, leaves it.
struct RaisedPress {
    bool valid = false;
    HWND window = nullptr;
    UINT message = 0;
    LPARAM at = 0;
};
RaisedPress raisedPress;

bool isPress(UINT m) { return m == WM_RBUTTONDOWN || m == WM_KEYDOWN; }

void notePress(HWND h, UINT m, LPARAM l) { raisedPress = {true, h, m, l}; }

// True (and the note is dropped) when this press has been raised already.
bool pressRaised(HWND h, UINT m, LPARAM l) {
    if (!raisedPress.valid || raisedPress.window != h || raisedPress.message != m || raisedPress.at != l) return false;
    raisedPress.valid = false;
    return true;
}

// The main loop's handling of a message before it is dispatched: the
// program's events, then the keys of forms (Tab, Enter).
bool loopRouter(const MSG& msg) {
    raisedPress.valid = false;  // the previous message has been dispatched
    if (isPress(msg.message)) notePress(msg.hwnd, msg.message, msg.lParam);
    if (!routeLoopMessage(id(msg.hwnd), msg.message, msg.wParam, msg.lParam)) return false;
    return !handleDialogKeys(msg);
}

// A message taken by "Подождать" has been dispatched already: only its
// events, and a press the procedure has raised is not raised again.
void waitingRouter(const MSG& msg) {
    if (isPress(msg.message) && pressRaised(msg.hwnd, msg.message, msg.lParam)) return;
    routeLoopMessage(id(msg.hwnd), msg.message, msg.wParam, msg.lParam);
}

// The procedure's own raising of a press: only when nobody raised it before.
void raisePress(HWND h, UINT m, WPARAM w, LPARAM l, int suffixWord, int code) {
    if (pressRaised(h, m, l)) return;
    notePress(h, m, l);
    raiseEvent(id(h), suffixWord, w, l, code);
}

int shiftState() {
    if (GetKeyState(VK_CONTROL) < 0) return 2;
    return GetKeyState(VK_SHIFT) < 0 ? 1 : 0;
}

}  // namespace

void setColourHandler(int type, ColourHandler handler) {
    if (mt::isModuleType(type)) colourHandlers[type] = handler;
}

void addNotifyHandler(NotifyHandler handler) {
    for (NotifyHandler h : notifyHandlers)
        if (h == handler) return;
    notifyHandlers.push_back(handler);
}

LRESULT CALLBACK windowProcedure(HWND h, UINT m, WPARAM w, LPARAM l) {
    LRESULT result = 0;
    switch (m) {
    case WM_SIZE: raiseEvent(id(h), suffix::kResize, w, l, event::kResize); return 0;
    case WM_SETFOCUS:
        if (!modalStack.empty()) {
            HWND top = hwndOf(modalStack.back());
            if (top && top != h && IsWindow(top)) SetFocus(top);
        }
        return 1;
    case WM_PAINT:
        if (previewHandler && previewHandler(h, m, w, l, result)) return result;
        paintWindow(h);
        return 0;
    case WM_CLOSE:
        if (previewHandler && previewHandler(h, m, w, l, result)) return result;
        return closeWindow(h, w, l);
    case WM_ERASEBKGND: {
        WindowRecord* r = windowRecordOf(h);
        if (!r || r->backColor == -1) break;
        RECT rc;
        GetClientRect(h, &rc);
        win32::ScopedBrush brush(CreateSolidBrush(static_cast<COLORREF>(r->backColor)));
        FillRect(reinterpret_cast<HDC>(w), &rc, brush.get());
        return 1;
    }
    case WM_SETCURSOR:
        if (mousePointerChoice && LOWORD(l) == HTCLIENT) {
            SetCursor(LoadCursorW(nullptr, pointerCursor(mousePointerChoice)));
            return 1;
        }
        break;
    case WM_NOTIFY: notify(h, w, l, result); return result;
    case WM_KEYDOWN: raisePress(h, m, w, l, suffix::kKeyDown, event::kKeyDown); break;
    case WM_KEYUP: raiseEvent(id(h), suffix::kKeyUp, w, l, event::kKeyUp); break;
    case WM_CHAR: raiseEvent(id(h), suffix::kKeyPress, characterByte(w), l, event::kCharacter); break;
    case WM_COMMAND:
        if (command(h, w, l, result)) return result;
        break;
    case kPopupCommandMessage: raisePopupCommand(static_cast<int>(l), static_cast<int>(w)); return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX: {
        int i = findInstanceByWindow(id(reinterpret_cast<HWND>(l)));
        int type = typeOfInstance(i);
        if (type && colourHandlers[type]) {
            if (HBRUSH brush = colourHandlers[type](i, reinterpret_cast<HWND>(l), reinterpret_cast<HDC>(w), m))
                return reinterpret_cast<LRESULT>(brush);
        }
        break;
    }
    case WM_RBUTTONDOWN:
        raisePress(h, m, w, l, suffix::kMouseDown, event::kRightDown);
        raiseEvent(id(h), suffix::kClick, w, l, event::kRightDown);
        break;
    case WM_RBUTTONUP: raiseEvent(id(h), suffix::kMouseUp, w, l, event::kRightUp); break;
    case WM_MBUTTONDOWN:
        raiseEvent(id(h), suffix::kMouseDown, w, l, event::kMiddleDown);
        raiseEvent(id(h), suffix::kClick, w, l, event::kMiddleDown);
        break;
    case WM_MBUTTONUP: raiseEvent(id(h), suffix::kMouseUp, w, l, event::kMiddleUp); break;
    default: break;
    }
    return DefWindowProcW(h, m, w, l);
}

namespace wo {

void install() {
    platform::windowClassProcedure = windowProcedure;
    platform::loopMessageRouter = loopRouter;
    platform::routeWaitingMessage = [](const void* msg) { waitingRouter(*static_cast<const MSG*>(msg)); };
    keyShiftState = shiftState;
}

}  // namespace wo
}  // namespace tivar
