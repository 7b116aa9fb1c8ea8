// The executor and the CallStack (see executor.h).
#include "core/executor.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>

#include "core/arrays.h"
#include "core/compiled_code.h"
#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/executor_internal.h"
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

using namespace executor_detail;

ExecutorState executor;
std::int64_t stepBudget = -1;

namespace {
ExecutorForm formFromEnvironment() {
    const char* form = std::getenv("TIVAR_EXECUTOR");
    return form && std::string(form) == "reference" ? ExecutorForm::Reference : ExecutorForm::Compiled;
}
}  // namespace
ExecutorForm executorForm = formFromEnvironment();

namespace {

// Replaces the handler's arguments by its result.
void pushResult(int code) {
    int at = valueStack.top - currentArgCount + 1;
    // A handler that says it took more values than the stack holds is a
    // fault of the handler: the debug build stops there; elsewhere the
    // result takes the lowest slot.
    assert(at >= 1 && "a handler's argument count reaches below the stack");
    if (at < 1) at = 1;
    StackSlot& s = valueStack[at];
    switch (code) {
    case rc::kInstanceNumber:
    case rc::kNumber: s.setNumber(numericResult, static_cast<std::uint8_t>(code)); break;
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

}  // namespace

// Runs operation op; returns the handler's code (rc::kNone when it did not run).
int executor_detail::runOperation(int op) {
    currentArgCount = symbolTable[op].formalCount;
    unsigned reportsBefore = reportCount;
    // "No" in an error box ends the program after the operation that
    // reported, whichever report it was.
    auto endsRun = [&] { return reportCount != reportsBefore && platform::quitPosted(); };
    if (currentArgCount > 0 && valueStack.top < currentArgCount) {
        // Too few values: reported, and the handler is not run on slots
        // that do not exist.
        reportTextWithDetail(cp("Количество формальных параметров не соответствует количеству фактических. Действие "),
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
    if (code != rc::kNone && code != rc::kStop)
        pushResult(code);
    else if (code == rc::kNone && reportCount != reportsBefore)
        replaceByFailure();
    if (endsRun()) return rc::kStop;
    return code;
}

namespace {

int run();

// A call that is not entered: its arguments give way to the result 0.
void giveZeroFor(int formal) {
    int at = valueStack.top - formal + 1;
    valueStack.top = at < 1 ? 1 : at;
    valueStack.ensureRoom();
    valueStack[valueStack.top].setNumber(0, kNumber);
}

}  // namespace

void CallStack::grow() {
    const std::uint32_t room = room_ < 128 ? 512 : room_ * 2;
    std::unique_ptr<Frame[]> frames(new Frame[room]);
    std::copy(frames_.get(), frames_.get() + count_, frames.get());
    frames_ = std::move(frames);
    room_ = room;
}

bool resetExecutor() {
    executor = ExecutorState{};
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

// The plain interpretation: each cell decoded from its flag and value and
// run by the general code (pushVariable, the operation handlers, the
// action call). It is the reference the compiled form must agree with.
int runReference() {
    while (executor.position > 0) {
        if (stepBudget >= 0) {
            if (stepBudget == 0) {
                platform::postQuit(0);
                break;
            }
            --stepBudget;
        }
        std::int32_t p = executor.position;
        if (static_cast<std::uint32_t>(p) > codeValues.count) {
            reportError(10);
            return -1;
        }
        std::int32_t value = codeValues[p];
        if (codeFlags[p] == 0) {
            pushVariable(value);
        } else if (value >= kBuiltinCount) {
            unsigned reportsBefore = reportCount;
            callUserAction(value);
            if (reportCount != reportsBefore && platform::quitPosted()) break;
        } else if (value >= 0 && runOperation(value) == rc::kStop) {
            break;  // the run ends where the handler left it
        }
        ++executor.position;
    }
    return 1;
}

// The compiled form's loop is compiled for a stack aligned to 16 bytes
// (compiled_run.cpp); Windows enters a program with one aligned to 4 (a
// window procedure, say), so the 32-bit Windows build realigns here.
#if defined(_WIN32) && defined(__i386__)
__attribute__((noinline, force_align_arg_pointer))
#endif
int run() {
    if (executorForm == ExecutorForm::Reference) return runReference();
    return runCompiledForm(stepBudget >= 0);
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
    executor.callStack.push_back(f);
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
    if (f.resultVariable > 0)
        loadResult(slot, f.resultVariable);
    else
        slot.setNumber(0, kNumber);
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
