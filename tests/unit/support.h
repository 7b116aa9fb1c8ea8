// Test support: a fresh interpreter state, boxes captured instead of shown,
// and direct calls of operation handlers on values pushed by the test.
#pragma once
#include <string>
#include <vector>

#include "codepage/cp1251.h"
#include "core/handler_api.h"
#include "core/symbols.h"

namespace tivar::test {

struct Box {
    std::string title;  // UTF-8
    std::string text;   // UTF-8
};

// Resets the interpreter for a program in `mode` (vocabulary, built-ins,
// stacks, pool, reporting on) and starts capturing boxes; error boxes are
// answered `answerYes`.
void freshInterpreter(int mode = kRussian, bool answerYes = true);
const std::vector<Box>& boxes();
void clearBoxes();

// Pushes temporaries onto the ValueStack (texts are given in UTF-8).
void pushNumber(double v);
void pushText(const std::string& utf8);
// Calls operation `op` as the executor does: the formal count is its
// entry's, the result (if any) replaces the arguments. Returns the code.
int callOperation(int op);
// The top slot's text in UTF-8 and its number.
std::string topText();
double topNumber();

inline std::string u8(const std::string& cp1251) { return cp1251ToUtf8(cp1251); }

// Loads a program text (UTF-8) as the ProgramText and runs it as the
// loader does (language, vocabulary, translation, the start action).
int runProgramText(const std::string& utf8, bool answerYes = true);
// The text and number of the named Variable of scope 0 ("" / 0 when none).
std::string variableText(const std::string& utf8Name);
double variableNumber(const std::string& utf8Name);
// The CodeCells from position `from` as words, in the short form of
// core/code_dump.h (CellNaming::Signs): operands by their Variable's name or
// value («x», «2», «"abc"», «L» for labels, «:» for the member-call mark),
// operations by sign or name («+», «=», «If», «;» for the end of a
// Sentence), user actions as «call:Name».
std::string cellsFrom(unsigned from);
// Translates the Sentences of a body (UTF-8) inside an action «Т» and
// returns the cells of the body (the header's cells left out).
std::string translateBody(const std::string& utf8Body, int mode = kRussian);

}  // namespace tivar::test
