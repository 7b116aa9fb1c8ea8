// Compiling the CodeStream's cells into instructions (see compiled_code.h):
// each cell's entry is the longest known sequence that starts there, or the
// cell alone.
#include "core/compiled_code.h"

#include "core/symbols.h"
#include "core/variables.h"

namespace tivar {

CompiledCode compiledCode;

namespace {

// The operations that have a place in the sequences.
constexpr int kEnd = 0, kElement = 5, kIf = 10, kElse = 11, kWhile = 13, kEndWhile = 14, kAssign = 20;

struct NumberOperation {
    int (*handler)() = nullptr;
    NumberFunction number = nullptr;
};
NumberOperation numberOperations[kBuiltinCount];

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

// The longest expression of numbers from cell q (one value when it ends).
struct Found {
    std::uint32_t cells = 0;  // 0: none
    int operations = 0;
    std::uint32_t start = 0;  // its first ExpressionCell
    std::uint8_t count = 0;
};

// The cell of binary operation op: on the last two values, or on the last
// value and a Variable.
ExpressionCell::Code binaryCode(int op, bool withVariable) {
    using E = ExpressionCell;
    E::Code code;
    switch (op) {
    case Op::Power: code = E::Power; break;
    case Op::Product: code = E::Product; break;
    case Op::Quotient: code = E::Quotient; break;
    case Op::Sum: code = E::Sum; break;
    case Op::Difference: code = E::Difference; break;
    case Op::Less: code = E::Less; break;
    case Op::LessEqual: code = E::LessEqual; break;
    case Op::Greater: code = E::Greater; break;
    case Op::GreaterEqual: code = E::GreaterEqual; break;
    case Op::Equal: code = E::Equal; break;
    case Op::NotEqual: code = E::NotEqual; break;
    default: code = E::Function; break;
    }
    return withVariable ? static_cast<E::Code>(code + (E::PowerWithVariable - E::Power)) : code;
}

Found expressionAt(const Cells& c, std::uint32_t q) {
    using E = ExpressionCell;
    E cell[kExpressionCells];
    int n = 0, depth = 0, operations = 0;
    Found best;
    int bestCount = 0;
    std::uint32_t r = q;
    while (n < kExpressionCells && r - q + 3 <= kExpressionSpan) {
        if (c.element(r)) {
            if (depth == kExpressionDepth) break;
            cell[n++] = {E::LoadElement, 0, c.value(r), c.value(r + 1)};
            r += 3;
            ++depth;
        } else if (c.operand(r)) {
            if (depth == kExpressionDepth) break;
            cell[n++] = {E::Load, 0, c.value(r), 0};
            r += 1;
            ++depth;
        } else {
            int op = c.operationAt(r);
            int arity = op < 0 ? 0 : expressionArity(op);
            if (arity == 0 || depth < arity) break;
            const auto number = static_cast<std::uint8_t>(op);
            if (arity == 1) {
                cell[n++] = {op == Op::Negate ? E::Negate : E::Not, number, 0, 0};
            } else if (cell[n - 1].code == E::Load) {
                // The right operand is the Variable just before: read in place.
                cell[n - 1] = {binaryCode(op, true), number, cell[n - 1].a, 0};
            } else {
                cell[n++] = {binaryCode(op, false), number, 0, 0};
            }
            r += 1;
            depth -= arity - 1;
            ++operations;
        }
        if (depth == 1) {
            best.cells = r - q;
            best.operations = operations;
            bestCount = n;
        }
    }
    if (best.cells == 0) return best;
    best.start = static_cast<std::uint32_t>(compiledCode.expressions.size());
    best.count = static_cast<std::uint8_t>(bestCount);
    compiledCode.expressions.insert(compiledCode.expressions.end(), cell, cell + bestCount);
    return best;
}

void takeExpression(Instruction& in, const Found& e) {
    in.exprStart = e.start;
    in.exprCount = e.count;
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
    if (c.operand(q) && c.operation(q + 1, kAssign)) {
        in.step = Step::AssignV;
        in.b = c.value(q);
        in.ends = c.operation(q + 2, kEnd);
        in.cells = static_cast<std::uint8_t>(placeCells + 2 + (in.ends ? 1 : 0));
        return true;
    }
    std::size_t mark = compiledCode.expressions.size();
    Found e = expressionAt(c, q);
    if (e.cells == 0 || e.operations == 0 || !c.operation(q + e.cells, kAssign)) {
        compiledCode.expressions.resize(mark);
        return false;
    }
    in.step = Step::AssignExpr;
    takeExpression(in, e);
    in.ends = c.operation(q + e.cells + 1, kEnd);
    in.cells = static_cast<std::uint8_t>(placeCells + e.cells + 1 + (in.ends ? 1 : 0));
    return true;
}

Instruction matchOperand(const Cells& c, std::uint32_t p, Instruction in) {
    std::uint32_t q = p + 1;
    // Assignments: to a Variable, or to an array element.
    if (assignment(c, q, 1, in)) return in;
    if (c.element(p)) {
        in.element = true;
        in.c = c.value(p + 1);
        if (assignment(c, p + 3, 3, in)) return in;
        in.element = false;
    }
    // A test and «Если» / «Пока».
    std::size_t mark = compiledCode.expressions.size();
    Found e = expressionAt(c, p);
    if (e.cells == 1 && !c.element(p)) {
        Instruction cond = in;
        cond.form = TestForm::Variable;
        if (conditionTail(c, q, 1, cond)) return cond;
    } else if (e.cells > 0 && e.operations > 0) {
        Instruction cond = in;
        cond.form = TestForm::Expression;
        takeExpression(cond, e);
        if (conditionTail(c, p + e.cells, e.cells, cond)) return cond;
        in.step = Step::Expression;
        takeExpression(in, e);
        in.cells = static_cast<std::uint8_t>(e.cells);
        return in;
    }
    compiledCode.expressions.resize(mark);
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
        Found next = expressionAt(c, q);
        compiledCode.expressions.resize(mark);
        if (next.operations > 0) return in;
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

void registerNumberFunction(int op, int (*handler)(), NumberFunction number) {
    if (op >= 0 && op < kBuiltinCount) numberOperations[op] = {handler, number};
}

NumberFunction numberFunction(int op) {
    const NumberOperation& n = numberOperations[op];
    return n.handler && operationTable[op] == n.handler ? n.number : nullptr;
}

NumberFunction registeredNumberFunction(int op) { return numberOperations[op].number; }

void compileNewCells() {
    CompiledCode& cc = compiledCode;
    std::uint32_t count = codeValues.count;
    if (cc.generation != codeGeneration || count < cc.count) {
        cc.generation = codeGeneration;
        cc.count = 0;
        cc.expressions.clear();
    }
    if (cc.count == count) return;
    if (cc.at.size() < std::size_t(count) + 1) {
        std::size_t want = cc.at.size() < 4096 ? 4096 : cc.at.size();
        while (want < std::size_t(count) + 1) want *= 2;
        cc.at.resize(want);
    }
    // The entries of the last cells before may now be longer sequences.
    std::uint32_t from = cc.count > kLookahead ? cc.count - kLookahead + 1 : 1;
    Cells cells{count};
    for (std::uint32_t p = from; p <= count; ++p) cc.at[p] = match(cells, p);
    cc.count = count;
}

}  // namespace tivar
