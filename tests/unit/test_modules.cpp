// Member calls through ":" below what a program sees: the argument registers
// filled last first, and the accessors that read them by their order. Module
// files, their instances and scopes, the module types and the reports of
// member calls are held by the program tests module_*.v.
#include <gtest/gtest.h>

#include "core/member_arguments.h"
#include "core/member_call.h"
#include "tests/unit/support.h"

using namespace tivar;
using namespace tivar::test;

namespace {

TEST(MemberCall, ArgumentsAreHandedOverLastFirst) {
    // A table instance (no dispatcher needed to see the registers filled).
    freshInterpreter();
    runProgramText(
        "Действие Начало(). Т Это Модуль(\"ТАБЛИЦА\"). КонтрольОшибок(0). Т:Положение(1; 2,5; \"x\"; 4). КонецДействия.");
    EXPECT_EQ(argumentCount, 4);
    EXPECT_EQ(argumentTexts[4], "1");
    EXPECT_EQ(argumentTexts[3], "2.5");
    EXPECT_EQ(argumentTexts[2], "x");
    EXPECT_EQ(argumentTexts[1], "4");
}

TEST(MemberCall, ArgumentAccessorsCountAsTheirNamesSay) {
    freshInterpreter();
    runProgramText(
        "Действие Начало(). Т Это Модуль(\"ТАБЛИЦА\"). КонтрольОшибок(0). Т:Положение(1; 2,5; \"x\"; 4). КонецДействия.");
    ASSERT_EQ(argumentCount, 4);
    EXPECT_EQ(textInOrder(1, 4), "1");
    EXPECT_EQ(textInOrder(3, 4), "x");
    EXPECT_EQ(textFromLast(1), "4");
    EXPECT_EQ(textFromLast(2), "x");
    EXPECT_EQ(integerInOrder(2, 4), 2);
    EXPECT_EQ(integerFromLast(4), 1);
    EXPECT_DOUBLE_EQ(fractionalFromLast(3), 2.5);
    // Outside the registers: nothing, never a neighbouring buffer.
    EXPECT_EQ(textFromLast(0), "");
    EXPECT_EQ(textFromLast(kArgumentLimit + 1), "");
    EXPECT_EQ(integerInOrder(5, 4), 0);
}

}  // namespace
