// What an OperationHandler sees: its arguments on the top of the ValueStack
// and the result registers. A handler has no parameters and returns a result
// code (core/codes.h): rc::kInstanceNumber or rc::kNumber a number in
// NumericResult, rc::kText a text in TextResult, rc::kTextKeepingNumber a text
// in TextResult that keeps the slot's number, rc::kNone no result (the
// arguments stay), rc::kStop stop this run of the executor. Reports
// (core/errors.h) return rc::kNone.
#pragma once
#include <cassert>
#include <string>
#include <string_view>

#include "core/codes.h"
#include "core/errors.h"
#include "core/values.h"
#include "core/vocabulary.h"

namespace tivar {

// The formal parameter count of the running operation; a handler that uses
// fewer or more slots may set it (the executor replaces that many by the result).
extern int currentArgCount;

// Argument i (1-based, in source order): the slot at depth top - F + i. The
// debug build checks that it is a slot of the stack.
inline StackSlot& arg(int i) {
    assert(valueStack.top - currentArgCount + i >= 1 && valueStack.top - currentArgCount + i <= valueStack.top &&
           "an argument outside the stack");
    return valueStack[valueStack.top - currentArgCount + i];
}
inline double argNumber(int i) { return arg(i).number(); }
inline std::string_view argText(int i) { return arg(i).text(); }
inline int argKind(int i) { return arg(i).kind; }

inline int returnNumber(double v) {
    numericResult = v;
    return rc::kNumber;
}
inline int returnText(std::string_view t) {
    textResult.assign(t.data(), t.size());
    return rc::kText;
}

}  // namespace tivar
