// What the executor does that a program cannot see for itself: «Выход»
// ends the start action and leaves the program to its windows, «Конец» ends
// the program; a jump follows its label as it is when it jumps. Everything
// else the executor does is held by the program tests (tests/programs/
// core_*.v with their expected output).
#include <gtest/gtest.h>

#include "core/executor.h"
#include "core/handler_api.h"
#include "core/loader.h"
#include "core/operations.h"
#include "core/symbols.h"
#include "core/variables.h"
#include "platform/platform.h"
#include "tests/unit/support.h"

using namespace tivar;
using namespace tivar::test;

namespace {

TEST(Executor, ExitEndsTheStartActionAndEndEndsTheProgram) {
    runProgramText("Действие Начало().\na = 1. Выход. a = 2.\nКонецДействия.\n");
    EXPECT_EQ(variableNumber("a"), 1);
    EXPECT_FALSE(platform::quitPosted());
    runProgramText("Действие Начало().\nb = 1. Конец. b = 2.\nКонецДействия.\n");
    EXPECT_EQ(variableNumber("b"), 1);
    EXPECT_TRUE(platform::quitPosted());
}

// The cell of the last operation op in the code.
std::uint32_t lastCell(int op) {
    for (std::uint32_t q = codeValues.count; q > 2; --q)
        if (codeFlags[q] != 0 && codeValues[q] == op) return q;
    ADD_FAILURE() << "no operation " << op << " in the code";
    return 2;
}
Variable& labelAt(std::uint32_t q) { return variableTable[codeValues[q]]; }

// Stands in for «Сигнал»: turns «КонецПока» into a way out of its loop (its
// label made to lead where the exit label of «Пока» leads), and the last
// «Если» into a way into its body when its test fails (its end label made
// to lead to the cell after its «;»).
int moveLabels() {
    labelAt(lastCell(Op::EndWhile) - 1).value = labelAt(lastCell(Op::While) - 1).value + 3;
    const std::uint32_t q = lastCell(Op::If);
    labelAt(q - 2).value = q + 1;
    return returnNumber(1);
}

// While set, the program's handlers have «Сигнал» stand for it.
bool leadingOut = false;
void installLeadingOut(OperationHandler* table, ModuleDispatcher*) {
    if (leadingOut) table[Op::Beep] = moveLabels;
}

// A jump follows what its label holds when it jumps, also in the compiled
// form, which compiles the labels' targets in advance. (A program's text
// cannot change a label; a damaged or hand-made image can.)
TEST(Executor, AJumpFollowsItsLabelWhenTheLabelHasChanged) {
    const ExecutorForm before = executorForm;
    addHandlerInstaller(installLeadingOut);
    leadingOut = true;
    for (ExecutorForm form : {ExecutorForm::Compiled, ExecutorForm::Reference}) {
        executorForm = form;
        freshInterpreter();
        programPath = "test.v";
        programText =
            "Действие Начало().\nн = 0. к = 0.\nПока н < 5.\n  н = н + 1.\n  Если н = 2. Сигнал(). КонецЕсли.\n"
            "  Если н > 9. к = к + 1. КонецЕсли.\nКонецПока.\nКонецДействия.\n";
        runProgram();
        const char* which = form == ExecutorForm::Compiled ? "compiled" : "reference";
        EXPECT_EQ(variableNumber("н"), 2) << which;  // out of the loop in its second round
        EXPECT_EQ(variableNumber("к"), 1) << which;  // into the body once, in that round
    }
    leadingOut = false;
    executorForm = before;
}

}  // namespace
