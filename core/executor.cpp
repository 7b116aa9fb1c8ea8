// The executor and the CallStack (see executor.h).
#include "core/executor.h"

#include <cmath>
#include <new>
#include <string>

#include "core/arrays.h"
#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/handler_api.h"
#include "core/limits.h"
#include "core/loader.h"
#include "core/locations.h"
#include "core/module_table.h"
#include "core/numbers.h"
#include "core/string_pool.h"
#include "core/symbols.h"
#include "core/translator.h"
#include "core/variables.h"
#include "core/vocabulary.h"
#include "platform/platform.h"

namespace tivar {

ExecutorState executor;
std::int64_t stepBudget = -1;

namespace {

void pushFrame(const Frame& f) {
    auto& cs = executor.callStack;
    if (cs.capacity() < cs.size() + 256) cs.reserve(cs.capacity() < 128 ? 128 * 2 : cs.capacity() * 2);
    cs.push_back(f);
}

// Replaces the handler's arguments by its result.
void pushResult(int code) {
    int at = valueStack.top - currentArgCount + 1;
    if (at < 1) at = 1;
    StackSlot& s = valueStack[at];
    switch (code) {
    case rc::kInstanceNumber:
    case rc::kNumber:
        s.setNumber(numericResult, static_cast<std::uint8_t>(code));
        break;
    case rc::kText:
        s.takeText(textResult);
        if (executor.textWatchers) executor.lastTextResult.assign(s.text());
        break;
    case rc::kTextKeepingNumber: {
        double keep = s.number();
        s.takeText(textResult, kLabel);
        s.overrideNumber(keep);
        if (executor.textWatchers) executor.lastTextResult.assign(s.text());
        break;
    }
    default:
        s.setNumber(0, kNumber);
        reportText(cp("Неопределенный тип!"));
        break;
    }
    valueStack.top = at;
    valueStack.ensureRoom();
}

// An operation that failed after a report leaves in place of its arguments
// one slot that stands for the failure: later operations of the Sentence
// then work on the right slots, and assigning to it changes nothing.
void replaceByFailure() {
    if (currentArgCount <= 0) return;
    int at = valueStack.top - currentArgCount + 1;
    if (at < 1) at = 1;
    valueStack[at].setNumber(0, kNumber, kFailedValue);
    valueStack.top = at;
}

// The commonest operations on numbers, done in place on the slots below
// `top` with exactly the handlers' results; false when the operation needs
// its general handler (texts, arrays, reports, a pool that wants attention).
inline bool fastOperation(int op, StackSlot* slots, int& top, std::int32_t& p) {
    auto at = [&](int fromTop) { return truncToInt32(slots[top - fromTop].number()); };
    // Gives a binary operation's result in place of its two operands.
    auto result = [&](double r) {
        slots[top - 1].setNumber(r, kNumber);
        --top;
        return true;
    };
    switch (op) {
    case Op::EndSentence:
        ++sentenceEnds;
        if (!executor.callStack.empty()) {
            top = executor.callStack.back().base;
            return true;
        }
        top = 0;
        return !stringPool.needsAttention();
    case Op::ArrayElement: {  // the array Variable and the index
        if (top < 2) return false;
        const StackSlot& a = slots[top - 1];
        if (a.varRef <= 0) return false;
        const Variable& array = variableTable[a.varRef];
        if (array.kind != kArray) return false;
        std::int32_t k = truncToInt32(slots[top].number());
        std::int32_t d = truncToInt32(array.value);
        if (k == 0 || d < 1 || static_cast<std::size_t>(d) >= arrayTable.size()) return false;
        const ArrayDescriptor& desc = arrayTable[static_cast<std::size_t>(d)];
        if (static_cast<std::uint32_t>(k) > desc.count) return false;
        int element = elementVariable(desc, static_cast<std::uint32_t>(k));
        const Variable& e = variableTable[element];
        if (e.kind == kText) return false;
        --top;
        slots[top].setNumber(e.value, e.kind, element);
        return true;
    }
    case Op::If:  // condition, end label, else label
        if (top < 3) return false;
        if (at(2) == 0) {
            double elseAt = slots[top].number();
            p = elseAt != 0 ? jumpTarget(elseAt, 2) : jumpTarget(slots[top - 1].number(), 0);
        }
        return true;
    case Op::Else:  // end label
        if (top < 1) return false;
        p = jumpTarget(slots[top].number(), 0);
        return true;
    case Op::While:  // condition, loop-back label, exit label
        if (top < 3) return false;
        if (at(2) == 0) p = jumpTarget(slots[top].number(), 2);
        top = executor.callStack.empty() ? 0 : executor.callStack.back().base;
        return true;
    case Op::EndWhile:  // loop-back label
        if (top < 1) return false;
        p = jumpTarget(slots[top].number(), -1);
        return true;
    case Op::Assign: {  // of a number
        if (top < 2) return false;
        const StackSlot& a = slots[top - 1];
        const StackSlot& b = slots[top];
        if (a.varRef <= 0 || b.kind == kText || b.kind == kArray || b.varRef == kFailedValue) return false;
        if (b.varRef > 0 && variableTable[b.varRef].kind == kArray) return false;
        Variable& target = variableTable[a.varRef];
        target.value = b.number();
        target.kind = b.kind;
        executor.runtimeScope = target.scope;
        return result(1);
    }
    case Op::Product:
        return top >= 2 && result(slots[top - 1].number() * slots[top].number());
    case Op::Sum:
        return top >= 2 && result(slots[top - 1].number() + slots[top].number());
    case Op::Difference:
        return top >= 2 && result(slots[top - 1].number() - slots[top].number());
    case Op::Less: case Op::LessEqual: case Op::Greater: case Op::GreaterEqual: {
        if (top < 2 || slots[top - 1].kind == kText) return false;
        double x = slots[top - 1].number(), y = slots[top].number();
        return result((op == Op::Less ? x < y : op == Op::LessEqual ? x <= y : op == Op::Greater ? x > y : x >= y) ? 1 : 0);
    }
    case Op::Equal: case Op::NotEqual: {
        if (top < 2 || slots[top - 1].kind == kText || slots[top].kind == kText) return false;
        double x = slots[top - 1].number(), y = slots[top].number();
        if (!(std::fabs(x) < 2147483648.0 && std::fabs(y) < 2147483648.0 && x == std::trunc(x) && y == std::trunc(y)))
            return false;
        return result((x == y) == (op == Op::Equal) ? 1 : 0);
    }
    default:
        return false;
    }
}

// Runs operation op; returns the handler's code (rc::kNone when it did not run).
int runOperation(int op) {
    currentArgCount = symbolTable[op].formalCount;
    unsigned reportsBefore = reportCount;
    // "No" in an error box ends the program after the operation that
    // reported, whichever report it was.
    auto endsRun = [&] { return reportCount != reportsBefore && platform::quitPosted(); };
    if (currentArgCount > 0 && valueStack.top < currentArgCount) {
        // Too few values: reported, and the handler is not run on slots
        // that do not exist.
        reportTextWithDetail(
            cp("Количество формальных параметров не соответствует количеству фактических. Действие "),
            symbolTable[op].name);
        replaceByFailure();
        return endsRun() ? rc::kStop : rc::kNone;
    }
    OperationHandler h = operationTable[op];
    if (!h) {
        reportTextWithDetail(cp("Недопустимая функция! "), symbolTable[op].name);
        return endsRun() ? rc::kStop : rc::kNone;
    }
    int code = h();
    if (code != rc::kNone && code != rc::kStop) pushResult(code);
    else if (code == rc::kNone && reportCount != reportsBefore) replaceByFailure();
    if (endsRun()) return rc::kStop;
    return code;
}

int run();

// A call that is not entered: its arguments give way to the result 0.
void giveZeroFor(int formal) {
    int at = valueStack.top - formal + 1;
    valueStack.top = at < 1 ? 1 : at;
    valueStack.ensureRoom();
    valueStack[valueStack.top].setNumber(0, kNumber);
}

}  // namespace

std::int32_t jumpTarget(double label, int offset) {
    constexpr std::int32_t kPastTheCode = INT32_MAX - 1;  // the step after it still fits
    if (!(label >= 0 && label <= static_cast<double>(codeValues.count))) return kPastTheCode;
    return static_cast<std::int32_t>(label) + offset;
}

bool resetExecutor() {
    executor = ExecutorState{};
    executor.callStack.reserve(128);
    return valueStack.reset(32);
}

int findStartAction() {
    const std::string& begin = word(vs::kBegin);
    if (begin.empty()) return 0;
    for (std::uint32_t i = kFirstUserAction; i <= symbolTable.count; ++i)
        if (equalsNoCase(symbolTable[i].name, begin)) return static_cast<int>(i);
    return 0;
}

int execute() {
    if (executor.startFlag && codeCount() >= 1 && codeFlags[1] == 1 && codeValues[1] == Op::Mark) {
        int start = findStartAction();
        if (!start) return reportError(34);
        executor.startFlag = false;
        if (isRejectedAction(start)) return 1;  // reported when translated
        executor.position = symbolTable[start].codePosition + 1;
    }
    ++executor.runDepth;
    int result = 1;
    try {
        result = run();
    } catch (const std::bad_alloc&) {
        // A table or a stack that cannot grow any more ends the run with a
        // report, never the process.
        reportError(5);
        executor.position = kEndRun;
        result = -1;
    }
    --executor.runDepth;
    return result;
}

namespace {

int run() {
    int result = 1;
    // The CodeStream and the VariableTable live in the arena: their records
    // never move, only their counts grow. The position and the stack top are
    // kept here and handed over whenever something else may use them.
    const std::int32_t* values = codeValues.base;
    const std::uint8_t* flags = codeFlags.base;
    const Variable* variables = variableTable.base;
    std::int32_t p = executor.position;
    std::uint32_t cells = codeValues.count;
    StackSlot* slots = valueStack.data();
    int top = valueStack.top, room = valueStack.room();
    auto handOver = [&] {
        executor.position = p;
        valueStack.top = top;
    };
    auto takeBack = [&] {
        p = executor.position;
        top = valueStack.top;
        slots = valueStack.data();
        room = valueStack.room();
        cells = codeValues.count;
    };
    while (p > 0) {
        if (stepBudget >= 0) {
            if (stepBudget == 0) {
                platform::postQuit(0);
                break;
            }
            --stepBudget;
        }
        if (static_cast<std::uint32_t>(p) > cells) {
            handOver();
            reportError(10);
            result = -1;
            break;
        }
        std::int32_t value = values[p];
        if (flags[p] == 0) {
            const Variable& var = variables[value];
            if (var.kind != kText && top + 10 < room) {
                slots[++top].setNumber(var.value, var.kind, value);
            } else {
                handOver();
                pushVariable(value);
                takeBack();
            }
        } else if (value >= kBuiltinCount) {
            handOver();
            unsigned reportsBefore = reportCount;
            callUserAction(value);
            takeBack();
            if (reportCount != reportsBefore && platform::quitPosted()) break;
        } else if (value < 0 || !fastOperation(value, slots, top, p)) {
            handOver();
            int code = value >= 0 ? runOperation(value) : rc::kNone;
            takeBack();
            if (code == rc::kStop) break;  // the run ends where the handler left it
        }
        ++p;
    }
    handOver();
    return result;
}

}  // namespace

void callUserAction(int index) {
    SymbolEntry& e = symbolTable[index];
    Frame f{executor.position, 0, e.resultVariable, false, static_cast<std::uint16_t>(executor.runtimeScope)};
    executor.runtimeScope = e.scope;
    translator.currentAction = index;
    // While a module file's action runs, the current file is that module file.
    if (int file = moduleFileOf(e.scope)) programPath = moduleFiles[static_cast<std::size_t>(file)].path;
    translator.translationScope = executor.runtimeScope;
    int formal = e.formalCount < 0 ? 0 : e.formalCount;
    if (isRejectedAction(index)) {
        // Rejected when translated, and reported then: not entered; its
        // arguments give way to the result 0. Its calls cannot have passed
        // them all (a header that long does not fit a Sentence), so it takes
        // no more than the values of this Sentence after its first one.
        executor.runtimeScope = f.savedScope;
        translator.translationScope = f.savedScope;
        int sentenceBase = executor.callStack.empty() ? 0 : executor.callStack.back().base;
        int given = valueStack.top - sentenceBase - 1;
        giveZeroFor(formal < given ? formal : given < 0 ? 0 : given);
        return;
    }
    if (valueStack.top < formal) {
        // The action is not entered, and leaves no frame behind.
        executor.runtimeScope = f.savedScope;
        translator.translationScope = f.savedScope;
        reportTextWithDetail(cp("Не указаны параметры в пользовательском действии "), e.name);
        return;
    }
    if (executor.callStack.size() >= static_cast<std::size_t>(kCallDepthLimit)) {
        // Too deep (endless recursion): reported like the other limits; the
        // action is not entered and gives 0.
        executor.runtimeScope = f.savedScope;
        translator.translationScope = f.savedScope;
        reportTextWithDetail(cp("Слишком глубокая вложенность вызовов действий (не более ") +
                                 std::to_string(kCallDepthLimit) + cp("): "),
                             e.name);
        giveZeroFor(formal);
        return;
    }
    f.base = valueStack.top - formal;
    pushFrame(f);
    for (int i = formal - 1; i >= 0; --i) {
        std::uint32_t entry = static_cast<std::uint32_t>(e.paramStart + i);
        if (e.paramStart > 0 && entry < parameterList.size() && parameterList[entry] > 0)
            bindParameter(parameterList[entry], valueStack[f.base + 1 + i]);
    }
    valueStack.top = f.base + 1;
    valueStack.ensureRoom();
    executor.position = e.codePosition;
}

int returnFromAction() {
    if (executor.callStack.empty()) {
        executor.position = kEndRun;
        return rc::kNone;
    }
    Frame f = executor.callStack.back();
    executor.position = f.returnPosition;
    valueStack.top = f.base + 1;
    valueStack.ensureRoom();
    StackSlot& slot = valueStack[valueStack.top];
    if (f.resultVariable > 0) loadResult(slot, f.resultVariable);
    else slot.setNumber(0, kNumber);
    executor.runtimeScope = f.savedScope;
    executor.callStack.pop_back();
    return f.stop ? rc::kStop : rc::kNone;
}

int endOfSentence() {
    ++sentenceEnds;
    if (!executor.callStack.empty()) {
        valueStack.top = executor.callStack.back().base;
        return rc::kNone;
    }
    valueStack.top = 0;
    if (stringPool.compactionRequested()) stringPool.compact();
    if (executor.runDepth <= 1) stringPool.releaseRetired();
    return rc::kNone;
}

}  // namespace tivar
