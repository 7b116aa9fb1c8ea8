// Programs the translator or the executor has to refuse: a header with more
// parameters than a Sentence holds, structures nested deeper than allowed,
// more actions than the action table holds, and a jump out of the code. Each
// is reported once, with the action it concerns, and nothing runs away or
// hangs. (Structures and texts left open and endless recursion are held by
// the program tests bad_*.v.)
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>

#include "core/executor.h"
#include "core/limits.h"
#include "core/loader.h"
#include "core/variables.h"
#include "platform/platform.h"
#include "tests/unit/support.h"

using namespace tivar;
using namespace tivar::test;

namespace {

int reportsWith(const std::string& utf8) {
    int n = 0;
    for (const Box& b : boxes()) n += b.text.find(utf8) != std::string::npos;
    return n;
}

// A run that loops for ever fails the test instead of hanging it.
class BadPrograms : public ::testing::Test {
protected:
    void SetUp() override { alarm(20); }
    void TearDown() override { alarm(0); }
};

std::string manyParameters(int n) {
    std::string list;
    for (int i = 0; i < n; ++i) list += (i ? "; п" : "п") + std::to_string(i);
    return list;
}

TEST_F(BadPrograms, AHeaderWithTooManyParametersIsReportedOnceAndItsCallsGiveZero) {
    const std::string program =
        "Действие Начало().\n х = 5. а = Много(1). б = Много(2) + 7. после = 1.\nКонецДействия.\n"
        "Действие Много(" +
        manyParameters(100) + ").\n Много = 3. вызвано = 1.\nКонецДействия.\n";
    runProgramText(program, true);
    EXPECT_EQ(boxes().size(), 1u);
    EXPECT_EQ(reportsWith("Слишком много слов в предложении!Действие Много"), 1);
    EXPECT_EQ(variableNumber("а"), 0);
    EXPECT_EQ(variableNumber("б"), 7);
    EXPECT_EQ(variableNumber("после"), 1);
    EXPECT_EQ(variableNumber("вызвано"), 0);
    EXPECT_EQ(variableNumber("х"), 5);  // the program did not start over

    // Answered "No": the program ends before it starts.
    runProgramText(program, false);
    EXPECT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(platform::quitPosted());
    EXPECT_EQ(variableNumber("х"), 0);
}

// 63 loops fit the control stack (two entries each); the 64th does not.
TEST_F(BadPrograms, NestingOneDeeperThanAllowedRejectsTheActionWithOneReport) {
    auto nested = [](int depth) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += "Пока к < 1. ";
        s += "к = к + 1. глубже = 1. ";
        for (int i = 0; i < depth; ++i) s += "КонецПока. ";
        return s;
    };
    runProgramText(
        "Действие Начало().\n а = Глубоко(). после = 2.\nКонецДействия.\n"
        "Действие Глубоко().\n" +
        nested(64) +
        "\nКонецДействия.\n"
        "Действие Мелко().\n" +
        nested(63) + "\nКонецДействия.\n");
    EXPECT_EQ(boxes().size(), 1u);
    EXPECT_EQ(reportsWith("Слишком глубокая вложенность управляющих конструкций!"), 1);
    EXPECT_EQ(variableNumber("после"), 2);
    EXPECT_EQ(variableNumber("глубже"), 0);

    // 63 levels run, and the start action rejected for nesting runs nothing.
    runProgramText("Действие Начало().\n" + nested(63) + "\nКонецДействия.\n");
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(variableNumber("глубже"), 1);
    runProgramText("Действие Начало().\n х = 1.\n" + nested(64) + "\nКонецДействия.\n");
    EXPECT_EQ(boxes().size(), 1u);
    EXPECT_EQ(variableNumber("х"), 0);
}

TEST_F(BadPrograms, MoreActionsThanTheTableHoldsAreReportedByTable) {
    std::string program = "Действие Начало().\n х = 1.\nКонецДействия.\n";
    for (int i = 0; i < 4000; ++i) program += "Действие Д" + std::to_string(i) + "(). КонецДействия.\n";
    runProgramText(program);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].text.find("Недостаточно памяти."), std::string::npos);
    EXPECT_NE(boxes()[0].text.find("Таблица действий заполнена (не более "), std::string::npos) << boxes()[0].text;
    EXPECT_EQ(variableNumber("х"), 1);
}

// A jump label that holds no cell of the code (an image holding one is
// refused, but the executor does not trust labels either): the jump ends
// the run with the report that the position left the code, in each kind of
// jump, and no integer overflows on the way.
TEST_F(BadPrograms, AJumpToNoCellOfTheCodeEndsTheRunWithAReport) {
    const char* const bodies[] = {
        "к = 0. Пока к < 3. к = к + 1. КонецПока. после = 1.",            // loop back
        "к = 5. Пока к < 3. к = к + 1. КонецПока. после = 1.",            // loop exit
        "к = 0. Если к = 1. а = 1. Иначе. а = 2. КонецЕсли. после = 1.",  // to «Иначе»
        "к = 1. Если к = 1. а = 1. Иначе. а = 2. КонецЕсли. после = 1.",  // past «Иначе»
        "к = 0. Делать. к = к + 1. До к > 2. после = 1.",                 // repeat
    };
    for (const char* body : bodies) {
        for (double bad : {2147483648.0, 2147483647.0, -2147483648.0, -1.0, 1e300, std::nan("")}) {
            freshInterpreter();
            programPath = "test.v";
            programText = std::string("Действие Начало().\n") + body + "\nКонецДействия.\n";
            ASSERT_GT(buildProgram(), 0) << body;
            int labels = 0;
            for (std::uint32_t v = 1; v <= variableTable.count; ++v)
                if (variableTable[v].kind == kLabel) variableTable[v].value = bad, ++labels;
            ASSERT_GT(labels, 0) << body;
            ASSERT_TRUE(resetExecutor());
            executor.position = 1;
            EXPECT_EQ(execute(), -1) << body << " " << bad;
            ASSERT_EQ(boxes().size(), 1u) << body << " " << bad;
            EXPECT_NE(boxes()[0].text.find("Счетчик вышел за пределы цепочки"), std::string::npos) << boxes()[0].text;
            EXPECT_EQ(variableNumber("после"), 0) << body << " " << bad;
        }
    }
}

}  // namespace
