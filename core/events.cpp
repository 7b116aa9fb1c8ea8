// Event routing (see events.h).
#include "core/events.h"

#include <vector>

#include "core/arrays.h"
#include "codepage/cp1251.h"
#include "core/executor.h"
#include "core/out_of_memory.h"
#include "core/module_table.h"
#include "core/numbers.h"
#include "core/string_pool.h"
#include "core/symbols.h"
#include "core/translator.h"
#include "core/variables.h"
#include "core/vocabulary.h"
#include "platform/platform.h"

namespace tivar {

bool eventGuard = false;
std::uintptr_t lastHoveredWindow = 0;
int (*closeInstanceWindow)(int instance) = nullptr;
int (*keyShiftState)() = nullptr;
bool (*cellEditorKey)(std::uintptr_t window, std::uintptr_t key) = nullptr;

namespace {

// Element number (from 1) of Variable v in the array owned by Variable owner.
int elementNumber(int owner, int v) {
    int d = findArrayOf(owner);
    if (d <= 0) return 0;
    const ArrayDescriptor& a = arrayTable[static_cast<std::size_t>(d)];
    for (std::uint32_t k = 1; k <= a.count; ++k)
        if (elementVariable(a, k) == v) return static_cast<int>(k);
    return v - static_cast<int>(a.base) + 1;
}

// The name under which instance m raises its events.
std::string eventName(const ModuleInstance& m) {
    int named = m.arrayNumber > 0 ? m.arrayNumber : m.variable;
    return named > 0 ? std::string(variableTable[named].name) : std::string();
}

// The number a parameter holds (a text's decimal reading).
double parameterNumber(int v) {
    const Variable& var = variableTable[v];
    if (var.kind != kText) return var.value;
    std::int32_t entry = truncToInt32(var.value);
    if (entry <= 0 || static_cast<std::uint32_t>(entry) > stringPool.count()) return 0;
    return parseNumber(stringPool.text(static_cast<std::uint32_t>(entry)));
}

// The types the loop raises no window click for: buttons, pictures, toolbars,
// popup menus, and sheets, which raise their own click, double click and mouse
// move from their window procedure, after their current cell has moved.
bool isTypeWithoutWindowClick(int type) {
    return type == mt::kButton || type == mt::kPicture || type == mt::kSheet || type == mt::kToolbar ||
           type == mt::kMenu;
}

bool isSheetWindow(std::uintptr_t window) {
    for (std::uint32_t i = 1; i <= moduleTable.count; ++i)
        if (moduleTable[i].window == window && window != 0) return moduleTable[i].type == mt::kSheet;
    return false;
}

}  // namespace

void resetEvents() {
    eventGuard = false;
    lastHoveredWindow = 0;
}

int eventParameter(int action, int i) {
    if (action < kFirstUserAction || static_cast<std::uint32_t>(action) > symbolTable.count) return 0;
    const SymbolEntry& e = symbolTable[action];
    if (i < 1 || i > e.formalCount || e.paramStart <= 0) return 0;
    std::size_t entry = static_cast<std::size_t>(e.paramStart) + static_cast<std::size_t>(i) - 1;
    if (entry >= parameterList.size() || parameterList[entry] <= 0) return 0;
    return parameterList[entry];
}

void setEventParameter(int action, int i, double value, bool asNumber) {
    int v = eventParameter(action, i);
    if (!v) return;
    Variable& var = variableTable[v];
    var.value = value;
    // A value is only a number: a parameter that held a text (a pool entry),
    // a label or an array must not go on reading it as one.
    if (asNumber || var.kind > kNumber) var.kind = kNumber;
}

void bindEventParameters(int action, int code, std::uintptr_t wParam, std::intptr_t lParam, int k) {
    double flags = static_cast<double>(static_cast<std::uint32_t>(wParam));
    std::uint32_t low = static_cast<std::uint32_t>(lParam) & 0xFFFF;
    std::uint32_t high = (static_cast<std::uint32_t>(lParam) >> 16) & 0xFFFF;
    double x = low, y = high;
    std::vector<double> values;
    bool asNumber = false;
    auto element = [&] {
        if (k) values.push_back(k);
    };
    switch (code) {
    case event::kControlClick:
        asNumber = true;
        element();
        values.push_back(static_cast<double>(static_cast<std::uint32_t>(wParam) & 0xFFFF));
        break;
    case event::kWindowClick:
    case event::kMouseOver:
    case event::kMouseOut: element(); break;
    case event::kMouseMove:
        element();
        values.insert(values.end(), {flags, flags, x, y});
        break;
    case event::kLeftDown:
    case event::kLeftUp:
        element();
        values.insert(values.end(), {1, flags, x, y});
        break;
    case event::kRightDown: values.insert(values.end(), {2, flags, x, y}); break;
    case event::kRightUp:
        element();
        values.insert(values.end(), {2, flags, x, y});
        break;
    case event::kMiddleDown: values.insert(values.end(), {4, flags, x, y}); break;
    case event::kMiddleUp:
        element();
        values.insert(values.end(), {4, flags, x, y});
        break;
    case event::kKeyDown:
        if (k)
            values.insert(values.end(), {static_cast<double>(k), flags, x});
        else
            values.insert(values.end(), {flags, static_cast<double>(keyShiftState ? keyShiftState() : 0)});
        break;
    case event::kKeyUp:
        values.insert(values.end(), {flags, static_cast<double>(static_cast<std::int32_t>(lParam))});
        break;
    case event::kCharacter: values.push_back(static_cast<std::int8_t>(static_cast<std::uint8_t>(wParam & 0xFF))); break;
    default: break;
    }
    for (std::size_t i = 0; i < values.size(); ++i)
        setEventParameter(action, static_cast<int>(i) + 1, values[i], asNumber);
}

void runEventAction(int action, int scope) {
    if (isRejectedAction(action)) return;  // reported when translated
    const std::int32_t savedPosition = executor.position;
    const int savedTop = valueStack.top;
    const int savedScope = executor.runtimeScope;
    const std::size_t depth = executor.callStack.size();
    if (executor.runDepth > 0) {
        // A run is suspended inside an operation (a member, a box): the
        // action returns through a stop frame, so that the frames and the
        // slots of that run stay as they are.
        executor.callStack.push_back(Frame{savedPosition, savedTop, 0, true, static_cast<std::uint16_t>(savedScope)});
    } else {
        // From the main loop: the action's return at depth 0 ends the run.
        executor.callStack.clear();
        valueStack.top = 0;
    }
    executor.position = symbolTable[action].codePosition + 1;
    executor.runtimeScope = scope;
    // Events come through window procedures: nothing may leave by an exception.
    executeOrReportMemory();
    executor.callStack.dropFrom(depth);
    executor.position = savedPosition;
    valueStack.top = savedTop;
    executor.runtimeScope = savedScope;
    // "Конец" or a "No" inside the event ends the run it interrupted as well.
    if (platform::quitPosted()) executor.position = kEndRun;
}

int raiseEvent(std::uintptr_t window, const std::string& suffixText, std::uintptr_t wParam, std::intptr_t lParam,
               int code) {
    static const std::string russianClick = cp("_Щелк");
    if (equalsNoCase(suffixText, russianClick)) eventGuard = false;
    if (eventGuard) return 0;
    if (window == 0) return 1;
    for (std::uint32_t i = 1; i <= moduleTable.count; ++i) {
        const ModuleInstance& m = moduleTable[i];
        // A main menu holds its window's handle only to be found by its
        // commands: the window's own events are not its.
        if (m.window != window || m.variable <= 0 || m.type == mt::kMainMenu) continue;
        int scope = variableTable[m.variable].scope;
        int action = findUserAction(eventName(m) + suffixText, scope);
        if (!action) continue;
        int k = m.arrayNumber > 0 ? elementNumber(m.arrayNumber, m.variable) : 0;
        bindEventParameters(action, code, wParam, lParam, k);
        eventGuard = true;
        runEventAction(action, scope);
        eventGuard = false;
        if (code != event::kClose) return 0;
        int allow = eventParameter(action, 1);
        if (allow && parameterNumber(allow) == 0) return 0;
        if (closeInstanceWindow) closeInstanceWindow(static_cast<int>(i));
        return 1;
    }
    return 1;
}

int raiseEvent(std::uintptr_t window, int suffixWord, std::uintptr_t wParam, std::intptr_t lParam, int code) {
    return raiseEvent(window, word(suffixWord), wParam, lParam, code);
}

namespace {

// Runs the click action of instance i with `command` as its first
// parameter; false when it has none.
bool raiseInstanceCommand(std::uint32_t i, int command) {
    const ModuleInstance& m = moduleTable[i];
    int scope = variableTable[m.variable].scope;
    int action = findUserAction(eventName(m) + word(suffix::kClick), scope);
    if (!action) return false;
    setEventParameter(action, 1, command);
    runEventAction(action, scope);
    return true;
}

}  // namespace

void raiseMenuCommand(int command, std::uintptr_t window) {
    if (window == 0) return;
    for (std::uint32_t i = 1; i <= moduleTable.count; ++i) {
        const ModuleInstance& m = moduleTable[i];
        if (m.inUse && m.variable > 0 && m.type == mt::kMainMenu && m.window == window &&
            raiseInstanceCommand(i, command))
            return;
    }
}

void raisePopupCommand(int instance, int command) {
    if (instance < 1 || static_cast<std::uint32_t>(instance) > moduleTable.count) return;
    const ModuleInstance& m = moduleTable[static_cast<std::uint32_t>(instance)];
    if (m.inUse && m.variable > 0 && m.type == mt::kMenu)
        raiseInstanceCommand(static_cast<std::uint32_t>(instance), command);
}

bool routeLoopMessage(std::uintptr_t window, unsigned msg, std::uintptr_t wParam, std::intptr_t lParam) {
    switch (msg) {
    case message::kKeyDown:
        if (cellEditorKey && cellEditorKey(window, wParam)) return false;
        raiseEvent(window, suffix::kKeyDown, wParam, lParam, event::kKeyDown);
        break;
    case message::kLeftDown:
        raiseEvent(window, suffix::kMouseDown, wParam, lParam, event::kLeftDown);
        for (std::uint32_t i = 1; i <= moduleTable.count; ++i) {
            if (moduleTable[i].window != window || window == 0) continue;
            if (isTypeWithoutWindowClick(moduleTable[i].type)) continue;
            raiseEvent(window, suffix::kClick, wParam, lParam, event::kWindowClick);
            break;
        }
        break;
    case message::kLeftUp: raiseEvent(window, suffix::kMouseUp, wParam, lParam, event::kLeftUp); break;
    case message::kLeftDouble:
        if (!isSheetWindow(window)) raiseEvent(window, suffix::kDoubleClick, wParam, lParam, event::kLeftDouble);
        break;
    case message::kRightDown: raiseEvent(window, suffix::kMouseDown, wParam, lParam, event::kRightDown); break;
    case message::kRightUp: raiseEvent(window, suffix::kMouseUp, wParam, lParam, event::kRightUp); break;
    case message::kMouseMove:
        // A sheet raises its own, after a drag over it has been handled.
        if (!isSheetWindow(window)) raiseEvent(window, suffix::kMouseMove, wParam, lParam, event::kMouseMove);
        if (window != lastHoveredWindow && window != 0) {
            std::uintptr_t left = lastHoveredWindow;
            raiseEvent(window, suffix::kMouseOver, wParam, lParam, event::kMouseOver);
            raiseEvent(left, suffix::kMouseOut, wParam, lParam, event::kMouseOut);
        }
        lastHoveredWindow = window;
        break;
    default: break;
    }
    return true;
}

}  // namespace tivar
