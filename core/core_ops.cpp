// The core operations 0-36: statements, control, arrays, assignment,
// arithmetic, concatenation, comparisons and logic. ("Модуль" and "Это"
// are in module_ops.cpp.)
#include <cmath>
#include <cstdlib>

#include "core/arrays.h"
#include "codepage/cp1251.h"
#include "core/executor.h"
#include "core/handler_api.h"
#include "core/numbers.h"
#include "core/string_pool.h"
#include "core/symbols.h"
#include "core/variables.h"
#include "platform/platform.h"

namespace tivar {

void registerModuleHandlers(OperationHandler* table);
void installMemberCall();

namespace {

// Jump operands travel on the value stack as ordinary numbers, so they are read as doubles and
// handed to ifJumpTarget or jumpTarget unrounded.
double labelValue(int i) { return arg(i).number(); }

// The ValueStack depth of the current action: its frame's base, or 0.
int frameBase() { return executor.callStack.empty() ? 0 : executor.callStack.back().base; }

int opEndOfSentence() { return endOfSentence(); }

// Moves the position to kEndRun and posts a quit with exit code 0, so both the run and the
// platform's message loop are told to finish.
int opEndProgram() {
    executor.position = kEndRun;
    platform::postQuit(0);
    return rc::kNone;
}

int opNothing() { return rc::kNone; }
int opMark() { return reportText(cp("Недопустимая функция!")); }

// The condition is cut to a whole number first, so 0.5 counts as 0 and takes the jump. A true
// condition leaves the position alone and execution simply goes on.
int opIf() {
    if (truncToInt32(labelValue(1)) != 0) return rc::kNone;
    executor.position = ifJumpTarget(labelValue(3), labelValue(2));
    return rc::kNone;
}

int opElse() {
    executor.position = jumpTarget(labelValue(1), 0);
    return rc::kNone;
}

// Operand 1 is the condition, cut to a whole number as in opIf, and operand 3 is the label for
// leaving the loop. The stack is reset whether or not the jump is taken.
int opWhile() {
    if (truncToInt32(labelValue(1)) == 0) executor.position = jumpTarget(labelValue(3), 2);
    // The loop test starts each round on an empty stack of its own action,
    // so a loop in an action called inside an expression keeps the caller's values.
    valueStack.top = frameBase();
    return rc::kNone;
}

int opEndWhile() {
    executor.position = jumpTarget(labelValue(1), -1);
    return rc::kNone;
}

// Here the condition is not cut to a whole number: 0.5 ends this loop, while opWhile would take
// 0.5 as 0. Only the jump back returns kInstanceNumber.
int opUntil() {
    if (arg(1).number() != 0) return rc::kNone;
    executor.position = jumpTarget(labelValue(2), 1);
    return rc::kInstanceNumber;
}

int opArray() {
    int v = arg(1).varRef;
    if (v <= 0) return reportErrorWithDetail(14, std::string(arg(1).text()));
    // The size comes from the operand's text, where atoll stops at the first character that is no
    // digit: "12.7" gives 12, and a text without a number gives 0.
    long long n = std::atoll(std::string(arg(2).text()).c_str());
    // The array is declared in runtimeScope, which opAssign sets to the scope of the variable it
    // assigned last.
    if (!declareArray(v, n, executor.runtimeScope)) return rc::kNone;
    return returnNumber(1);
}

int opArrayElement() {
    StackSlot& a = arg(1);
    int v = a.varRef;
    const char* name = v > 0 ? variableTable[v].name : "";
    if (v <= 0 || variableTable[v].kind != kArray) return reportErrorWithDetail(14, name);
    std::int32_t k = truncToInt32(arg(2).number());
    if (k == 0) return reportErrorWithDetail(13, name);
    // An array variable's value is its index in arrayTable. Entry 0 is refused along with indexes
    // past the end, so the lookup below stays in range.
    double d = variableTable[v].value;
    std::int32_t di = truncToInt32(d);
    if (di < 1 || static_cast<std::size_t>(di) >= arrayTable.size()) return reportErrorWithDetail(14, name);
    const ArrayDescriptor& desc = arrayTable[static_cast<std::size_t>(di)];
    // The cast lets one comparison refuse negative indexes too: -1 becomes 4294967295, which is
    // above the count. Zero was refused earlier with its own error, so valid indexes run from 1 to
    // count.
    if (static_cast<std::uint32_t>(k) > desc.count) return reportErrorWithDetail(12, name);
    int element = elementVariable(desc, static_cast<std::uint32_t>(k));
    // The operands must go before the push, so that the element takes their place. It is pushed as
    // a variable, not as a value, which lets opAssign use it as a target; kNone is returned
    // because the result is already on the stack.
    valueStack.top -= currentArgCount;
    pushVariable(element);
    return rc::kNone;
}

int opAssign() {
    StackSlot& target = arg(1);
    StackSlot& value = arg(2);
    if (target.varRef == kFailedValue) return rc::kNone;  // its failure was reported already
    // An array assigned to a variable makes that variable an array too, because opArrayElement
    // refuses any variable whose kind is not kArray.
    if (value.varRef > 0 && variableTable[value.varRef].kind == kArray && target.varRef > 0)
        variableTable[target.varRef].kind = kArray;
    // This test has to follow the one for kFailedValue, otherwise a failure already reported would
    // be reported a second time.
    if (target.varRef < 0) return reportErrorWithDetail(35, inProgramLanguage(cp("Ошибка")));
    // A value that failed leaves the target's stored value as it was, and no second message is
    // given.
    if (value.varRef == kFailedValue) return rc::kNone;
    assignToVariable(target.varRef, value);
    executor.runtimeScope = variableTable[target.varRef].scope;
    return returnNumber(1);
}

int opPower() { return returnNumber(std::pow(argNumber(1), argNumber(2))); }
int opProduct() { return returnNumber(argNumber(1) * argNumber(2)); }
int opQuotient() {
    // The divisor is tested before dividing, so a zero (negative zero compares equal too) gives
    // error 1 and not an infinity.
    double right = argNumber(2);
    if (right == 0) return reportError(1);
    return returnNumber(argNumber(1) / right);
}
int opSum() { return returnNumber(argNumber(1) + argNumber(2)); }
int opDifference() { return returnNumber(argNumber(1) - argNumber(2)); }
int opNegate() { return returnNumber(-argNumber(1)); }

// Joins two operands in one of two ways: by extending the left text inside the string pool, or by
// building a new text in textResult. Growing in place avoids copying the left text again at each
// step of a chain of joins.
int opConcatenate() {
    StackSlot& l = arg(1);
    const StackSlot& r = arg(2);
    // A text read from the pool that ends its data grows where it stands.
    if (l.viewsPool() && !(r.viewsPool() && r.poolEntry() == kPendingEntry)) {
        std::string_view more = r.text();
        // The limit is tested first, since extendInPlace changes the pool. If either test fails,
        // the ordinary copy below does the work.
        if (l.poolLength() + more.size() <= kSlotTextLimit &&
            stringPool.extendInPlace(l.poolOffset(), l.poolLength(), more)) {
            l.setPoolText(kPendingEntry, l.poolOffset(), l.poolLength() + static_cast<std::uint32_t>(more.size()),
                          kText, -1);
            valueStack.top -= 1;  // the joined text stands where the left operand stood
            return rc::kNone;
        }
    }
    std::string_view left = l.text(), right = r.text();
    // The sum is checked before textResult is touched; a joined text of exactly kSlotTextLimit
    // bytes is still accepted.
    if (left.size() + right.size() > kSlotTextLimit) return reportText(cp("Слишком длинная строка. "));
    textResult.reserve(left.size() + right.size());
    textResult.assign(left.data(), left.size());
    textResult.append(right.data(), right.size());
    return rc::kText;
}

// Ordering comparisons: date texts by their keys, anything else by number.
int compareOrdered(bool (*holds)(double, double)) {
    // The left operand alone decides: if it is a text, both sides are turned into date keys, even
    // when the right one is a number.
    if (arg(1).kind == kText) {
        // These are references to the slots' own texts, so dateKey overwrites the operands on the
        // stack.
        std::string& a = arg(1).mutableText();
        std::string& b = arg(2).mutableText();
        dateKey(a);
        dateKey(b);
        // Keys put the year first, so their numeric order is the date order: "05.03.24" becomes
        // 20240305, which is less than 20240401 from "01.04.2024".
        return returnNumber(holds(std::atoi(a.c_str()), std::atoi(b.c_str())) ? 1 : 0);
    }
    return returnNumber(holds(argNumber(1), argNumber(2)) ? 1 : 0);
}

int opLess() {
    return compareOrdered([](double a, double b) { return a < b; });
}
int opLessEqual() {
    return compareOrdered([](double a, double b) { return a <= b; });
}
int opGreater() {
    return compareOrdered([](double a, double b) { return a > b; });
}
int opGreaterEqual() {
    return compareOrdered([](double a, double b) { return a >= b; });
}

// Equality compares the texts without regard to case, so numbers compare by
// their formatted forms; two whole numbers need no formatting for that.
bool sameText() {
    StackSlot& a = arg(1);
    StackSlot& b = arg(2);
    if (a.kind != kText && b.kind != kText) {
        double x = a.number(), y = b.number();
        // Only whole numbers below 2 to the 31st in size take the short way. Fractions, larger
        // numbers and NaN fail this test and are compared as texts.
        bool wholeX = x == std::trunc(x) && std::fabs(x) < 2147483648.0;
        bool wholeY = y == std::trunc(y) && std::fabs(y) < 2147483648.0;
        if (wholeX && wholeY) return x == y;
    }
    return equalsNoCase(a.text(), b.text());
}

int opEqual() { return returnNumber(sameText() ? 1 : 0); }
int opNotEqual() { return returnNumber(sameText() ? 0 : 1); }

// The integer read from a slot's text (its leading integer part, 0 for none).
long long textInteger(int i) { return std::strtoll(std::string(argText(i)).c_str(), nullptr, 10); }

int opNot() { return returnNumber(argNumber(1) == 0 ? 1 : 0); }
int opAnd() { return returnNumber(textInteger(1) != 0 && textInteger(2) != 0 ? 1 : 0); }
int opOr() { return returnNumber(textInteger(1) != 0 || textInteger(2) != 0 ? 1 : 0); }

}  // namespace

// Fills the caller's table, which must have room for every Op index used here. The module handlers
// are entered last, so they would replace a core handler registered under the same index.
void registerCoreHandlers(OperationHandler* t) {
    t[Op::EndSentence] = opEndOfSentence;
    t[Op::EndProgram] = opEndProgram;
    t[Op::Return] = returnFromAction;
    t[Op::ActionStart] = opNothing;
    t[Op::ArrayElement] = opArrayElement;
    t[Op::Mark] = opMark;
    t[Op::If] = opIf;
    t[Op::Else] = opElse;
    t[Op::While] = opWhile;
    t[Op::EndWhile] = opEndWhile;
    t[Op::Do] = opNothing;
    t[Op::Until] = opUntil;
    t[Op::Array] = opArray;
    t[Op::Assign] = opAssign;
    t[Op::Power] = opPower;
    t[Op::Product] = opProduct;
    t[Op::Quotient] = opQuotient;
    t[Op::Sum] = opSum;
    t[Op::Difference] = opDifference;
    t[Op::Concatenate] = opConcatenate;
    t[Op::Less] = opLess;
    t[Op::LessEqual] = opLessEqual;
    t[Op::Greater] = opGreater;
    t[Op::GreaterEqual] = opGreaterEqual;
    t[Op::Equal] = opEqual;
    t[Op::Negate] = opNegate;
    t[Op::NotEqual] = opNotEqual;
    t[Op::Not] = opNot;
    t[Op::And] = opAnd;
    t[Op::Or] = opOr;
    registerModuleHandlers(t);
    installMemberCall();
}

}  // namespace tivar
