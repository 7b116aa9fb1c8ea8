// Event routing: the program's event actions («Окно1_ПриЗакрытии»,
// «Кнопка1_Щелк») run when their window's messages arrive. The main loop and
// the window procedures hand each message over as plain numbers (window
// handle, message parameters), so that the routing itself is portable.
#pragma once
#include <cstdint>
#include <string>

#include "resources/word_ids.h"

namespace tivar {

// VocabularyStrings of the event suffixes.
namespace suffix {
constexpr int kClick = wd::kEventClick, kDoubleClick = wd::kEventDoubleClick, kLostFocus = wd::kEventLostFocus,
              kGotFocus = wd::kEventGotFocus, kKeyDown = wd::kEventKeyDown, kKeyPress = wd::kEventKlavishaNazhata,
              kKeyUp = wd::kEventKeyUp, kMouseUp = wd::kEventMouseUp, kMouseDown = wd::kEventMouseDown,
              kMouseMove = wd::kEventMouseMove, kResize = wd::kEventOnResize, kPaint = wd::kEventOnPaint,
              kClose = wd::kEventOnClose, kChangeCurrentElement = wd::kEventChangeCurrentElement,
              kMouseOver = wd::kEventMouseOver, kMouseOut = wd::kEventMouseOut;
}
// The text box's change suffix: one fixed word in both languages (UTF-8).
constexpr const char* kTextChangeSuffix = "_ПриИзмененииТекста";

// Event codes: how the action's parameters are filled.
namespace event {
constexpr int kControlClick = 0, kSelectionChange = 1, kGotFocus = 6, kLostFocus = 7, kPaint = 15, kClose = 16,
              kKeyDown = 256, kKeyUp = 257, kCharacter = 258, kMouseMove = 512, kLeftDown = 513, kLeftUp = 514,
              kLeftDouble = 515, kRightDown = 516, kRightUp = 517, kMiddleDown = 519, kMiddleUp = 520, kResize = 532,
              kMouseOver = 673, kMouseOut = 675, kWindowClick = 999, kTreeSelection = -402;
}

// The message numbers the main loop looks at.
namespace message {
constexpr unsigned kKeyDown = 0x100, kKeyUp = 0x101, kChar = 0x102, kMouseMove = 0x200, kLeftDown = 0x201,
                   kLeftUp = 0x202, kLeftDouble = 0x203, kRightDown = 0x204, kRightUp = 0x205;
}

// Set while an event action runs: further events are dropped, except a
// click with the Russian click suffix, which clears it.
extern bool eventGuard;
// The window under the mouse at the previous mouse move.
extern std::uintptr_t lastHoveredWindow;

// Runs the event action of the instance whose window is `window`: the name
// of the instance's Variable (of its array, for an array element) followed by
// `suffixText` (CP1251). Returns 0 when the event was dropped, when an action
// ran (any code but close) or when a close was refused; 1 when no action was
// found or a close was allowed (the close cascade has then run).
int raiseEvent(std::uintptr_t window, const std::string& suffixText, std::uintptr_t wParam, std::intptr_t lParam,
               int code);
// The same with the suffix given by its VocabularyString number.
int raiseEvent(std::uintptr_t window, int suffixWord, std::uintptr_t wParam, std::intptr_t lParam, int code);

// A command chosen in the main menu of `window`: the menu's click action
// with the command's number.
void raiseMenuCommand(int command, std::uintptr_t window);
// A command chosen in the pop-up menu of instance `instance`: that menu's
// click action (and no other menu's) with the command's number.
void raisePopupCommand(int instance, int command);

// Runs user action a from its first cell in a nested run of the executor,
// in run-time scope `scope`; the execution position, the stack top and the
// scope of a run in progress are kept for it. A quit posted meanwhile ends
// the run in progress too.
void runEventAction(int action, int scope);

// The event actions' parameters: Variable of parameter i (from 1) of user
// action a, or 0 when it has none.
int eventParameter(int action, int i);
// Writes a number into parameter i of action a: only the value, unless
// `asNumber` (the kind becomes number); a parameter that held a text or an
// array becomes a number too.
void setEventParameter(int action, int i, double value, bool asNumber = false);
// Fills the parameters of action a for an event of code `code`; k is the
// element number of an instance held in an array element, 0 otherwise.
void bindEventParameters(int action, int code, std::uintptr_t wParam, std::intptr_t lParam, int k);

// The main loop's handling of a message it fetched (before it is
// dispatched); false when the message must not be dispatched.
bool routeLoopMessage(std::uintptr_t window, unsigned msg, std::uintptr_t wParam, std::intptr_t lParam);

// Set by the modules: the close cascade of the window of instance i (returns
// its result code); the shift state of the keyboard (2 Ctrl, 1 Shift, 0);
// an open spreadsheet cell editor taking a key (true: the key was used).
extern int (*closeInstanceWindow)(int instance);
extern int (*keyShiftState)();
extern bool (*cellEditorKey)(std::uintptr_t window, std::uintptr_t key);

// Forgets the guard and the hover state (a new program).
void resetEvents();

}  // namespace tivar
