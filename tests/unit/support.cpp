// Test support (see support.h).
#include "tests/unit/support.h"

#include <gtest/gtest.h>

#include "app/install_library.h"
#include "core/code_dump.h"
#include "core/executor.h"
#include "core/loader.h"
#include "core/string_pool.h"
#include "core/variables.h"
#include "core/vocabulary.h"
#include "platform/console_boxes.h"
#include "platform/platform.h"

namespace tivar::test {
namespace {
// Filled by the observer that freshInterpreter installs, already in UTF-8. The boxes of a run stay
// readable until the next freshInterpreter or clearBoxes.
std::vector<Box> captured;
}

void freshInterpreter(int mode, bool answerYes) {
    installLibrary();
    languageMode = mode;
    errorChecking = 1;
    platform::clearQuit();
    loadVocabulary();
    reserveArena();
    resetSymbolTable();
    registerBuiltins();
    valueStack.reset();
    stringPool.reset();
    numericResult = 0;
    textResult.clear();
    captured.clear();
    platform::ConsoleBoxOptions o;
    // answerYes is captured by value because the observer outlives this call.
    o.observer = [answerYes](const std::string& title, const std::string& text) {
        captured.push_back({cp1251ToUtf8(title), cp1251ToUtf8(text)});
        return answerYes;
    };
    platform::setConsoleBoxOptions(o);
}

// The reference is to the live list, so a later run empties what a test still holds; copy it to
// compare two runs.
const std::vector<Box>& boxes() { return captured; }
void clearBoxes() { captured.clear(); }

void pushNumber(double v) {
    valueStack.ensureRoom();
    valueStack[++valueStack.top].setNumber(v, kNumber);
}

void pushText(const std::string& utf8) {
    valueStack.ensureRoom();
    valueStack[++valueStack.top].setText(cp(utf8));
}

// A handler leaves its result in numericResult or textResult, and its code tells which one to
// store. An operation without a handler counts as kNone, and then the arguments stay on the stack.
int callOperation(int op) {
    currentArgCount = symbolTable[op].formalCount;
    int code = operationTable[op] ? operationTable[op]() : rc::kNone;
    if (code == rc::kNone || code == rc::kStop) return code;
    // The first argument's slot: with top 5 and 2 arguments it is 4. Without arguments it is top +
    // 1, so the result is pushed.
    int at = valueStack.top - currentArgCount + 1;
    StackSlot& s = valueStack[at];
    if (code == rc::kInstanceNumber || code == rc::kNumber)
        s.setNumber(numericResult, static_cast<std::uint8_t>(code));
    else if (code == rc::kText)
        s.takeText(textResult);
    else if (code == rc::kTextKeepingNumber) {
        // The slot's number is read before the text goes in, then put back beside it.
        double keep = s.number();
        s.takeText(textResult, 4);
        s.overrideNumber(keep);
    }
    valueStack.top = at;
    return code;
}

int runProgramText(const std::string& utf8, bool answerYes) {
    freshInterpreter(kRussian, answerYes);
    programPath = "test.v";
    programText = utf8;  // converted by the loader as a UTF-8 file would be
    return runProgram();
}

namespace {
// A test that reads a variable the program never made has a fault of its own:
// it would read 0 or the empty text whatever the program did.
int namedVariable(const std::string& utf8Name) {
    int v = findVariable(cp(utf8Name), 0);
    if (!v) ADD_FAILURE() << "the program has no variable " << utf8Name;
    return v;
}
}  // namespace

// Reads the value through a pushed slot, then lowers top again so the stack is left as it was.
std::string variableText(const std::string& utf8Name) {
    int v = namedVariable(utf8Name);
    if (!v) return {};
    pushVariable(v);
    std::string t = cp1251ToUtf8(std::string(valueStack[valueStack.top].text()));
    --valueStack.top;
    return t;
}

double variableNumber(const std::string& utf8Name) {
    int v = namedVariable(utf8Name);
    if (!v) return 0;
    pushVariable(v);
    double n = valueStack[valueStack.top].number();
    --valueStack.top;
    return n;
}

std::string cellsFrom(unsigned from) { return cellWords(from, codeCount(), CellNaming::Signs); }

// The start action is empty and nothing calls the second action, so the body is translated but not
// run.
std::string translateBody(const std::string& utf8Body, int mode) {
    bool en = mode == kEnglish;
    freshInterpreter(mode, true);
    programPath = "test.v";
    programText = std::string(en ? "Action Begin().\nEndAction.\nAction T().\n"
                                 : "Действие Начало().\nКонецДействия.\nДействие Т().\n") +
                  utf8Body + (en ? "\nEndAction.\n" : "\nКонецДействия.\n");
    runProgram();
    // The body starts after the second action's start-of-action cell and
    // ends before its closing return.
    int starts = 0;
    // Cells count from 1, and starts grows only at a cell that passes both tests.
    for (unsigned p = 1; p <= codeCount(); ++p)
        if (codeFlags[p] == 1 && codeValues[p] == Op::ActionStart && ++starts == 2) {
            std::string all = cellsFrom(p + 1);
            std::size_t cut = all.rfind("ret");
            // Cuts at the last "ret", since a name in the body may contain one, and drops the
            // character before it: "x ; ret" gives "x ;". At cut 0, cut - 1 would wrap round and
            // keep the whole text.
            return cut == std::string::npos ? all : all.substr(0, cut == 0 ? 0 : cut - 1);
        }
    return {};
}

// Neither reader pops, so a test can check both text and number of one result.
std::string topText() { return cp1251ToUtf8(std::string(valueStack[valueStack.top].text())); }
double topNumber() { return valueStack[valueStack.top].number(); }

}  // namespace tivar::test
