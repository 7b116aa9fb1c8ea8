// The compiled form of the CodeStream: one decoded instruction for every
// cell, made as the cells are added, which the executor runs in place of
// decoding each cell from its flag and value; an expression of numbers
// within an instruction is a list of micro-steps on an accumulator. (core/
// README.md: how it is run, tested, and how a new operation gets a fast path.)
//
// Invariants (what makes the compiled form safe to change):
// - The entry of cell p stands for running the cells p .. p + cells - 1
//   one after the other, exactly as the plain interpretation would run them:
//   the same Variables changed, the same stack top and slots 1..top, the
//   same position after it, the same step budget spent. Jumps leave it
//   where the control cell would. Slots above the top that are also above
//   the current frame's base are free: an instruction may leave out the
//   values the cells would push and take off again (an assignment's place
//   and value, a test and its labels) only while the top is at or above
//   that base, since a Sentence's end brings the top back to the base and
//   the slots below it are seen again. So no step starts with the top
//   below the base: after a cell that leaves it there, the run takes the
//   cells one by one until it is back.
// - Every cell has its own entry, also the cells in the middle of a longer
//   instruction, so a jump may land on any cell.
// - An instruction whose operands are not what its fast path handles (a
//   text, a failed value, a full stack, a step budget nearly spent, a
//   division by zero, an equality of numbers that are not whole) runs only
//   its first cell, in the general way, and the run goes on from the next
//   cell's entry. It decides that before it changes anything.
// - Operands name Variables (by number, or by byte offset in the
//   micro-steps and the steps on two Variables), read when the instruction
//   runs: a literal or a label is a Variable like any other, and what it holds may
//   change. Only the cells' flags and values are read when compiling, and
//   the labels of the commonest jumps: their targets are compiled from
//   what the labels hold then (by the time code runs, its labels hold their
//   cells), and a jump takes the compiled target only while its labels
//   still hold what they held (resolveJump).
// - The CodeStream only grows (new Sentences at the end, from the
//   translator, "ВыполнитьТекст" or a module file) or is reset for a new
//   program; compileNewCells follows it, redoing the last entries, whose
//   sequences the new cells may lengthen. The entry after the last cell is
//   PastTheCode, so a step may go on to its next cell without a bounds check.
#pragma once
#include <cstdint>
#include <vector>

#include "core/operations.h"

namespace tivar {

enum class Step : std::uint8_t {
    // One cell.
    Push,        // a: Variable
    CallAction,  // a: user action
    Operation,   // a: operation number (its fast path, else its handler)
    End,         // «;»
    // Several cells.
    PushPush,      // a b                 two Variables pushed
    Element,       // A I elem            an array element pushed (A the array, I the index)
    Expression,    // expr                its value pushed (an expression, below)
    BinaryV,       // b op                the top slot op Variable b
    AssignV,       // place b = [;]       place = Variable b
    AssignExpr,    // place expr = [;]    place = the expression's number
    AssignEnd,     // = ;                 an assignment that ends its Sentence
    Condition,     // test L1 L2 ctl [;]  «Если» / «Пока» (ctl 10 / 13) on a test (form), but Test
    PushJump,      // L ctl               «Иначе» / «КонецПока»: the label pushed, the jump
    PushPushJump,  // a L ctl             the same after a value pushed (b the label)
    PushEnd,       // a ;                 a value pushed and the Sentence ended
    Test,          // expr L1 L2 ctl [;]  «Если» / «Пока» on an expression of numbers
    Call,          // a1 .. ak call       k Variables pushed and user action b called
    Return,        // «КонецДействия» and the return of «Возврат»
    // The commonest AssignExpr and Test, without their micro-steps (their
    // two Variables, l1 and l2 or a and b, named by byte offsets as in a Micro):
    AssignSum,         // place = Variable l1 + Variable l2 (Difference, Product alike)
    AssignDifference,  //
    AssignProduct,     //
    WhileLess,         // «Пока» on Variable a < Variable b (a > b turned round)
    WhileLessEqual,    // «Пока» on Variable a <= Variable b (a >= b turned round)
    IfLess,            // «Если» alike
    IfLessEqual,       //
    PastTheCode,       // (none)              the entry after the last cell (its `cells` 0)
    Count
};

// Where a Condition's test comes from.
enum class TestForm : std::uint8_t {
    Expression,      // an expression of numbers
    Variable,        // one Variable
    TopAndVariable,  // b op: the left operand on the stack
    TopTwo,          // op: both operands on the stack
};

// The binary operations of an expression of numbers.
#define TIVAR_MICRO_BINARY(X) \
    X(Power)                  \
    X(Product)                \
    X(Quotient)               \
    X(Sum)                    \
    X(Difference)             \
    X(Less)                   \
    X(LessEqual)              \
    X(Greater)                \
    X(GreaterEqual)           \
    X(Equal)                  \
    X(NotEqual)               \
    X(Function)               \
    X(Remainder)

// One micro-step of an expression of numbers, compiled for an accumulator
// (the last value) and a small stack of the values under it: a Variable or
// an array element loaded (Push…: the accumulator goes on the stack
// first; a the Variable or the array, b the index Variable), a unary
// operation on the accumulator, or a binary operation on the value under
// it and the accumulator (…OnStack), on the accumulator and Variable a
// (…WithVariable), or on Variables a and b (…OfVariables). `op` is the
// operation's number (for Function). «Остаток», while the library's
// handler is its one, is Remainder: core's remainderOf, in place. The last micro-step of an
// instruction's list goes on with its step (Done…). The Variables a and b
// are named by their byte offsets in the VariableTable (Variable number ×
// its size), which address them without scaling.
struct Micro {
    enum Code : std::uint8_t {
        Load,
        LoadElement,
        PushLoad,
        PushLoadElement,
        Negate,
        Not,
#define TIVAR_MICRO_CODES(name) name##OnStack, name##WithVariable, name##OfVariables,
        TIVAR_MICRO_BINARY(TIVAR_MICRO_CODES)
#undef TIVAR_MICRO_CODES
            DoneAssign,  // AssignExpr: the place takes the accumulator
        DoneSet,         // the same where the place is Variable a and the «;» is part of the step
        DoneIf,          // Test with «Если»: the accumulator is the test
        DoneWhile,       // Test with «Пока»
        DoneExpression,  // Expression: the accumulator is pushed
        Count
    } code;
    std::uint8_t op;
    std::int32_t a, b;
};

struct Instruction {
    Step step;
    std::uint8_t cells;    // how many cells it stands for
    std::uint8_t op;       // BinaryV, Condition (TopAndVariable, TopTwo): the operation;
                           // Call: the Variables pushed before the call (its Micros' Loads, by byte offsets);
                           // PushPushJump: 1 where it goes back to a «Пока» on numbers
    std::uint8_t ctl;      // Condition, PushJump: the control operation;
                           // AssignSum…: the micro-step its value goes on with (DoneAssign, DoneSet)
    TestForm form;         // Condition: where its test comes from
    bool ends;             // AssignV, AssignExpr, Condition: a «;» follows, part of the step
    bool element;          // AssignV, AssignExpr: the place is an array element (a, c), else Variable a
    std::uint8_t done;     // the cells before the «;» that ends it, if it does (else all)
    std::uint32_t micro;   // Expression, AssignExpr, Test: its first Micro
    std::int32_t a, b, c;  // Variables (or an operation / action number for the one-cell steps);
                           // PushPushJump, Test and IfLess…: c the compiled jump's cell
    std::int32_t l1, l2;   // Condition: the two label Variables; PushPushJump: l1 its target
    // The bytes from this entry to the entry `done` and `cells` cells on: a
    // step goes on by adding one of them, so the next entry's address waits
    // for one load and an add (not a count to scale).
    std::uint16_t doneStride, cellStride;
};

static_assert(sizeof(Instruction) == 36, "an instruction is 36 bytes");

// Whether an entry starts a «Пока» on a test of numbers: none of its cells
// takes a value from below its own, and it leaves the stack at the frame's
// base, so a jump back to it need not push. (Always inlined: the loop's
// file must define nothing another file could share.)
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline bool
startsWhileOnNumbers(const Instruction& in) {
    return in.step == Step::WhileLess || in.step == Step::WhileLessEqual ||
           (in.step == Step::Test && in.ctl == Op::While);
}

struct CompiledCode {
    std::vector<Instruction> at;  // index = cell (entry 0 unused; entry count + 1 PastTheCode)
    std::vector<Micro> micros;
    std::uint32_t count = 0;       // cells compiled
    std::uint32_t generation = 0;  // the CodeStream's generation they belong to
};
extern CompiledCode compiledCode;

// Brings the compiled form up to the CodeStream's cells (after a reset: all
// of them again). Cheap when nothing changed.
void compileNewCells();

// How far matching looks ahead of a cell (more than the longest step), an
// expression's most cells in the CodeStream, and its most cells and values
// at once (the accumulator and the stack under it) when compiled.
constexpr std::uint32_t kLookahead = 32;
constexpr std::uint32_t kExpressionSpan = 16;
constexpr int kExpressionCells = 16;
constexpr int kExpressionDepth = 8;

// An operation of two numbers that depends on nothing else (the library's
// remainder): `number` gives its result, or false where its handler must
// run instead (it would report). Its installer registers it beside its
// handler; expressions use it while that handler is the operation's one.
using NumberFunction = bool (*)(double a, double b, double& result);
void registerNumberFunction(int op, int (*handler)(), NumberFunction number);
// The function of operation op, when it may be used (its handler is the
// one it was registered with); null otherwise. The compiler asks; the
// compiled form, remade with every new program, then calls it as found.
NumberFunction numberFunction(int op);
extern NumberFunction registeredNumberFunctions[];
inline NumberFunction registeredNumberFunction(int op) { return registeredNumberFunctions[op]; }

}  // namespace tivar
