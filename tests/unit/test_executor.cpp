// The executor's ends of a run that a program cannot see for itself: «Выход»
// ends the start action and leaves the program to its windows, «Конец» ends
// the program. Everything else the executor does is held by the program
// tests (tests/programs/core_*.v with their expected output).
#include <gtest/gtest.h>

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

}  // namespace
