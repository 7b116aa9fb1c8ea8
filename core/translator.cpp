// The sentence translator (see translator.h).
#include "core/translator.h"

#include <cstdlib>
#include <cstring>

#include "core/checker.h"
#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/limits.h"
#include "core/string_pool.h"
#include "core/symbols.h"
#include "core/values.h"
#include "core/variables.h"
#include "core/vocabulary.h"

namespace tivar {

// Turns Sentences into postfix code cells. translateSentence splits one into words, handles action
// headers, ends and exits itself, and passes the rest to translateWords, which emits operands at
// once and keeps operators on a stack until an operator of lower or equal class, a bracket or the
// end pops them. Control words wait on that same stack and, once popped, become jumps through
// label Variables whose values are cell indexes. Labels still waiting for a closing word sit in
// translator.controlStack, which outlives the Sentence, so Sentences must arrive in program order.
TranslatorState translator;

namespace {

// Everything one Sentence needs while it is translated.
struct SentenceContext {
    std::vector<std::string> words;
    // Pending operation and action numbers; 0 is the mark of an open bracket.
    std::vector<int> operators;
    // True where an operand is expected, so that a minus there is a sign and not a subtraction.
    bool unary = false;
    bool condition = false;
    std::uint32_t firstCell = 0;
    bool full = false;  // the CodeStream refused a cell
    std::string_view text;
};

bool is(const std::string& w, int vocabularyNumber) {
    const std::string& v = word(vocabularyNumber);
    // An empty vocabulary word must match nothing, or it would equal the empty words that double
    // blanks leave.
    return !v.empty() && equalsNoCase(w, v);
}

// A full table is reported once per Sentence: later refused cells find full already set.
void emit(SentenceContext& s, std::int32_t value, std::uint8_t flag) {
    if (!emitCell(value, flag) && !s.full) {
        s.full = true;
        reportTableFull("Таблица команд программы", codeValues.limit() - 1);
    }
}

void emitOperation(SentenceContext& s, int op) { emit(s, op, 1); }
void emitOperandCell(SentenceContext& s, int variable) {
    if (variable > 0) emit(s, variable, 0);
}

// A label is a nameless Variable whose value is a cell index. The code refers to the Variable, so
// a forward target can be filled in later by setLabel.
int newLabel(double value = 0) { return newVariable({}, value, kLabel, translator.translationScope); }

// Reads the integer after the first character of a literal word (atoi-like).
long long literalNumber(const std::string& w, bool dropLast) {
    // An apostrophe word also loses its last character, so '12' reads as 12; the "12 made by
    // splitWords has no closing quote to drop.
    std::string digits = w.substr(1, dropLast && w.size() >= 2 ? w.size() - 2 : std::string::npos);
    return std::atoll(digits.c_str());
}

// A StringPool entry referred to by a literal Variable now belongs to it.
void takeEntry(long long entry, int variable) {
    // The range test keeps out the 0 that atoll gives for a word without digits.
    if (entry >= 1 && entry <= stringPool.count()) stringPool.setOwner(static_cast<std::uint32_t>(entry), variable);
}

// The Variable of a literal word (number, text, apostrophe reference, truth
// word, member-call mark), or 0 when the word is a name.
int literalVariable(const std::string& w, bool memberMark) {
    int scope = translator.translationScope;
    if (memberMark) return newVariable(":", 0, kUntyped, scope);
    unsigned char first = static_cast<unsigned char>(w[0]);
    if (first >= '0' && first <= '9') {
        std::string n = w;
        // 3,14 is read as 3.14, since parseNumber knows only the point.
        if (n.find(',', 1) != std::string::npos)
            for (char& c : n)
                if (c == ',') c = '.';
        std::string packed;
        for (char c : n)
            if (c != ' ') packed += c;
        return newVariable({}, parseNumber(packed), kNumber, scope);
    }
    if (first == '"' || first == '\'') {
        // The Variable holds the number of the pool entry, not the characters.
        long long entry = literalNumber(w, first == '\'');
        int v = newVariable({}, static_cast<double>(entry), kText, scope);
        takeEntry(entry, v);
        return v;
    }
    if (is(w, vs::kYes) || is(w, vs::kTrue)) return newVariable({}, 1, kUntyped, scope);
    if (is(w, vs::kNo) || is(w, vs::kFalse)) return newVariable({}, 0, kUntyped, scope);
    return 0;
}

// A literal gets a new Variable each time, while a name is looked up first and created only when
// missing. Taking an operand clears operandAllowed, so an operator, a bracket or a separator has
// to set it again before the next one is accepted.
void emitOperand(SentenceContext& s, const std::string& w, bool resultVariable, bool memberMark = false) {
    if (!translator.operandAllowed) return;  // two operands in a row: the second is dropped
    translator.functionAllowed = true;
    translator.operandAllowed = false;
    int v = literalVariable(w, memberMark);
    if (v == 0 && !memberMark) {
        v = findVariable(w, translator.translationScope);
        if (v == 0) v = newVariable(w, 0, kUntyped, translator.translationScope);
        if (resultVariable && translator.currentAction > 0) symbolTable[translator.currentAction].resultVariable = v;
    }
    emitOperandCell(s, v);
}

void pushControl(int kind, int label) { translator.controlStack.push_back({kind, label}); }

// Whether a structure that needs `entries` control stack entries fits; one
// that does not is reported once for its action, which is rejected, and it
// and its closing words emit nothing.
bool structureFits(SentenceContext& s, std::size_t entries) {
    // At 126 entries a conditional, which needs 2, is refused, while a repeat loop, which needs 1,
    // still fits. Once a structure is refused, those nested in it are refused too, and
    // rejectedDepth counts the levels so that closing words pair up.
    if (translator.rejectedDepth == 0 && translator.controlStack.size() + entries <= kControlStackLimit) return true;
    if (translator.rejectedDepth++ == 0) {
        reportTextWithDetail(cp("Слишком глубокая вложенность управляющих конструкций! "), std::string(s.text));
        rejectAction(translator.currentAction);
    }
    return false;
}

// A closing word of a rejected structure: nothing to emit.
bool closesRejected(int op) {
    if (translator.rejectedDepth == 0) return false;
    // Else belongs to a structure that stays open, so the depth does not change.
    if (op != Op::Else) --translator.rejectedDepth;
    return true;
}

int topKind() { return translator.controlStack.empty() ? 0 : translator.controlStack.back().kind; }
int popLabel() {
    int label = translator.controlStack.back().label;
    translator.controlStack.pop_back();
    return label;
}
void setLabel(int label, double value) {
    if (label > 0) variableTable[label].value = value;
}

// Compiles a control word as it leaves the operator stack. codeCount() is the index of the last
// cell written, so a setLabel right after an emit stores that cell's own index. Opening words
// create and push labels; a closing word checks the kind on top and returns 2 to 5, before
// emitting anything, when it does not match.
int compileControl(SentenceContext& s, int op) {
    if ((op == Op::Else || op == Op::EndIf || op == Op::EndWhile || op == Op::Until) && closesRejected(op)) return 1;
    switch (op) {
    case Op::If: {
        if (!structureFits(s, 2)) return 1;
        int l1 = newLabel(), l2 = newLabel();
        emitOperandCell(s, l1);
        emitOperandCell(s, l2);
        emitOperation(s, Op::If);
        // The end label goes below the else label, because Else pops l2 and must leave l1 for
        // EndIf to fill in.
        pushControl(1, l1);
        pushControl(2, l2);
        return 1;
    }
    case Op::Else: {
        if (topKind() != 2) return 2;
        int l2 = popLabel();
        int l1 = translator.controlStack.empty() ? 0 : translator.controlStack.back().label;
        emitOperandCell(s, l2);
        // With 19 cells written before, l2 is cell 20 and gets the value 20; l1 and the operation
        // follow as cells 21 and 22.
        setLabel(l2, codeCount());
        emitOperandCell(s, l1);
        emitOperation(s, Op::Else);
        return 1;
    }
    case Op::EndIf: {
        // No Else came, so l2 is dropped and its value stays 0.
        if (topKind() == 2) popLabel();
        if (topKind() != 1) return 3;
        int l1 = popLabel();
        // This operand is only a landing place: l1 gets its index, and a jump through l1 goes on
        // at the cell after it.
        emitOperandCell(s, static_cast<int>(variableTable.count));
        setLabel(l1, codeCount());
        return 1;
    }
    case Op::While: {
        if (!structureFits(s, 2)) return 1;
        // l3 points at the first cell of this Sentence, so that the jump back evaluates the
        // condition again.
        int l3 = newLabel(s.firstCell);
        int l4 = newLabel();
        emitOperandCell(s, l3);
        emitOperandCell(s, l4);
        emitOperation(s, Op::While);
        pushControl(3, l3);
        pushControl(4, l4);
        return 1;
    }
    case Op::EndWhile: {
        if (topKind() != 4) return 4;
        int l4 = popLabel();
        emitOperandCell(s, static_cast<int>(variableTable.count));
        // A false condition goes on at the value of l4 plus 3. If the operand above is cell 40, l3
        // is cell 41 and EndWhile cell 42, so execution continues at 43, just past the loop.
        setLabel(l4, codeCount());
        if (topKind() == 3) emitOperandCell(s, popLabel());
        emitOperation(s, Op::EndWhile);
        return 1;
    }
    case Op::Do: {
        if (!structureFits(s, 1)) return 1;
        int l5 = newLabel();
        emitOperandCell(s, l5);
        // The loop starts at its own label cell, so the target is known at once and Until only has
        // to refer to it.
        setLabel(l5, codeCount());
        emitOperation(s, Op::Do);
        pushControl(5, l5);
        return 1;
    }
    case Op::Until: {
        if (topKind() != 5) return 5;
        emitOperandCell(s, popLabel());
        emitOperation(s, Op::Until);
        return 1;
    }
    default: emitOperation(s, op); return 1;
    }
}

// Takes the top operator off the stack and compiles or emits it.
void popOperator(SentenceContext& s) {
    int op = s.operators.back();
    s.operators.pop_back();
    // Numbers outside the control range are emitted as they are, including user action indexes
    // from 200 up.
    if (op >= Op::If && op <= Op::Until)
        compileControl(s, op);
    else
        emitOperation(s, op);
}

bool pushOperator(SentenceContext& s, int op) {
    if (static_cast<int>(s.operators.size()) >= kOperatorStackLimit) {
        reportTextWithDetail(cp("Слишком сложное выражение в предложении! "), std::string(s.text));
        return false;
    }
    s.operators.push_back(op);
    return true;
}

// The class byte is the precedence: a waiting operator of higher or equal class is emitted before
// the new one is pushed.
int classOf(int entry) { return symbolTable[entry].classByte; }

// Pops down to the bracket mark; false when there is none.
bool popToBracket(SentenceContext& s, bool dropMark) {
    while (!s.operators.empty() && s.operators.back() != 0) popOperator(s);
    if (s.operators.empty()) return false;
    // A separator keeps the mark, so the next argument is still inside the bracket; a closing
    // bracket removes it.
    if (dropMark) s.operators.pop_back();
    return true;
}

const std::string& nextWord(SentenceContext& s, std::size_t k) {
    static const std::string none;
    // Past the end this gives an empty word, so callers can compare without a range check.
    return k + 1 < s.words.size() ? s.words[k + 1] : none;
}

// Step h: a built-in operation or function j; false ends the Sentence.
bool translateBuiltin(SentenceContext& s, std::size_t& k, int j) {
    if (j == Op::MemberCall) {
        // The mark is an operand in its own right and must be let through even directly after
        // another operand.
        translator.operandAllowed = true;
        emitOperand(s, ":", false, true);
    }
    translator.operandAllowed = true;
    // Operations from MemberCall up need functionAllowed, which the previous one of them cleared
    // and which an operand, a bracket or a lower operation sets again. MemberCall itself passes,
    // because emitting its mark has just set it.
    if (j >= Op::MemberCall && !translator.functionAllowed) return false;
    translator.functionAllowed = j < Op::MemberCall;
    if (j == Op::Assign) {
        bool rewritten = false;
        if (nextWord(s, k) == "<") j = Op::LessEqual, ++k, rewritten = true;
        if (nextWord(s, k) == ">") j = Op::GreaterEqual, ++k, rewritten = true;
        // In an If, While or Until Sentence a lone = compares; elsewhere it assigns.
        if (!rewritten && s.condition) j = Op::Equal;
    } else if (j == Op::Difference && s.unary) {
        j = Op::Negate;
    } else if (j == Op::Less) {
        // Operators arrive spaced, so < = is two words. Moving k, which the caller shares, keeps
        // the second sign from being translated again.
        if (nextWord(s, k) == "=") j = Op::LessEqual, ++k;
        if (nextWord(s, k) == ">") j = Op::NotEqual, ++k;
    } else if (j == Op::Greater) {
        if (nextWord(s, k) == "=") j = Op::GreaterEqual, ++k;
    }
    // After an operator, a bracket or a logical word an operand is expected,
    // so a minus there is unary. A prefix operator ("НЕ", unary minus) binds
    // to what follows and takes nothing off the stack.
    bool expectsOperand = j <= 36;
    bool prefix = j == Op::Negate || j == Op::Not;
    // Equal classes pop as well, which groups operators from the left: a - b - c becomes a, b,
    // Difference, c, Difference.
    while (!prefix && !s.operators.empty() && classOf(s.operators.back()) >= classOf(j)) {
        popOperator(s);
        s.unary = expectsOperand;
    }
    if (!pushOperator(s, j)) return false;
    // In x = - 1 the = sets unary, so the minus becomes Negate and is stacked above Assign; the
    // cells come out as x, 1, Negate, Assign.
    s.unary = expectsOperand;
    return true;
}

// Step i: a user action, the action's result variable, or a name.
bool translateName(SentenceContext& s, std::size_t k) {
    const std::string& w = s.words[k];
    int action = findUserAction(w, translator.translationScope);
    // Inside its own action the bare name means the result Variable; followed by ( it is a
    // recursive call.
    if (action && (action != translator.currentAction || nextWord(s, k) == "(")) {
        // newActionEntry leaves the class at 0, so it is set before the action is stacked. Being
        // stacked like an operator puts its cell after its arguments: F(a; b) becomes a, b, F.
        symbolTable[action].classByte = 251;
        return pushOperator(s, action);
    }
    if (action) {
        emitOperand(s, w, true);
        translator.operandAllowed = true;
        s.unary = false;
        return true;
    }
    s.unary = false;
    emitOperand(s, w, false);
    return true;
}

// Step 4 for every word; returns 1, or the code that ends the Sentence.
int translateWords(SentenceContext& s) {
    const std::size_t last = s.words.size() - 1;  // the dot
    // Word 0 is the empty one that translateSentence puts in front, so word k - 1 always exists.
    for (std::size_t k = 1; k < last; ++k) {
        const std::string& w = s.words[k];
        if (w.empty()) continue;
        if (is(w, vs::kCall)) {
            translator.operandAllowed = true;
        } else if (k > 1 && s.words[k - 1] == ":") {
            // The word after the colon skips the search for built-ins and actions, so a member may
            // share a name with either.
            emitOperand(s, w, false);
            translator.operandAllowed = true;
        } else if (w == "[" || w == "(") {
            translator.operandAllowed = translator.functionAllowed = true;
            symbolTable[Op::EndSentence].classByte = 1;
            if (!pushOperator(s, 0)) return 9;
            s.unary = true;
        } else if (w == "]") {
            translator.operandAllowed = translator.functionAllowed = true;
            popToBracket(s, true);
            // a [ i ] comes out as a, i, ArrayElement.
            emitOperation(s, Op::ArrayElement);
            s.unary = false;
        } else if (w == ")") {
            translator.operandAllowed = translator.functionAllowed = true;
            if (!popToBracket(s, true)) return 9;
            s.unary = false;
        } else if (w == ";") {
            translator.operandAllowed = translator.functionAllowed = true;
            popToBracket(s, false);
            s.unary = true;
        } else if (int j = findBuiltin(w); j >= 0) {
            // Built-ins are searched before user actions, so a built-in name hides an action of
            // the same name.
            if (!translateBuiltin(s, k, j)) return 32;
        } else if (!translateName(s, k)) {
            return 9;
        }
    }
    return 1;
}

// Fills the action's entry from the words keyword, name, bracket and parameters. The parameters
// take consecutive places in parameterList, with paramStart at the first: if only the unused entry
// 0 is there, (a; b) takes 1 and 2, paramStart is 1 and formalCount is 2.
int translateHeader(SentenceContext& s, int action) {
    SymbolEntry& e = symbolTable[action];
    const std::string none;
    const std::string& second = s.words.size() > 1 ? s.words[1] : none;
    const std::string& third = s.words.size() > 2 ? s.words[2] : none;
    if (compareAlphabetic(e.name, second) < 0) return 16;
    if (compareAlphabetic(third, "(") < 0) return 9;
    if (s.words.size() > 3 && s.words[3] == ")") {
        e.paramStart = -1;
        e.codePosition = static_cast<std::int32_t>(codeCount());
        translator.currentAction = action;
        return 1;
    }
    int count = 0;
    int scope = translator.translationScope;
    for (std::size_t k = 2; k + 1 < s.words.size(); ++k) {
        const std::string& w = s.words[k];
        if (w.empty() || w == ";" || w == "(" || w == ")") continue;
        int v = 0;
        unsigned char first = static_cast<unsigned char>(w[0]);
        if (first == '"' || first == '\'' || (first >= '0' && first <= '9')) {
            literalVariable(w, false);
            v = static_cast<int>(variableTable.count);  // not a valid parameter
        } else if (!(v = findOwnVariable(w, scope))) {
            // A module file's parameters are Variables of its own scope,
            // never the main program's Variables of the same name.
            v = newVariable(w, 0, kUntyped, scope);
            emitOperandCell(s, v);
        }
        parameterList.push_back(v);
        if (count++ == 0) e.paramStart = static_cast<std::int32_t>(parameterList.size() - 1);
    }
    // formalCount is a signed byte, so it stops at 127 although parameterList keeps every
    // parameter.
    e.formalCount = static_cast<std::int8_t>(count > 127 ? 127 : count);
    // Cells for new parameters were emitted above, so the position is taken after them: it is the
    // index of the ActionStart cell that translateSentence emits next.
    e.codePosition = static_cast<std::int32_t>(codeCount() + 1);
    translator.currentAction = action;
    return 1;
}

bool startsWithActionKeyword(std::string_view sentence) {
    const std::string& kw = word(vs::kAction);
    // The blank after the keyword is required, so a longer word that merely begins with it does
    // not count.
    return !kw.empty() && sentence.size() > kw.size() && sentence[kw.size()] == ' ' &&
           equalsNoCase(sentence.substr(0, kw.size()), kw);
}

// The parameters of a header that could not be translated, counted by their
// separators, so that its calls still take their arguments.
std::int8_t headerParameterCount(std::string_view sentence) {
    std::size_t open = sentence.find('('), close = sentence.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close <= open) return 0;
    std::string_view list = sentence.substr(open + 1, close - open - 1);
    if (list.find_first_not_of(' ') == std::string_view::npos) return 0;
    std::size_t n = 1;
    // The count starts at 1 because separators stand between parameters: a; b; c has two and gives
    // 3.
    for (char c : list) n += c == ';';
    return static_cast<std::int8_t>(n > 127 ? 127 : n);
}

void beginAction(int action) {
    if (translator.openAction) finishOpenAction();
    translator.currentAction = action;
    translator.openAction = action;
    // Entries below this mark were pushed before the action began, and endAction leaves them
    // alone.
    translator.actionControlBase = translator.controlStack.size();
    translator.rejectedDepth = 0;
}

// The end of an action: structures it left open are reported with its name
// and closed at the end (an open conditional or loop, when left, goes to
// the end), and the end always ends it.
void endAction(SentenceContext& s) {
    int action = translator.openAction;
    bool open = translator.controlStack.size() > translator.actionControlBase || translator.rejectedDepth > 0;
    if (open && !isRejectedAction(action))
        reportTextWithDetail(cp("Не закрыта управляющая конструкция (Если, Пока или Делать) в действии "),
                             action > 0 ? std::string(symbolTable[action].name) : std::string());
    // With 50 cells written, Return becomes cell 51: an open conditional's label gets 50 and goes
    // on at 51, and a loop exit gets 48 and goes on at 48 + 3 = 51.
    const std::int32_t end = static_cast<std::int32_t>(codeCount());  // the return cell comes next
    while (translator.controlStack.size() > translator.actionControlBase) {
        ControlEntry e = translator.controlStack.back();
        translator.controlStack.pop_back();
        if (e.kind == 1)
            setLabel(e.label, end);  // «Если» false, «Иначе»: on at end + 1
        else if (e.kind == 4)
            setLabel(e.label, end - 2);  // «Пока» false: on at its value + 3
    }
    translator.rejectedDepth = 0;
    translator.openAction = 0;
    emitOperation(s, Op::Return);
}

void endSentence(SentenceContext& s) {
    // Without this, an operand that ended this Sentence would block the first operand of the next.
    translator.operandAllowed = translator.functionAllowed = true;
    emitOperation(s, Op::EndSentence);
}

}  // namespace

void resetTranslator() { translator = TranslatorState{}; }

void finishOpenAction() {
    if (!translator.openAction) return;
    // This end has no Sentence of its own, so an empty context is enough for the emit calls.
    SentenceContext s;
    endAction(s);
}

void rejectAction(int action) {
    // The range test lets callers pass 0, meaning no action, without changing a built-in entry.
    if (action >= kFirstUserAction && static_cast<std::uint32_t>(action) <= symbolTable.count)
        symbolTable[action].codePosition = 0;
}

bool isRejectedAction(int action) {
    return action >= kFirstUserAction && static_cast<std::uint32_t>(action) <= symbolTable.count &&
           symbolTable[action].codePosition <= 0;
}

// Words are cut at every blank, so two in a row leave an empty word, which translateWords skips. A
// text literal is joined again across its blanks and replaced by its pool entry: "big red" stored
// as entry 7 becomes the word "7.
int splitWords(std::string_view sentence, std::vector<std::string>& words) {
    words.clear();
    std::size_t pos = 0;
    auto nextRaw = [&](std::string& out) {
        // After the last word pos is size + 1, so a Sentence that ends in a blank still yields one
        // more, empty word.
        if (pos > sentence.size()) return false;
        std::size_t sp = sentence.find(' ', pos);
        if (sp == std::string_view::npos) sp = sentence.size();
        out.assign(sentence.substr(pos, sp - pos));
        pos = sp + 1;
        return true;
    };
    std::string w;
    while (nextRaw(w)) {
        if (!words.empty() && !w.empty() && w[0] == '"') {
            bool complete = w.size() >= 2 && w.back() == '"';
            std::string part;
            while (!complete && nextRaw(part)) {
                w += ' ';
                w += part;
                complete = part.find('"') != std::string::npos;
            }
            // A text that never closes is not stored; it stays one word that runs to the end of
            // the Sentence.
            if (complete) {
                if (w.size() > kWordLength) {
                    reportTextWithDetail(cp("Слишком длинный текст в предложении! "), std::string(sentence));
                    return -1;
                }
                long long entry = stringPool.store(0, std::string_view(w).substr(1, w.size() - 2), 0);
                if (entry < 0) return -1;
                w = "\"" + std::to_string(entry);
            }
        }
        if (w.size() > kWordLength) {
            reportTextWithDetail(cp("Слишком длинное слово в предложении! "), std::string(sentence));
            return -1;
        }
        // The limit counts every word, the dot and empty words included: 191 fit and the next one
        // fails the Sentence.
        if (static_cast<int>(words.size()) >= kWordLimit) {
            reportTextWithDetail(cp("Слишком много слов в предложении!"), std::string(sentence));
            return -1;
        }
        words.push_back(std::move(w));
    }
    return static_cast<int>(words.size());
}

int translateSentence(std::string_view sentence, int owner) {
    SentenceContext s;
    s.text = sentence;
    // Tested before splitting, so a table without room refuses the Sentence before anything is
    // stored or emitted.
    if (!ensureCodeRoom(1000)) return reportTableFull("Таблица команд программы", codeValues.limit() - 1), 5;
    if (!ensureVariableRoom()) return reportTableFull("Таблица переменных", variableTable.limit() - 1), 5;
    if (splitWords(sentence, s.words) <= 0) {
        // An action header that cannot be split (too many words: more
        // parameters than a Sentence holds) was reported: the action is
        // rejected, and what follows is still its own.
        if (owner > 0 && startsWithActionKeyword(sentence)) {
            finishOpenAction();
            beginAction(owner);
            rejectAction(owner);
            symbolTable[owner].formalCount = headerParameterCount(sentence);
        }
        return 1;
    }
    if (checking) checkSentenceWords(s.words, translator.translationScope);
    if (s.words.back() != ".") {
        reportText(cp("Не найдена точка в конце предложения!"));  // and go on
    }
    // The index the next cell will get; a While Sentence uses it as the target of its jump back.
    s.firstCell = codeCount() + 1;
    const std::string& first = s.words[0];
    if (is(first, vs::kAction)) {
        // The previous action is closed before the header is translated, so that its Return cell
        // comes ahead of the new action's cells.
        if (owner > 0 && translator.openAction) finishOpenAction();
        int r = owner > 0 ? translateHeader(s, owner) : 16;
        if (r == 1) emitOperation(s, Op::ActionStart);
        // Done even when the header failed, so that the Sentences after it count as this action's.
        if (owner > 0) beginAction(owner);
        return r;
    }
    if (is(first, vs::kEndAction)) {
        // Read before endAction empties the control stack. The result tells which structure was
        // innermost: 10 for a conditional, 11 for a While loop, 12 for a Do loop.
        int kind = translator.controlStack.size() > translator.actionControlBase ? topKind() : 0;
        int r = kind == 1 || kind == 2 ? 10 : kind == 4 ? 11 : kind == 5 ? 12 : 1;
        endAction(s);
        return r;
    }
    if (is(first, vs::kEnd)) {
        emitOperation(s, Op::EndProgram);
        return 1;
    }
    if (is(first, vs::kExit)) {
        emitOperation(s, Op::Return);
        return 1;
    }
    s.condition = is(first, vs::kIf) || is(first, vs::kUntil) || is(first, vs::kWhile);
    // The first word takes part like any other (it may be a control word).
    s.words.insert(s.words.begin(), std::string());
    int r = translateWords(s);
    if (r != 1) return r;
    while (!s.operators.empty()) popOperator(s);
    endSentence(s);
    return 1;
}

}  // namespace tivar
