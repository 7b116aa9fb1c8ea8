// Compiling the CodeStream's cells into instructions (see compiled_code.h):
// each cell's entry is the longest known sequence that starts there, or the
// cell alone.
#include "core/compiled_code.h"

#include <cmath>

#include "core/symbols.h"
#include "core/values.h"
#include "core/variables.h"

namespace tivar {

CompiledCode compiledCode;

namespace {

// The operations that have a place in the sequences.
constexpr int kEnd = 0, kElement = 5, kIf = 10, kElse = 11, kWhile = 13, kEndWhile = 14, kAssign = 20;

// The handler each registered number function was registered beside.
int (*numberHandlers[kBuiltinCount])() = {};

// How many values an operation of an expression of numbers takes; 0 when it
// is not one. Its formal count must say the same, since the handler that
// runs in its place takes that many.
int expressionArity(int op) {
    int arity = 0;
    if ((op >= Op::Power && op <= Op::Difference) || (op >= Op::Less && op <= Op::Equal) || op == Op::NotEqual)
        arity = 2;
    else if (op == Op::Negate || op == Op::Not)
        arity = 1;
    else if (op >= 0 && op < kBuiltinCount && numberFunction(op))
        arity = 2;
    if (arity == 0 || symbolTable[static_cast<std::uint32_t>(op)].formalCount != arity) return 0;
    return arity;
}
bool isComparison(int op) { return (op >= Op::Less && op <= Op::Equal) || op == Op::NotEqual; }
bool isBinaryOnStack(int op) { return op == Op::Product || op == Op::Sum || op == Op::Difference || isComparison(op); }

// The cells up to `last` as they are looked at while matching.
struct Cells {
    std::uint32_t last;
    bool operand(std::uint32_t p) const { return p <= last && codeFlags[p] == 0; }
    bool operation(std::uint32_t p, int op) const { return p <= last && codeFlags[p] != 0 && codeValues[p] == op; }
    // An operation 0-127 (not a user action), or -1.
    int operationAt(std::uint32_t p) const {
        if (p > last || codeFlags[p] == 0) return -1;
        std::int32_t v = codeValues[p];
        return v >= 0 && v < kBuiltinCount ? v : -1;
    }
    std::int32_t value(std::uint32_t p) const { return codeValues[p]; }
    // "A I elem": an array element of two operands.
    bool element(std::uint32_t p) const { return operand(p) && operand(p + 1) && operation(p + 2, kElement); }
};

// One cell of an expression of numbers as it is found, in the order of
// the cells: a Variable or an array element pushed (a the Variable or the
// array, b the index Variable), a unary operation, or a binary operation
// on the last two values or (WithVariable) on the last value and Variable a.
struct Cell {
    enum Kind : std::uint8_t { Load, LoadElement, Unary, Binary, BinaryWithVariable } kind;
    std::uint8_t op;
    std::int32_t a, b;
};

// The longest expression of numbers from cell q (one value when it ends).
struct Found {
    std::uint32_t cells = 0;  // 0: none
    int operations = 0;
    int count = 0;
    Cell cell[kExpressionCells];
};

// The first of the three micro-steps of binary operation op.
Micro::Code binaryCode(int op) {
    int k;
    switch (op) {
    case Op::Power: k = 0; break;
    case Op::Product: k = 1; break;
    case Op::Quotient: k = 2; break;
    case Op::Sum: k = 3; break;
    case Op::Difference: k = 4; break;
    case Op::Less: k = 5; break;
    case Op::LessEqual: k = 6; break;
    case Op::Greater: k = 7; break;
    case Op::GreaterEqual: k = 8; break;
    case Op::Equal: k = 9; break;
    case Op::NotEqual: k = 10; break;
    case Op::Remainder: k = 12; break;  // registered, and computed in place
    default: k = 11; break;             // a registered function
    }
    return static_cast<Micro::Code>(Micro::PowerOnStack + 3 * k);
}
enum BinaryForm { kOnStack = 0, kWithVariable = 1, kOfVariables = 2 };

Found expressionAt(const Cells& c, std::uint32_t q) {
    Found best;
    Cell cell[kExpressionCells];
    int n = 0, depth = 0, operations = 0;
    std::uint32_t r = q;
    while (n < kExpressionCells && r - q + 3 <= kExpressionSpan) {
        if (c.element(r)) {
            if (depth == kExpressionDepth) break;
            cell[n++] = {Cell::LoadElement, 0, c.value(r), c.value(r + 1)};
            r += 3;
            ++depth;
        } else if (c.operand(r)) {
            if (depth == kExpressionDepth) break;
            cell[n++] = {Cell::Load, 0, c.value(r), 0};
            r += 1;
            ++depth;
        } else {
            int op = c.operationAt(r);
            int arity = op < 0 ? 0 : expressionArity(op);
            if (arity == 0 || depth < arity) break;
            const auto number = static_cast<std::uint8_t>(op);
            if (arity == 1) {
                cell[n++] = {Cell::Unary, number, 0, 0};
            } else if (cell[n - 1].kind == Cell::Load) {
                // The right operand is the Variable just before: read in place.
                cell[n - 1] = {Cell::BinaryWithVariable, number, cell[n - 1].a, 0};
            } else {
                cell[n++] = {Cell::Binary, number, 0, 0};
            }
            r += 1;
            depth -= arity - 1;
            ++operations;
        }
        if (depth == 1) {
            best.cells = r - q;
            best.operations = operations;
            best.count = n;
        }
    }
    for (int i = 0; i < best.count; ++i) best.cell[i] = cell[i];
    return best;
}

// The operation that gives the same result with its operands swapped; -1
// for none.
int swapped(int op) {
    switch (op) {
    case Op::Sum:
    case Op::Product:
    case Op::Equal:
    case Op::NotEqual: return op;
    case Op::Less: return Op::Greater;
    case Op::LessEqual: return Op::GreaterEqual;
    case Op::Greater: return Op::Less;
    case Op::GreaterEqual: return Op::LessEqual;
    default: return -1;
    }
}

// The cells with "x (value) op" made "(value) x op'" where op' is op with
// its operands swapped: the value then stays in the accumulator and x is
// read in place («Итог + Номер * 2» as «Номер * 2 + Итог»). Nothing is
// changed while an expression is evaluated, so the order of the reads
// does not matter.
int reordered(const Found& e, Cell* out) {
    int n = 0, values = 0;
    int start[kExpressionCells];  // where each value on the stack starts
    for (int i = 0; i < e.count; ++i) {
        const Cell& cell = e.cell[i];
        if (cell.kind == Cell::Load || cell.kind == Cell::LoadElement) start[values++] = n;
        if (cell.kind == Cell::Binary) {
            const int right = start[--values], left = start[values - 1];
            const int other = swapped(cell.op);
            if (other >= 0 && right - left == 1 && out[left].kind == Cell::Load) {
                const std::int32_t x = out[left].a;
                for (int k = left; k + 1 < n; ++k) out[k] = out[k + 1];
                out[n - 1] = {Cell::BinaryWithVariable, static_cast<std::uint8_t>(other), x, 0};
                continue;
            }
        }
        out[n++] = cell;
    }
    return n;
}

// The byte offset of Variable v in the VariableTable: how the micro-steps
// and the steps on two Variables name their operands.
std::int32_t offsetOf(std::int32_t v) { return v * static_cast<std::int32_t>(sizeof(Variable)); }

// The expression's micro-steps for the accumulator, then `done`.
void takeExpression(Instruction& in, const Found& e, Micro::Code done) {
    Cell cells[kExpressionCells];
    const int count = reordered(e, cells);
    std::vector<Micro>& out = compiledCode.micros;
    in.micro = static_cast<std::uint32_t>(out.size());
    const std::size_t first = out.size();
    bool live = false;  // whether the accumulator holds a value
    for (int i = 0; i < count; ++i) {
        const Cell& cell = cells[i];
        switch (cell.kind) {
        case Cell::Load:
            out.push_back({live ? Micro::PushLoad : Micro::Load, 0, offsetOf(cell.a), 0});
            live = true;
            break;
        case Cell::LoadElement:
            out.push_back({live ? Micro::PushLoadElement : Micro::LoadElement, 0, offsetOf(cell.a), offsetOf(cell.b)});
            live = true;
            break;
        case Cell::Unary: out.push_back({cell.op == Op::Negate ? Micro::Negate : Micro::Not, cell.op, 0, 0}); break;
        case Cell::Binary:
            out.push_back({static_cast<Micro::Code>(binaryCode(cell.op) + kOnStack), cell.op, 0, 0});
            break;
        case Cell::BinaryWithVariable:
            if (out.size() > first && out.back().code == Micro::Load) {
                // Two Variables: the accumulator is loaded and used at once.
                out.back() = {static_cast<Micro::Code>(binaryCode(cell.op) + kOfVariables), cell.op, out.back().a,
                              offsetOf(cell.a)};
            } else {
                out.push_back(
                    {static_cast<Micro::Code>(binaryCode(cell.op) + kWithVariable), cell.op, offsetOf(cell.a), 0});
            }
            break;
        }
    }
    out.push_back({done, 0, 0, 0});
}

Instruction single(const Cells& c, std::uint32_t p) {
    Instruction in{};
    in.cells = 1;
    in.a = c.value(p);
    if (codeFlags[p] == 0)
        in.step = Step::Push;
    else if (in.a > 127)
        in.step = Step::CallAction;
    else if (in.a == kEnd)
        in.step = Step::End;
    else if (in.a == Op::Return)
        in.step = Step::Return;
    else
        in.step = Step::Operation;
    return in;
}

// "L1 L2 ctl [;]" from cell q after a test of `testCells` cells.
bool conditionTail(const Cells& c, std::uint32_t q, std::uint32_t testCells, Instruction& in) {
    if (!c.operand(q) || !c.operand(q + 1)) return false;
    int ctl = c.operationAt(q + 2);
    if (ctl != kIf && ctl != kWhile) return false;
    in.step = Step::Condition;
    in.l1 = c.value(q);
    in.l2 = c.value(q + 1);
    in.ctl = static_cast<std::uint8_t>(ctl);
    in.ends = c.operation(q + 3, kEnd);
    in.cells = static_cast<std::uint8_t>(testCells + 3 + (in.ends ? 1 : 0));
    return true;
}

// "place value =" where the place's cells end before q: AssignV or AssignExpr.
bool assignment(const Cells& c, std::uint32_t q, std::uint32_t placeCells, Instruction& in) {
    if (!in.element && in.a <= 0) return false;  // no Variable: the handler's case
    if (c.operand(q) && c.value(q) > 0 && c.operation(q + 1, kAssign)) {
        in.step = Step::AssignV;
        in.b = c.value(q);
        in.ends = c.operation(q + 2, kEnd);
        in.cells = static_cast<std::uint8_t>(placeCells + 2 + (in.ends ? 1 : 0));
        return true;
    }
    Found e = expressionAt(c, q);
    if (e.cells == 0 || e.operations == 0 || !c.operation(q + e.cells, kAssign)) return false;
    in.step = Step::AssignExpr;
    takeExpression(in, e, Micro::DoneAssign);
    in.ends = c.operation(q + e.cells + 1, kEnd);
    if (in.ends && !in.element) compiledCode.micros.back().code = Micro::DoneSet;
    in.cells = static_cast<std::uint8_t>(placeCells + e.cells + 1 + (in.ends ? 1 : 0));
    return true;
}

// The most Variables a Call pushes.
constexpr std::uint32_t kCallPushes = 8;

// "a1 .. ak call": the Variables up to a user action's call.
bool callAt(const Cells& c, std::uint32_t p, Instruction& in) {
    std::uint32_t k = 0;
    while (k < kCallPushes && c.operand(p + k)) ++k;
    const std::uint32_t q = p + k;
    if (k == 0 || q > c.last || codeFlags[q] == 0 || c.value(q) < kBuiltinCount) return false;
    in.step = Step::Call;
    in.b = c.value(q);
    in.op = static_cast<std::uint8_t>(k);  // the pushes
    in.cells = static_cast<std::uint8_t>(k + 1);
    in.micro = static_cast<std::uint32_t>(compiledCode.micros.size());
    for (std::uint32_t i = 0; i < k; ++i) compiledCode.micros.push_back({Micro::Load, 0, offsetOf(c.value(p + i)), 0});
    return true;
}

Instruction matchOperand(const Cells& c, std::uint32_t p, Instruction in) {
    std::uint32_t q = p + 1;
    if (callAt(c, p, in)) return in;
    // Assignments: to a Variable, or to an array element.
    if (assignment(c, q, 1, in)) return in;
    if (c.element(p)) {
        in.element = true;
        in.c = c.value(p + 1);
        if (assignment(c, p + 3, 3, in)) return in;
        in.element = false;
    }
    // A test and «Если» / «Пока».
    Found e = expressionAt(c, p);
    if (e.cells == 1 && !c.element(p)) {
        Instruction cond = in;
        cond.form = TestForm::Variable;
        if (conditionTail(c, q, 1, cond)) return cond;
    } else if (e.cells > 0 && e.operations > 0) {
        Instruction cond = in;
        cond.form = TestForm::Expression;
        if (conditionTail(c, p + e.cells, e.cells, cond)) {
            cond.step = Step::Test;
            takeExpression(cond, e, cond.ctl == kWhile ? Micro::DoneWhile : Micro::DoneIf);
            return cond;
        }
        in.step = Step::Expression;
        takeExpression(in, e, Micro::DoneExpression);
        in.cells = static_cast<std::uint8_t>(e.cells);
        return in;
    }
    if (c.element(p)) {
        in.step = Step::Element;
        in.b = c.value(q);
        in.cells = 3;
        return in;
    }
    if (c.operand(q)) {
        // a b: unless b starts a longer step of its own.
        int after = c.operationAt(q + 1);
        if (after == kElse || after == kEndWhile) {
            in.step = Step::PushPushJump;
            in.b = c.value(q);
            in.ctl = static_cast<std::uint8_t>(after);
            in.cells = 3;
            return in;
        }
        if (after == kEnd || isBinaryOnStack(after) || c.element(q)) return in;
        if (expressionAt(c, q).operations > 0) return in;
        in.step = Step::PushPush;
        in.b = c.value(q);
        in.cells = 2;
        return in;
    }
    int op = c.operationAt(q);
    if (isBinaryOnStack(op)) {  // b op: the left operand is on the stack
        Instruction cond = in;
        cond.form = TestForm::TopAndVariable;
        cond.b = c.value(p);
        cond.op = static_cast<std::uint8_t>(op);
        if (isComparison(op) && conditionTail(c, q + 1, 2, cond)) return cond;
        in.step = Step::BinaryV;
        in.b = c.value(p);
        in.op = static_cast<std::uint8_t>(op);
        in.cells = 2;
        return in;
    }
    if (op == kElse || op == kEndWhile) {
        in.step = Step::PushJump;
        in.ctl = static_cast<std::uint8_t>(op);
        in.cells = 2;
        return in;
    }
    if (op == kEnd) {
        in.step = Step::PushEnd;
        in.cells = 2;
    }
    return in;
}

// The comparison of a comparison's OfVariables micro-step; -1 for none.
int comparisonOf(Micro::Code code) {
    switch (code) {
    case Micro::LessOfVariables: return Op::Less;
    case Micro::LessEqualOfVariables: return Op::LessEqual;
    case Micro::GreaterOfVariables: return Op::Greater;
    case Micro::GreaterEqualOfVariables: return Op::GreaterEqual;
    default: return -1;
    }
}

// An AssignExpr or Test whose expression is one operation of two Variables
// made a step of its own.
void specialise(Instruction& in) {
    if (in.step != Step::AssignExpr && in.step != Step::Test) return;
    const Micro& first = compiledCode.micros[in.micro];
    const Micro& then = compiledCode.micros[in.micro + 1];
    if (in.step == Step::AssignExpr && (then.code == Micro::DoneAssign || then.code == Micro::DoneSet)) {
        Step step = first.code == Micro::SumOfVariables          ? Step::AssignSum
                    : first.code == Micro::DifferenceOfVariables ? Step::AssignDifference
                    : first.code == Micro::ProductOfVariables    ? Step::AssignProduct
                                                                 : Step::Count;
        if (step == Step::Count) return;
        in.step = step;
        in.ctl = then.code;
        in.l1 = first.a;
        in.l2 = first.b;
    } else if (in.step == Step::Test && (then.code == Micro::DoneWhile || then.code == Micro::DoneIf)) {
        int op = comparisonOf(first.code);
        if (op < 0) return;
        // a > b is b < a, a >= b is b <= a (also for NaN: both false).
        const bool turned = op == Op::Greater || op == Op::GreaterEqual;
        const bool orEqual = op == Op::LessEqual || op == Op::GreaterEqual;
        if (then.code == Micro::DoneWhile)
            in.step = orEqual ? Step::WhileLessEqual : Step::WhileLess;
        else
            in.step = orEqual ? Step::IfLessEqual : Step::IfLess;
        in.a = turned ? first.b : first.a;
        in.b = turned ? first.a : first.b;
    }
}

// The cell label Variable v holds now, where a jump to it is decided on
// the cell alone (1 .. count - 1: see jumpTarget); 0 otherwise.
std::int32_t heldCell(std::int32_t v) {
    if (v <= 0 || static_cast<std::uint32_t>(v) > variableTable.count) return 0;
    const Variable& label = variableTable[v];
    const double x = label.value;
    if (label.kind == kText || !(x >= 1 && x < static_cast<double>(codeValues.count)) || x != std::trunc(x)) return 0;
    return static_cast<std::int32_t>(x);
}

// The jump of «КонецПока» / «Иначе» after two pushes, and the jump of a
// false «Если» test, resolved from the labels as they hold now (by the
// time a program runs, its labels hold their cells): the run takes the
// target while the labels still hold what they held here.
// A «КонецПока» whose target, compiled before it (a jump back), starts a
// «Пока» on a test of numbers is marked (op 1): that step takes nothing
// from the stack and leaves it at the frame's base, so the jump need not
// push. (Where the target's entry is compiled again, so is the jump's,
// which comes after it.)
void resolveJump(Instruction& in, std::uint32_t p) {
    if (in.step == Step::PushPushJump) {
        in.c = heldCell(in.b);  // c: the cell; l1: the step the jump goes on with
        in.l1 = in.c + (in.ctl == Op::EndWhile ? -1 : 0) + 1;
        in.op = 0;
        if (in.c > 0 && in.l1 >= 1 && static_cast<std::uint32_t>(in.l1) < p) {
            if (startsWhileOnNumbers(compiledCode.at[static_cast<std::uint32_t>(in.l1)])) in.op = 1;
        }
    } else if ((in.step == Step::Test && in.ctl == Op::If) || in.step == Step::IfLess || in.step == Step::IfLessEqual) {
        // c: the else label's cell (op 3: its «Иначе» and the step after it), or
        // with no else label (holding 0), the end label's (op 1: the step after it).
        const Variable& elseLabel = variableTable[in.l2];
        const bool noElse = elseLabel.kind != kText && elseLabel.value == 0;
        in.c = heldCell(noElse ? in.l1 : in.l2);
        in.op = noElse ? 1 : 3;
    }
}

Instruction match(const Cells& c, std::uint32_t p) {
    Instruction in = single(c, p);
    if (in.step == Step::Push) return matchOperand(c, p, in);
    if (in.step == Step::Operation) {
        int op = in.a;
        if (op == kAssign && c.operation(p + 1, kEnd)) {
            in.step = Step::AssignEnd;
            in.cells = 2;
            return in;
        }
        if (isComparison(op)) {
            Instruction cond = in;
            cond.form = TestForm::TopTwo;
            cond.op = static_cast<std::uint8_t>(op);
            if (conditionTail(c, p + 1, 1, cond)) return cond;
        }
    }
    return in;
}

}  // namespace

NumberFunction registeredNumberFunctions[kBuiltinCount];

void registerNumberFunction(int op, int (*handler)(), NumberFunction number) {
    if (op < 0 || op >= kBuiltinCount) return;
    numberHandlers[op] = handler;
    registeredNumberFunctions[op] = number;
}

NumberFunction numberFunction(int op) {
    int (*handler)() = numberHandlers[op];
    return handler && operationTable[op] == handler ? registeredNumberFunctions[op] : nullptr;
}

void compileNewCells() {
    CompiledCode& cc = compiledCode;
    std::uint32_t count = codeValues.count;
    if (cc.generation != codeGeneration || count < cc.count) {
        cc.generation = codeGeneration;
        cc.count = 0;
        cc.micros.clear();
    }
    if (cc.count == count) return;
    if (cc.at.size() < std::size_t(count) + 2) {
        // (Doubling from what the cells need: a small program's table stays a
        // few pages, each of which start-up would otherwise fault in.)
        std::size_t want = cc.at.empty() ? std::size_t(count) + 2 : cc.at.size();
        while (want < std::size_t(count) + 2) want *= 2;
        cc.at.resize(want);
    }
    // The entries of the last cells before may now be longer sequences.
    std::uint32_t from = cc.count > kLookahead ? cc.count - kLookahead + 1 : 1;
    Cells cells{count};
    for (std::uint32_t p = from; p <= count; ++p) {
        Instruction& in = cc.at[p];
        in = match(cells, p);
        specialise(in);
        resolveJump(in, p);
        in.done = static_cast<std::uint8_t>(in.cells - (in.ends ? 1 : 0));
        in.doneStride = static_cast<std::uint16_t>(in.done * sizeof(Instruction));
        in.cellStride = static_cast<std::uint16_t>(in.cells * sizeof(Instruction));
    }
    cc.at[count + 1] = Instruction{};
    cc.at[count + 1].step = Step::PastTheCode;
    cc.count = count;
}

}  // namespace tivar
