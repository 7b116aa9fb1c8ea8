// The compiled form's loop (compiled_code.h; core/README.md says how it
// works): the instructions and micro-steps run with threaded dispatch, and
// the fast paths of the commonest operations, elements, calls and returns.
// A file of its own so that it can be built with options of its own: every
// step keeps its own jump, and the 32-bit Windows build assumes a stack
// aligned to 16 bytes here (executor.cpp's run() realigns before calling
// in), which spares the loop realigning its frame and leaves it one more
// register. (So it must define nothing another file could share: no
// function of a header's template or inline function that is not inlined
// here, which the linker might take for the whole program; `nm` on its
// object shows only runCompiledForm.)
#include <algorithm>
#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/arrays.h"
#include "core/compiled_code.h"
#include "core/errors.h"
#include "core/executor.h"
#include "core/executor_internal.h"
#include "core/handler_api.h"
#include "core/limits.h"
#include "core/locations.h"
#include "core/module_table.h"
#include "core/numbers.h"
#include "core/string_pool.h"
#include "core/symbols.h"
#include "core/translator.h"
#include "core/variables.h"
#include "platform/platform.h"

namespace tivar {

using namespace executor_detail;

namespace {

// A whole number that equality compares without formatting it: below 2^31
// in magnitude. (SSE2's truncation gives INT32_MIN for every number beyond
// the range and NaN, so one conversion each way decides it.)
inline bool smallWhole(double x) {
#if defined(__SSE2__)
    const int i = _mm_cvttsd_si32(_mm_set_sd(x));
    return i != INT32_MIN && static_cast<double>(i) == x;
#else
    return std::fabs(x) < 2147483648.0 && static_cast<double>(static_cast<std::int32_t>(x)) == x;
#endif
}

#define TIVAR_HOT inline __attribute__((always_inline))

// Whether two unequal numbers are sure to have unequal texts (the equality
// of numbers compares their texts: formatNumber). Numbers below 2^31 in
// magnitude that lie 1 or more apart do: a whole one prints exactly, any
// other rounded to 9 decimals, which cannot close a gap of 1, whatever
// precision the C library prints with. Whole ones always do. (The first
// test waits for less than the conversions of the second.)
TIVAR_HOT bool textsDiffer(double x, double y) {
    const double gap = x - y;
    if ((gap >= 1 || gap <= -1) && x > -2147483648.0 && x < 2147483648.0 && y > -2147483648.0 && y < 2147483648.0)
        return true;
    return smallWhole(x) && smallWhole(y);
}

// The equality of two numbers as its handler decides it (by their texts):
// `equal`, or false where the handler must compare the texts.
TIVAR_HOT bool numbersEqual(double x, double y, bool& equal) {
    if (x == y) {  // (equal numbers have equal texts)
        equal = true;
        return true;
    }
    equal = false;
    return textsDiffer(x, y);
}

// The Variable at byte offset `offset` of the VariableTable (the operands
// of the micro-steps and of the steps on two Variables: compiled_code.h).
TIVAR_HOT const Variable& variableAt(const Variable* variables, std::int32_t offset) {
    return *reinterpret_cast<const Variable*>(reinterpret_cast<const char*>(variables) + offset);
}

// The element Variable of array Variable `array` at index `index`, where
// the element operation's fast path finds it and it pushes as a number; 0
// where the general way is needed. `arrays`, `arrayCount`: the array table
// as it is now.
TIVAR_HOT int elementAt(const Variable* variables, const ArrayDescriptor* arrays, std::uint32_t arrayCount,
                        const Variable& array, double index) {
    if (array.kind != kArray) return 0;
    // (An array's descriptor number, from 1, is below the table's count;
    // a damaged image may hold anything there. Truncation gives INT32_MIN,
    // 2^31 here, beyond the range; entry 0 of the table has no elements.)
    const auto number = static_cast<std::uint32_t>(truncToInt32(array.value));
    if (number >= arrayCount) return 0;
    const ArrayDescriptor& desc = arrays[number];
    // (Index 0, the negative ones and those beyond the range fail the one test.)
    const auto k = static_cast<std::uint32_t>(truncToInt32(index));
    if (k - 1 >= desc.count) return 0;
    int element = elementVariable(desc, k);
    return variables[element].kind == kText ? 0 : element;
}

// The same for array Variable `a` with the index in Variable `i` (a number).
TIVAR_HOT int elementOf(const Variable* variables, const ArrayDescriptor* arrays, std::uint32_t arrayCount,
                        std::int32_t a, std::int32_t i) {
    if (a <= 0 || variables[i].kind == kText) return 0;
    return elementAt(variables, arrays, arrayCount, variables[a], variables[i].value);
}

// The same with the two Variables at byte offsets.
TIVAR_HOT int elementOfAt(const Variable* variables, const ArrayDescriptor* arrays, std::uint32_t arrayCount,
                          std::int32_t a, std::int32_t i) {
    const Variable& index = variableAt(variables, i);
    if (a <= 0 || index.kind == kText) return 0;
    return elementAt(variables, arrays, arrayCount, variableAt(variables, a), index.value);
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
    case Op::ArrayElement: {  // array element: the array Variable and the index
        if (top < 2) return false;
        const ArrayDescriptor* arrays = arrayTable.data();
        const std::int32_t a = slots[top - 1].varRef;
        if (a <= 0) return false;
        int element = elementAt(variableTable.base, arrays, static_cast<std::uint32_t>(arrayTable.size()),
                                variableTable[a], slots[top].number());
        if (!element) return false;
        const Variable& e = variableTable[element];
        --top;
        slots[top].setNumber(e.value, e.kind, element);
        return true;
    }
    case Op::If:  // "Если" condition, end label, else label
        if (top < 3) return false;
        if (at(2) == 0) p = ifJumpTarget(slots[top].number(), slots[top - 1].number());
        return true;
    case Op::Else:  // "Иначе" end label
        if (top < 1) return false;
        p = jumpTarget(slots[top].number(), 0);
        return true;
    case Op::While:  // "Пока" condition, loop-back label, exit label
        if (top < 3) return false;
        if (at(2) == 0) p = jumpTarget(slots[top].number(), 2);
        top = executor.callStack.empty() ? 0 : executor.callStack.back().base;
        return true;
    case Op::EndWhile:  // "КонецПока" loop-back label
        if (top < 1) return false;
        p = jumpTarget(slots[top].number(), -1);
        return true;
    case Op::Assign: {  // assignment of a number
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
    case Op::Product: return top >= 2 && result(slots[top - 1].number() * slots[top].number());
    case Op::Sum: return top >= 2 && result(slots[top - 1].number() + slots[top].number());
    case Op::Difference: return top >= 2 && result(slots[top - 1].number() - slots[top].number());
    case Op::Less:
    case Op::LessEqual:
    case Op::Greater:
    case Op::GreaterEqual: {
        if (top < 2 || slots[top - 1].kind == kText) return false;
        double x = slots[top - 1].number(), y = slots[top].number();
        return result((op == Op::Less        ? x < y
                       : op == Op::LessEqual ? x <= y
                       : op == Op::Greater   ? x > y
                                             : x >= y)
                          ? 1
                          : 0);
    }
    case Op::Equal:
    case Op::NotEqual: {
        if (top < 2 || slots[top - 1].kind == kText || slots[top].kind == kText) return false;
        bool equal;
        if (!numbersEqual(slots[top - 1].number(), slots[top].number(), equal)) return false;
        return result(equal == (op == Op::Equal) ? 1 : 0);
    }
    default: return false;
    }
}

// The result of a binary arithmetic or comparison of the stack's fast path
// on two numbers, exactly as its handler gives it; false where the handler
// is needed (a text on the left of an ordering, an equality its handler
// must decide by the texts: numbersEqual).
TIVAR_HOT bool binaryOnNumbers(int op, double x, double y, bool leftText, bool rightText, double& r) {
    switch (op) {
    case Op::Product: r = x * y; return true;
    case Op::Sum: r = x + y; return true;
    case Op::Difference: r = x - y; return true;
    case Op::Less:
        if (leftText) return false;
        r = x < y;
        return true;
    case Op::LessEqual:
        if (leftText) return false;
        r = x <= y;
        return true;
    case Op::Greater:
        if (leftText) return false;
        r = x > y;
        return true;
    case Op::GreaterEqual:
        if (leftText) return false;
        r = x >= y;
        return true;
    case Op::Equal:
    case Op::NotEqual: {
        bool equal;
        if (leftText || rightText || !numbersEqual(x, y, equal)) return false;
        r = equal == (op == Op::Equal) ? 1 : 0;
        return true;
    }
    default: return false;
    }
}

// A call of user action `index` whose arguments are all numbers (or
// labels, arrays), entered as callUserAction enters it: the frame, the
// parameters bound from the last argument to the first, the stack left
// with the frame's one slot, the position on the action's first cell
// (the caller's step moves past it). False, with nothing changed, where
// the general call is needed: an action rejected when translated, missing
// arguments, the depth limit, a module file's action, a text argument, a
// stack without room.
// `known`: how many of the last arguments are known to be numbers.
// `frameBase` is set to the new frame's base.
TIVAR_HOT bool enterActionOnNumbers(int index, std::int32_t& p, int& top, StackSlot* slots, Variable* variables,
                                    int& frameBase, int known = 0) {
    if (index < kFirstUserAction || static_cast<std::uint32_t>(index) > symbolTable.count) return false;
    const SymbolEntry& e = symbolTable[index];
    const int formal = e.formalCount < 0 ? 0 : e.formalCount;
    if (e.codePosition <= 0 || top < formal || top + 11 >= valueStack.room() ||
        executor.callStack.size() >= static_cast<std::size_t>(kCallDepthLimit) || (e.scope && moduleFileOf(e.scope)))
        return false;
    const int base = top - formal;
    for (int i = 1; i <= formal - known; ++i)
        if (slots[base + i].kind == kText) return false;
    executor.callStack.push_back(
        Frame{p, base, e.resultVariable, false, static_cast<std::uint16_t>(executor.runtimeScope)});
    executor.runtimeScope = e.scope;
    translator.currentAction = index;
    translator.translationScope = e.scope;
    if (e.paramStart > 0) {
        // (Entries past the list's end, which only damage could give, bind nothing.)
        const std::uint32_t start = static_cast<std::uint32_t>(e.paramStart), listed = parameterList.size();
        const int bound = start >= listed ? 0 : static_cast<int>(std::min<std::uint32_t>(formal, listed - start));
        const std::int32_t* entries = parameterList.data() + start;
        const auto scope = static_cast<std::uint16_t>(e.scope);
        // (From the last argument to the first, as pointers: the loop keeps
        // its two addresses rather than working them out for each one.)
        const StackSlot* argument = slots + base + 1 + bound;
        for (const std::int32_t* entry = entries + bound; entry != entries;) {
            --entry;
            --argument;
            if (*entry <= 0) continue;
            Variable& parameter = variables[*entry];
            parameter.value = argument->number();
            parameter.kind = argument->kind;
            parameter.scope = scope;
        }
    }
    frameBase = base;
    top = base + 1;
    p = e.codePosition;
    return true;
}

// The return of an action whose result is a number (or none), as
// returnFromAction does it: false, with nothing changed, where the general
// return is needed (no frame, a text result, a stack without room).
// `stops` says the frame ends a nested run.
TIVAR_HOT bool returnOnNumbers(std::int32_t& p, int& top, StackSlot* slots, const Variable* variables, bool& stops) {
    if (executor.callStack.empty() || operationTable[Op::Return] != returnFromAction) return false;
    const Frame& f = executor.callStack.back();
    const Variable* result = f.resultVariable > 0 ? &variables[f.resultVariable] : nullptr;
    if ((result && result->kind == kText) || f.base + 11 >= valueStack.room()) return false;
    p = f.returnPosition;
    top = f.base + 1;
    if (result)
        slots[top].setNumber(result->value, result->kind, -1);
    else
        slots[top].setNumber(0, kNumber);
    executor.runtimeScope = f.savedScope;
    stops = f.stop;
    executor.callStack.pop_back();
    return true;
}

// The compiled form (compiled_code.h), run with threaded dispatch: each
// instruction ends by going straight to the next one's code, and the
// micro-steps of an expression each to the next micro-step's.
// Made twice: for a run with a step budget (the sandbox, the fuzz targets)
// and without one, where no instruction spends or checks it.
template <bool budgeted>
int runCompiled() {
    int result = 1;
    // The CodeStream and the VariableTable live in the arena: their records
    // never move, only their counts grow. The position, the stack top, the
    // frame's base and the stack's room are kept here and handed over
    // whenever something else may use or change them; the instructions'
    // address and count too, since a store of a Variable's kind (a byte)
    // would otherwise make the compiler read them again for every step.
    compileNewCells();
    Variable* variables = variableTable.base;
    std::int32_t p = executor.position;
    StackSlot* slots = valueStack.data();
    int top = valueStack.top;
    const Instruction* in = nullptr;
    const Instruction* instructions = compiledCode.at.data();
    const Micro* micros = compiledCode.micros.data();
    std::uint32_t compiledCount = compiledCode.count;
    const ArrayDescriptor* arrays = arrayTable.data();
    auto arrayCount = static_cast<std::uint32_t>(arrayTable.size());
    int roomTop = valueStack.room() - 10;  // the top may reach this less the pushes
    bool inAction = false;                 // a frame is on the CallStack
    int base = 0;                          // the stack top at the end of a Sentence
    auto frames = [&] {
        inAction = !executor.callStack.empty();
        base = inAction ? executor.callStack.back().base : 0;
    };
    frames();
    // The position of instruction `in`.
    auto position = [&] { return static_cast<std::int32_t>(in - instructions); };
    auto handOver = [&] {
        executor.position = p;
        valueStack.top = top;
    };
    auto takeBack = [&] {
        p = executor.position;
        top = valueStack.top;
        slots = valueStack.data();
        roomTop = valueStack.room() - 10;
        if (codeValues.count != compiledCode.count || codeGeneration != compiledCode.generation) compileNewCells();
        variables = variableTable.base;
        instructions = compiledCode.at.data();
        micros = compiledCode.micros.data();
        compiledCount = compiledCode.count;
        arrays = arrayTable.data();
        arrayCount = static_cast<std::uint32_t>(arrayTable.size());
        frames();
    };
    // Whether the stack lacks room for `pushes` more values (10 stay free).
    // (A step that leaves out slots the plain interpretation would write —
    // the values an assignment, a test or an expression pushes and takes
    // off — is exact only where those slots lie above the frame's base:
    // slots up to the base are seen again after the Sentence ends. So no
    // step starts with the top below the base: where a cell leaves it there
    // (an operation of a Sentence that took values it had not pushed), the
    // cells run one by one until it is back; see `one_by_one`.)
    auto full = [&](int pushes) { return top + pushes >= roomTop; };
    // A Variable that pushes as a number (a text is read from the pool).
    auto numeric = [&](std::int32_t v) { return variables[v].kind != kText; };
    auto push = [&](std::int32_t v) {
        const Variable& var = variables[v];
        slots[++top].setNumber(var.value, var.kind, v);
    };
    // The end of a Sentence on its fast path: false where the general one
    // is needed (the pool wants attention at the end of a main-program Sentence).
    auto sentenceMayEnd = [&] { return !(stringPool.needsAttention() && !inAction); };
    auto closeSentence = [&] {
        ++sentenceEnds;
        top = base;
    };
    auto endSentence = [&] {
        if (!sentenceMayEnd()) return false;
        closeSentence();
        return true;
    };
    // Whether an assignment's «;», part of its step, ends the Sentence on the
    // fast path (decided before the assignment: then no slot is written).
    auto assignmentEnds = [&] { return in->ends && !(budgeted && stepBudget <= in->done) && sentenceMayEnd(); };
    auto spend = [&](int n) {
        if (budgeted) stepBudget -= n;
    };
    // Whether cell q (a jump's target) is a «;» that the budget allows.
    auto endsAt = [&](std::int32_t q) {
        return static_cast<std::uint32_t>(q) - 1 < compiledCount && instructions[q].step == Step::End &&
               !(budgeted && stepBudget < 1);
    };
    // Whether cell q starts a «Пока» on a test of numbers (its fast path or
    // its cells run one by one, none takes a value from below its own).
    auto startsWhile = [&](std::int32_t q) {
        return static_cast<std::uint32_t>(q) - 1 < compiledCount && startsWhileOnNumbers(instructions[q]);
    };
    // The place of an assignment: Variable a (above 0: see `assignment` in
    // compiled_code.cpp), or the element a[c]; 0 where the general way is needed.
    auto placeOf = [&](const Instruction& i) -> std::int32_t {
        if (i.element) return elementOf(variables, arrays, arrayCount, i.a, i.c);
        return numeric(i.a) ? i.a : 0;
    };

    // An expression's accumulator and the values under it, and the test of
    // a Condition with the stack top under its value.
    const Micro* u = nullptr;
    double acc = 0;
    double under[kExpressionDepth];
    int depth = 0;
    double test = 0;
    int below = 0;

    static const void* const kSteps[] = {
        &&push,           &&call_action,    &&operation,        &&end,
        &&push_push,      &&element,        &&expression,       &&binary_v,
        &&assign_v,       &&assign_expr,    &&assign_end,       &&condition,
        &&push_jump,      &&push_push_jump, &&push_end,         &&test,
        &&call,           &&return_,        &&assign_sum,       &&assign_difference,
        &&assign_product, &&while_less,     &&while_less_equal, &&if_less,
        &&if_less_equal,  &&past_the_code,
    };
    static_assert(sizeof kSteps / sizeof kSteps[0] == static_cast<std::size_t>(Step::Count), "one label a step");
#define TIVAR_MICRO_LABELS(name) &&name##_on_stack, &&name##_with_variable, &&name##_of_variables,
    static const void* const kMicros[] = {
        &&load,
        &&load_element,
        &&push_load,
        &&push_load_element,
        &&negate,
        &&not_,
        TIVAR_MICRO_BINARY(TIVAR_MICRO_LABELS) && done_assign,
        &&done_set,
        &&done_if,
        &&done_while,
        &&done_expression,
    };
#undef TIVAR_MICRO_LABELS
    static_assert(sizeof kMicros / sizeof kMicros[0] == static_cast<std::size_t>(Micro::Count),
                  "one label a micro-step");

#define NEXT_AT(q)     \
    do {               \
        p = (q);       \
        goto dispatch; \
    } while (0)
// The same after a cell or step that may have left the top below the base.
#define NEXT_CHECKED(q)                  \
    do {                                 \
        p = (q);                         \
        if (top < base) goto one_by_one; \
        goto dispatch;                   \
    } while (0)
// Cell q, or the cell k on from this instruction's, of the same run of
// cells: it has an entry (the one after the last cell is the end of the
// code's), so no bounds check is needed. (The steps follow `in`; `p` is
// taken from it only where the position is needed: see `fallback`.)
#define NEXT_SEQ(q)              \
    do {                         \
        in = instructions + (q); \
        goto next_step;          \
    } while (0)
#define NEXT_BY(k)      \
    do {                \
        in += (k);      \
        goto next_step; \
    } while (0)
// The same by a stride of the entry (doneStride, cellStride).
#define NEXT_STRIDE(n)                                                                      \
    do {                                                                                    \
        in = reinterpret_cast<const Instruction*>(reinterpret_cast<const char*>(in) + (n)); \
        goto next_step;                                                                     \
    } while (0)
#define NEXT_MICRO goto* kMicros[(++u)->code]
// After an assignment of `done` cells: its «;», when it is part of the step
// and `ends` (assignmentEnds()). The assignment's result 1 is left on the
// stack unless the Sentence ends at once, which takes it off again.
#define END_AFTER(ends)                     \
    do {                                    \
        if (ends) {                         \
            closeSentence();                \
            spend(in->done + 1);            \
            NEXT_STRIDE(in->cellStride);    \
        }                                   \
        spend(in->done);                    \
        slots[++top].setNumber(1, kNumber); \
        NEXT_STRIDE(in->doneStride);        \
    } while (0)

    if (top < base) goto one_by_one;
dispatch:
    if (static_cast<std::uint32_t>(p) - 1 >= compiledCount) {
        if (p <= 0) goto done;
        handOver();
        reportError(10);
        result = -1;
        goto done;
    }
    in = instructions + p;
next_step:
    if (budgeted && stepBudget < in->cells) goto fallback;
    goto* kSteps[static_cast<int>(in->step)];

past_the_code:
    // The entry after the last cell: the position ran past the code.
    p = position();
    handOver();
    reportError(10);
    result = -1;
    goto done;

push:
    if (!numeric(in->a) || full(0)) goto fallback;
    spend(1);
    push(in->a);
    NEXT_BY(1);

push_push:
    if (!numeric(in->a) || !numeric(in->b) || full(2)) goto fallback;
    spend(2);
    push(in->a);
    push(in->b);
    NEXT_BY(2);

element : {
    int e = elementOf(variables, arrays, arrayCount, in->a, in->b);
    if (!e || full(2)) goto fallback;
    spend(3);
    push(e);
    NEXT_BY(3);
}

binary_v : {
    if (top < 1 || !numeric(in->b) || full(1)) goto fallback;
    StackSlot& left = slots[top];
    double r;
    if (!binaryOnNumbers(in->op, left.number(), variables[in->b].value, left.kind == kText, false, r)) goto fallback;
    spend(2);
    left.setNumber(r, kNumber);
    NEXT_BY(2);
}

assign_v : {
    // The place pushed, the value pushed, «=»: the value must be a number
    // that is not an array.
    std::int32_t t = placeOf(*in);
    const std::int32_t b = in->b;
    const bool ends = assignmentEnds();
    if (!t || !numeric(b) || variables[b].kind == kArray || (!ends && full(3))) goto fallback;  // (b above 0, as a)
    Variable& target = variables[t];
    target.value = variables[b].value;
    target.kind = variables[b].kind;
    executor.runtimeScope = target.scope;
    END_AFTER(ends);
}

    // The steps with an expression run its micro-steps, whose last one goes
    // on with the step; any micro-step that cannot go on its fast path goes
    // to `fallback` (nothing has changed yet).
expression:
assign_expr:
    u = micros + in->micro;
    depth = 0;
    goto* kMicros[u->code];

load : {
    const Variable& v = variableAt(variables, u->a);
    if (v.kind == kText) goto fallback;
    acc = v.value;
    NEXT_MICRO;
}
load_element : {
    int e = elementOfAt(variables, arrays, arrayCount, u->a, u->b);
    if (!e) goto fallback;
    acc = variables[e].value;
    NEXT_MICRO;
}
push_load : {
    const Variable& v = variableAt(variables, u->a);
    if (v.kind == kText) goto fallback;
    under[depth++] = acc;
    acc = v.value;
    NEXT_MICRO;
}
push_load_element : {
    int e = elementOfAt(variables, arrays, arrayCount, u->a, u->b);
    if (!e) goto fallback;
    under[depth++] = acc;
    acc = variables[e].value;
    NEXT_MICRO;
}
negate:
    acc = -acc;
    NEXT_MICRO;
not_:
    acc = acc == 0 ? 1 : 0;
    NEXT_MICRO;

// Variables x and y (at byte offsets `first` and `second`, operands of the
// step or micro-step): both numbers, else the general way.
#define TIVAR_TWO_NUMBERS(first, second)               \
    const Variable& x = variableAt(variables, first);  \
    const Variable& y = variableAt(variables, second); \
    if (x.kind == kText || y.kind == kText) goto fallback

// The three forms of a binary micro-step; `body` makes `left` the result
// of left and right, or goes to `fallback` where the handler must run.
#define TIVAR_MICRO_STEPS(name, body)                    \
    name##_on_stack : {                                  \
        double right = acc;                              \
        double left = under[--depth];                    \
        body;                                            \
        acc = left;                                      \
        NEXT_MICRO;                                      \
    }                                                    \
    name##_with_variable : {                             \
        const Variable& v = variableAt(variables, u->a); \
        if (v.kind == kText) goto fallback;              \
        double left = acc, right = v.value;              \
        body;                                            \
        acc = left;                                      \
        NEXT_MICRO;                                      \
    }                                                    \
    name##_of_variables : {                              \
        TIVAR_TWO_NUMBERS(u->a, u->b);                   \
        double left = x.value, right = y.value;          \
        body;                                            \
        acc = left;                                      \
        NEXT_MICRO;                                      \
    }
    TIVAR_MICRO_STEPS(Power, left = std::pow(left, right))
    TIVAR_MICRO_STEPS(Product, left = left * right)
    TIVAR_MICRO_STEPS(Quotient, if (right == 0) goto fallback; left = left / right)  // the handler reports it
    TIVAR_MICRO_STEPS(Sum, left = left + right)
    TIVAR_MICRO_STEPS(Difference, left = left - right)
    TIVAR_MICRO_STEPS(Less, left = left < right)
    TIVAR_MICRO_STEPS(LessEqual, left = left <= right)
    TIVAR_MICRO_STEPS(Greater, left = left > right)
    TIVAR_MICRO_STEPS(GreaterEqual, left = left >= right)
    TIVAR_MICRO_STEPS(Equal, bool equal; if (!numbersEqual(left, right, equal)) goto fallback; left = equal)
    TIVAR_MICRO_STEPS(NotEqual, bool equal; if (!numbersEqual(left, right, equal)) goto fallback; left = !equal)
    TIVAR_MICRO_STEPS(Function, if (!registeredNumberFunction(u->op)(left, right, left)) goto fallback)
    TIVAR_MICRO_STEPS(
        Remainder, if (!remainderOfWhole(left, right, left)) {
            if (right == 0) goto fallback;  // the handler reports it
            left = remainderOf(left, right);
        })
#undef TIVAR_MICRO_STEPS

done_expression:
    if (full(2)) goto fallback;
    spend(in->cells);
    slots[++top].setNumber(acc, kNumber);
    NEXT_STRIDE(in->cellStride);

done_assign : {
    std::int32_t t = placeOf(*in);
    const bool ends = assignmentEnds();
    if (!t || (!ends && full(3))) goto fallback;
    Variable& target = variables[t];
    target.value = acc;
    target.kind = kNumber;
    executor.runtimeScope = target.scope;
    END_AFTER(ends);
}

done_set : {
    // Variable a takes the accumulator and the «;» ends the Sentence (else
    // as done_assign: a text place, the budget, the pool's attention).
    Variable& target = variables[in->a];
    if (target.kind == kText || !sentenceMayEnd() || (budgeted && stepBudget <= in->done)) goto done_assign;
    target.value = acc;
    target.kind = kNumber;
    executor.runtimeScope = target.scope;
    closeSentence();
    spend(in->cells);
    NEXT_STRIDE(in->cellStride);
}

// place = Variable l1 op Variable l2: the value, then as the micro-step
// it replaces (ctl).
#define TIVAR_ASSIGN_BINARY(label, operator)          \
    label : {                                         \
        TIVAR_TWO_NUMBERS(in->l1, in->l2);            \
        acc = x.value operator y.value;               \
        if (in->ctl == Micro::DoneSet) goto done_set; \
        goto done_assign;                             \
    }
    TIVAR_ASSIGN_BINARY(assign_sum, +)
    TIVAR_ASSIGN_BINARY(assign_difference, -)
    TIVAR_ASSIGN_BINARY(assign_product, *)
#undef TIVAR_ASSIGN_BINARY

// Variable a < (<=) Variable b, then as the micro-steps' end would go on:
// «Пока» with the test's outcome, «Если» with its value (which its
// general way pushes).
#define TIVAR_WHILE_COMPARE(label, operator)              \
    label : {                                             \
        TIVAR_TWO_NUMBERS(in->a, in->b);                  \
        if (x.value operator y.value) goto while_goes_on; \
        goto while_ends;                                  \
    }
#define TIVAR_IF_COMPARE(label, operator) \
    label : {                             \
        TIVAR_TWO_NUMBERS(in->a, in->b);  \
        acc = x.value operator y.value;   \
        goto done_if;                     \
    }
    TIVAR_WHILE_COMPARE(while_less, <)
    TIVAR_WHILE_COMPARE(while_less_equal, <=)
    TIVAR_IF_COMPARE(if_less, <)
    TIVAR_IF_COMPARE(if_less_equal, <=)
#undef TIVAR_IF_COMPARE
#undef TIVAR_WHILE_COMPARE
#undef TIVAR_TWO_NUMBERS

assign_end : {
    // «=» on the stack's two values, then «;».
    if (top < 2) goto fallback;
    const StackSlot& place = slots[top - 1];
    const StackSlot& value = slots[top];
    if (place.varRef <= 0 || value.kind == kText || value.kind == kArray || value.varRef == kFailedValue ||
        (value.varRef > 0 && variables[value.varRef].kind == kArray))
        goto fallback;
    Variable& target = variables[place.varRef];
    target.value = value.number();
    target.kind = value.kind;
    executor.runtimeScope = target.scope;
    spend(2);  // (the budget has room: see `next_step`)
    // The result 1 in place of the two values: left out where the Sentence
    // ends at once and its slot lies above the base (see `full`).
    if (top - 1 > base && endSentence()) NEXT_BY(2);
    spend(-1);
    slots[--top].setNumber(1, kNumber);
    NEXT_CHECKED(position() + 1);
}

call : {
    // The Variables pushed as numbers, then the call entered as
    // callUserAction would enter it (else the pushes are undone: the slots
    // above the top are free).
    if (full(in->op + 1)) goto fallback;
    const int before = top;
    {
        // (Its Loads name Variables by byte offsets, as the micro-steps do.)
        StackSlot* slot = slots + top;
        for (const Micro *pushed = micros + in->micro, *end = pushed + in->op; pushed != end; ++pushed) {
            const Variable& v = variableAt(variables, pushed->a);
            if (v.kind == kText) goto fallback;  // (the top is as it was)
            (++slot)->setNumber(v.value, v.kind,
                                static_cast<std::int32_t>(static_cast<std::uint32_t>(pushed->a) / sizeof(Variable)));
        }
        top = static_cast<int>(slot - slots);
    }
    std::int32_t at = position() + in->op;
    if (!enterActionOnNumbers(in->b, at, top, slots, variables, base, in->op)) {
        top = before;
        goto fallback;
    }
    spend(in->cells);
    inAction = true;
    NEXT_AT(at + 1);
}

return_ : {
    bool stops = false;
    if (!returnOnNumbers(p, top, slots, variables, stops)) goto fallback;
    spend(1);
    frames();
    if (stops) goto done;  // the run ends where the handler left it
    NEXT_CHECKED(p + 1);
}

condition:
    // The test, then the two labels and «Если» or «Пока».
    if (!numeric(in->l1) || !numeric(in->l2) || full(3)) goto fallback;
    below = top;
    switch (in->form) {
    case TestForm::Variable:
        if (!numeric(in->a)) goto fallback;
        test = variables[in->a].value;
        break;
    case TestForm::TopAndVariable:
        if (top < 1 || !numeric(in->b) ||
            !binaryOnNumbers(in->op, slots[top].number(), variables[in->b].value, slots[top].kind == kText, false,
                             test))
            goto fallback;
        below = top - 1;
        break;
    default:
        if (top < 2 || !binaryOnNumbers(in->op, slots[top - 1].number(), slots[top].number(),
                                        slots[top - 1].kind == kText, slots[top].kind == kText, test))
            goto fallback;
        below = top - 2;
        break;
    }
    goto condition_test;

test:
    // A test of numbers: its micro-steps end with «Пока» or «Если». The
    // labels are looked at where they are read or pushed.
    u = micros + in->micro;
    depth = 0;
    goto* kMicros[u->code];
done_while:
    // The round's test starts on its action's empty stack; the labels are
    // not pushed, and only the exit label is read (when the loop ends).
    if (acc > -1.0 && acc < 1.0) goto while_ends;
while_goes_on:
    spend(in->done);
    top = base;
    if (!in->ends || !endSentence()) NEXT_STRIDE(in->doneStride);
    spend(1);
    NEXT_STRIDE(in->cellStride);
while_ends:
    if (!numeric(in->l2)) goto fallback;
    spend(in->done);
    top = base;
    NEXT_AT(jumpTarget(variables[in->l2].value, 2) + 1);
done_if:
    // (The budget has room for all the cells: see `next_step`.)
    if (!(acc > -1.0 && acc < 1.0)) {
        if (in->ends && endSentence()) {
            // The test and the labels would be pushed and taken off at once.
            spend(in->cells);
            NEXT_STRIDE(in->cellStride);
        }
    } else if (numeric(in->l1) && numeric(in->l2)) {
        // The jump: where it lands on a «;» (КонецЕсли's), the same (the top
        // is at or above the base: see `full`); else as below.
        // (The target as compiled while the labels hold their cells: see resolveJump.)
        const double elseLabel = variables[in->l2].value;
        std::int32_t to;
        if (in->c > 0 && (in->op == 3 ? elseLabel == in->c : elseLabel == 0 && variables[in->l1].value == in->c))
            to = in->c + in->op;
        else
            to = ifJumpTarget(elseLabel, variables[in->l1].value) + 1;
        spend(in->done);
        if (endsAt(to) && endSentence()) {
            spend(1);
            NEXT_SEQ(to + 1);
        }
        spend(-in->done);
    }
    if (!numeric(in->l1) || !numeric(in->l2) || full(3)) goto fallback;
    test = acc;
    below = top;
condition_test : {
    spend(in->done);  // the test, the labels and «Если» / «Пока»
    const bool jumps = truncToInt32(test) == 0;
    if (in->ctl == Op::While) {  // «Пока»: the round's test starts on its action's empty stack
        top = base;
        if (jumps) NEXT_AT(jumpTarget(variables[in->l2].value, 2) + 1);
    } else {  // «Если»: the test and the labels stay until the Sentence ends
        const double endLabel = variables[in->l1].value, elseLabel = variables[in->l2].value;
        std::int32_t to = 0;
        if (jumps) {
            to = ifJumpTarget(elseLabel, endLabel) + 1;
            // Where the jump lands on a «;» (КонецЕсли's), what would be
            // pushed is taken off at once.
            if (below >= base && endsAt(to) && endSentence()) {
                spend(1);
                NEXT_SEQ(to + 1);
            }
        }
        top = below;
        if (in->form == TestForm::Variable)
            push(in->a);
        else
            slots[++top].setNumber(test, kNumber);
        push(in->l1);
        push(in->l2);
        if (jumps) NEXT_AT(to);
    }
    if (!in->ends || (budgeted && stepBudget < 1) || !endSentence()) NEXT_STRIDE(in->doneStride);
    spend(1);
    NEXT_STRIDE(in->cellStride);
}

push_jump:
    if (!numeric(in->a) || full(0)) goto fallback;
    spend(2);
    push(in->a);
    NEXT_AT(jumpTarget(variables[in->a].value, in->ctl == Op::EndWhile ? -1 : 0) + 1);

push_push_jump : {
    // Back to a «Пока» on numbers (op 1: resolveJump) while the label holds
    // its cell: nothing is pushed (see below), so the stack's room does not matter.
    if (in->op == 1 && numeric(in->a) && numeric(in->b) && variables[in->b].value == in->c) {
        spend(3);
        NEXT_SEQ(in->l1);
    }
    if (!numeric(in->a) || !numeric(in->b) || full(2)) goto fallback;
    spend(3);
    // (The target as compiled while the label holds its cell: see resolveJump.)
    std::int32_t to;
    if (in->c > 0 && variables[in->b].value == in->c)
        to = in->l1;
    else
        to = jumpTarget(variables[in->b].value, in->ctl == Op::EndWhile ? -1 : 0) + 1;
    // «КонецПока» back to a «Пока» whose test takes nothing from the stack,
    // which it leaves at the frame's base: the two values would not be seen.
    if (startsWhile(to)) NEXT_SEQ(to);
    push(in->a);
    push(in->b);
    NEXT_AT(to);
}

push_end:
    if (!numeric(in->a) || full(0)) goto fallback;
    if (endSentence()) {
        // The value would be pushed and taken off at once.
        spend(2);
        NEXT_BY(2);
    }
    spend(1);
    push(in->a);
    NEXT_BY(1);

end:
    if (!endSentence()) goto fallback;
    spend(1);
    NEXT_BY(1);

call_action:
operation:
fallback:
    // The first cell of instruction `in` in the general way.
    p = position();
single : {
    // One cell in the general way: the first cell of the entry.
    if (budgeted) {
        if (stepBudget == 0) {
            platform::postQuit(0);
            goto done;
        }
        --stepBudget;
    }
    std::int32_t value = codeValues.base[p];
    if (codeFlags.base[p] == 0) {
        const Variable& var = variables[value];
        if (var.kind != kText && !full(0)) {
            slots[++top].setNumber(var.value, var.kind, value);
        } else {
            handOver();
            pushVariable(value);
            takeBack();
        }
    } else if (value >= kBuiltinCount) {
        if (enterActionOnNumbers(value, p, top, slots, variables, base)) {
            inAction = true;
        } else {
            handOver();
            unsigned reportsBefore = reportCount;
            callUserAction(value);
            takeBack();
            if (reportCount != reportsBefore && platform::quitPosted()) goto done;
        }
    } else if (value == Op::Return) {
        bool stops = false;
        if (!returnOnNumbers(p, top, slots, variables, stops)) {
            handOver();
            int code = runOperation(value);
            takeBack();
            if (code == rc::kStop) goto done;
        } else {
            frames();
            if (stops) goto done;  // the run ends where the handler left it
        }
    } else if (value == Op::EndSentence && endSentence()) {
        // done on its fast path
    } else {
        // (Copies: the position and the top must not have their addresses
        // taken, or they would live in memory through the whole loop.)
        int t = top;
        std::int32_t q = p;
        if (value >= 0 && value != Op::EndSentence && fastOperation(value, slots, t, q)) {
            top = t;
            p = q;
        } else {
            handOver();
            int code = value >= 0 ? runOperation(value) : rc::kNone;
            takeBack();
            if (code == rc::kStop) goto done;  // the run ends where the handler left it
        }
    }
    NEXT_CHECKED(p + 1);
}

one_by_one:
    // The top is below the frame's base: the next cell runs in the general
    // way (a position outside the code is reported at `dispatch`).
    if (static_cast<std::uint32_t>(p) - 1 >= compiledCount) goto dispatch;
    goto single;

#undef END_AFTER
#undef NEXT_MICRO
#undef NEXT_BY
#undef NEXT_STRIDE
#undef NEXT_SEQ
#undef NEXT_CHECKED
#undef NEXT_AT
done:
    handOver();
    return result;
}

}  // namespace

int executor_detail::runCompiledForm(bool budgeted) { return budgeted ? runCompiled<true>() : runCompiled<false>(); }

}  // namespace tivar
