// The table of operations: every row with a handler has one registered (and
// no other number has one), and the SymbolTable's names and formal counts
// are the rows' words in both languages.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/operations.h"
#include "core/symbols.h"
#include "resources/string_table.h"
#include "tests/unit/support.h"

using namespace tivar;
using namespace tivar::test;

namespace {

// Walks all numbers below kBuiltinCount, so a handler registered under a number without a row is
// found as well as a row whose handler was never registered.
TEST(Operations, EveryRowWithAHandlerHasItRegisteredAndNoOtherNumberHasOne) {
    freshInterpreter(kRussian);
    for (int op = 0; op < kBuiltinCount; ++op) {
        const OperationRow* row = operationRow(op);
        bool registered = operationTable[op] != nullptr;
        if (!row) {
            EXPECT_FALSE(registered) << "operation " << op << " has a handler but no row";
            EXPECT_EQ(symbolName(op)[0], 0) << "operation " << op << " has a name but no row";
            // There is no row to compare with, and the check below would read through a null
            // pointer.
            continue;
        }
        // Equality holds both ways: a row that names no handler must have none registered.
        EXPECT_EQ(registered, hasHandler(*row)) << row->name << " (" << op << "), handler " << row->handler;
    }
}

// Pre-translated images store operation numbers: a row that moved would
// make every image written before it run another operation.
TEST(Operations, NumbersStoredInImagesStayWhereTheyWere) {
    // The right-hand numbers are written out on purpose. Taken from Op, they would move together
    // with a renumbered operation and the test would still pass. An image that stores 88 must go
    // on meaning Op::Message.
    const std::pair<int, int> kept[] = {
        {Op::EndSentence, 0}, {Op::Return, 3},    {Op::Mark, 6},         {Op::If, 10},         {Op::Is, 17},
        {Op::Module, 18},     {Op::Assign, 20},   {Op::NotEqual, 33},    {Op::MemberCall, 37}, {Op::SquareRoot, 38},
        {Op::Message, 88},    {Op::Scramble, 99}, {Op::SetPointer, 126}, {Op::Now, 127},
    };
    for (auto [op, number] : kept) EXPECT_EQ(op, number) << "operation " << number;
}

// A row without a Russian word may not have an English one. For a Russian word n, the row must
// give n + 1000 exactly when the string table has that string, and 0 otherwise; so adding an
// English string without updating its row fails here too.
TEST(Operations, RowsOfEnglishWordsAreTheRussianNumberPlus1000AndExist) {
    for (const OperationRow& r : operationRows()) {
        if (r.russianWord == 0) {
            EXPECT_EQ(r.englishWord, 0) << r.name;
            continue;
        }
        EXPECT_NE(findResourceString(r.russianWord), nullptr) << r.name;
        bool english = findResourceString(r.russianWord + 1000) != nullptr;
        EXPECT_EQ(r.englishWord, english ? r.russianWord + 1000 : 0) << r.name;
    }
}

struct NameCase {
    int op;
    const char* russian;
    const char* english;  // "" where English programs lack the word
    // How many arguments the table states: 0 for «Сегодня», 3 for «Если». The ":" has -1 in place
    // of a count.
    int formal;
};

TEST(Operations, SymbolTableHasTheNamesAndFormalCountsOfBothLanguages) {
    const NameCase cases[] = {
        {Op::If, "Если", "If", 3},
        {Op::Assign, "=", "=", 2},
        {Op::MemberCall, ":", ":", -1},
        {Op::Not, "НЕ", "NOT", 1},
        {Op::SquareRoot, "Корень", "SquareRoot", 1},
        {Op::StrLeft, "СтрСлева", "StrLeft", 2},  // its word comes after «СтрСправа»
        {Op::StrRight, "СтрСправа", "StrRight", 2},
        {Op::Substring, "Подстрока", "Substring", 3},
        {Op::Today, "Сегодня", "Today", 0},
        {Op::Sleep, "СПАТЬ", "СПАТЬ", 1},
        {Op::CheckError, "КонтрольОшибок", "CheckError", 1},
        {Op::EndProcess, "ЗавершитьПроцесс", "", 1},
        {Op::Scramble, "Шифровка", "", 2},
        {Op::ChangeDisk, "ИзменитьДиск", "ChangeDisk", 1},
        {Op::Now, "Сейчас", "Now", 0},
    };
    // The names depend on the language, so each one gets an interpreter of its own before the
    // table is read.
    for (int mode : {kRussian, kEnglish}) {
        freshInterpreter(mode);
        for (const NameCase& c : cases) {
            EXPECT_EQ(u8(symbolName(c.op)), mode == kRussian ? c.russian : c.english) << c.op;
            // The count does not depend on the language: «Шифровка» keeps its 2 in English mode,
            // where its name is empty.
            EXPECT_EQ(symbolTable[c.op].formalCount, c.formal) << c.op;
            // Looking a name up must lead back to the same operation, which also shows that no
            // other entry answers to that word first. An empty name cannot be looked up, and
            // numbers below Op::If are left out.
            if (*symbolName(c.op) && c.op >= Op::If) EXPECT_EQ(findBuiltin(symbolName(c.op)), c.op) << c.op;
        }
    }
}

}  // namespace
