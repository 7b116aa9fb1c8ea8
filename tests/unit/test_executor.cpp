// The executor and the core operations, through whole programs: calls and
// parameters, results, recursion, control structures, arrays, comparisons,
// logic and the reports of failed operations.
#include <gtest/gtest.h>

#include "core/executor.h"
#include "platform/platform.h"
#include "tests/unit/support.h"

using namespace tivar;
using namespace tivar::test;

namespace {

// Runs «Действие Начало(). <body> КонецДействия.» plus extra actions.
void run(const std::string& body, const std::string& actions = "", bool answerYes = true) {
    runProgramText("Действие Начало().\n" + body + "\nКонецДействия.\n" + actions, answerYes);
}

bool reported(const std::string& utf8) {
    for (const Box& b : boxes())
        if (b.text.find(utf8) != std::string::npos) return true;
    return false;
}

TEST(Executor, ArithmeticAndPriorities) {
    run("a = 2 + 3 * 4. b = (2 + 3) * 4. c = 2 ^ 3 ^ 2. d = 7 - 2 - 1. e = -3 + 1. f = 10 / 4.");
    EXPECT_EQ(variableNumber("a"), 14);
    EXPECT_EQ(variableNumber("b"), 20);
    EXPECT_EQ(variableNumber("c"), 64);
    EXPECT_EQ(variableNumber("d"), 4);
    EXPECT_EQ(variableNumber("e"), -2);
    EXPECT_EQ(variableText("f"), "2.5");
}

TEST(Executor, TextsTakePartWithTheirNumbers) {
    run("т = \"10\". x = т + 5. с = \"abc\". y = с & 5. z = 1 & 2 + 3.");
    EXPECT_EQ(variableNumber("x"), 15);
    EXPECT_EQ(variableText("y"), "abc5");
    EXPECT_EQ(variableText("z"), "15");  // "&" binds weaker than "+"
}

TEST(Executor, ConditionsTruncateButUntilComparesExactly) {
    run("a = 0. b = 0. c = 0.\n"
        "Если 0,5 > 0. a = 1. КонецЕсли.\n"
        "Если 0,5. b = 1. Иначе. b = 2. КонецЕсли.\n"
        "Делать. c = c + 1. До 0,5.");
    EXPECT_EQ(variableNumber("a"), 1);
    EXPECT_EQ(variableNumber("b"), 2);
    EXPECT_EQ(variableNumber("c"), 1);
}

TEST(Executor, ComparisonsOfDatesTextsAndNumbers) {
    run("д1 = \"10.02.2011\". д2 = \"01.03.2011\". т1 = \"АБВ\". т2 = \"абв\".\n"
        "a = 0. b = 0. c = 0. d = 0. e = 0.\n"
        "Если д1 < д2. a = 1. КонецЕсли.\n"
        "Если т1 = т2. b = 1. КонецЕсли.\n"
        "Если 1 = 1,0. c = 1. КонецЕсли.\n"
        "Если т1 <> т2. d = 1. КонецЕсли.\n"
        "e = 1 И 0,5. f = 2 ИЛИ 0. g = НЕ 0.");
    EXPECT_EQ(variableNumber("a"), 1);
    EXPECT_EQ(variableNumber("b"), 1);
    EXPECT_EQ(variableNumber("c"), 1);
    EXPECT_EQ(variableNumber("d"), 0);
    EXPECT_EQ(variableNumber("e"), 0);
    EXPECT_EQ(variableNumber("f"), 1);
    EXPECT_EQ(variableNumber("g"), 1);
}

TEST(Executor, WhileAndRepeatLoops) {
    run("i = 0. s = 0. Пока i < 10. i = i + 1. s = s + i. КонецПока.\n"
        "k = 0. Делать. k = k + 2. До k >= 7.");
    EXPECT_EQ(variableNumber("s"), 55);
    EXPECT_EQ(variableNumber("k"), 8);
}

TEST(Executor, ParametersAreBoundByValue) {
    run("x = 1. т = \"текст\". р = Ф(x; т).",
        "Действие Ф(а; б). а = а + 10. б = б & \"!\". Ф = б & а. КонецДействия.");
    EXPECT_EQ(variableText("р"), "текст!11");
    EXPECT_EQ(variableNumber("x"), 1);
    EXPECT_EQ(variableText("т"), "текст");
}

TEST(Executor, ResultsOfActions) {
    run("x = 1 + Ф(). y = Г() + 1. z = Н().",
        "Действие Ф(). Ф = 41. КонецДействия.\n"
        "Действие Г(). Г = \"5\". КонецДействия.\n"
        "Действие Н(). q = 3. КонецДействия.");
    EXPECT_EQ(variableNumber("x"), 42);
    EXPECT_EQ(variableNumber("y"), 6);
    EXPECT_EQ(variableNumber("z"), 0);
}

TEST(Executor, RecursionSharesParameterVariables) {
    // Parameters are ordinary Variables: the inner call overwrites n, so the
    // multiplication after it sees the inner value.
    run("x = Факт(5). y = Сумма(4).",
        "Действие Факт(n). Если n <= 1. Факт = 1. Иначе. Факт = n * Факт(n - 1). КонецЕсли. КонецДействия.\n"
        "Действие Сумма(k). Если k = 0. Сумма = 0. Иначе. Сумма = Сумма(k - 1) + k. КонецЕсли. КонецДействия.");
    EXPECT_EQ(variableNumber("x"), 120);
    EXPECT_EQ(variableNumber("y"), 0);
}

TEST(Executor, LoopInsideAnActionCalledFromAnExpressionKeepsTheCallersValues) {
    run("x = 1 + Ф().", "Действие Ф(). i = 0. Пока i < 3. i = i + 1. КонецПока. Ф = i. КонецДействия.");
    EXPECT_EQ(variableNumber("x"), 4);
}

TEST(Executor, ExitEndsTheStartActionAndEndEndsTheProgram) {
    run("a = 1. Выход. a = 2.");
    EXPECT_EQ(variableNumber("a"), 1);
    EXPECT_FALSE(platform::quitPosted());
    run("b = 1. Конец. b = 2.");
    EXPECT_EQ(variableNumber("b"), 1);
    EXPECT_TRUE(platform::quitPosted());
}

TEST(Executor, ArraysAndTheirIndexErrors) {
    run("КонтрольОшибок(0). Массив(а; 3). а[1] = 5. а[3] = \"т\". x = а[1] + 1. y = а[3].\n"
        "а[0] = 1. а[-1] = 2. а[4] = 3. z = а[1].\n"
        "Массив(а; 5). а[5] = 9. w = а[5] + а[1].");
    EXPECT_EQ(variableNumber("x"), 6);
    EXPECT_EQ(variableText("y"), "т");
    EXPECT_EQ(variableNumber("z"), 5);
    EXPECT_EQ(variableNumber("w"), 14);
    EXPECT_TRUE(boxes().empty());
}

TEST(Executor, ArrayErrorsAreReportedWithTheirNumbers) {
    run("Массив(а; 2). а[0] = 1. а[-1] = 1. б = 1. б[1] = 1.");
    EXPECT_TRUE(reported("Значение индекса массива не может быть отрицательным или равным нулю."));
    EXPECT_TRUE(reported("Значение индекса массива больше его верхней границы."));
    EXPECT_TRUE(reported("Переменная не определена как массив."));
    // Each failure is reported once: the assignment after it adds nothing.
    EXPECT_EQ(boxes().size(), 3u);
}

TEST(Executor, AFailedOperationLeavesTheOtherOperandsAlone) {
    run("КонтрольОшибок(0). a = 7. x = 3. x = a / 0. y = 1 + a / 0.");
    EXPECT_EQ(variableNumber("a"), 7);
    EXPECT_EQ(variableNumber("x"), 3);
    EXPECT_TRUE(boxes().empty());
}

TEST(Executor, DivisionByZeroIsReportedAndAnsweringNoEndsTheProgram) {
    run("a = 1 / 0. b = 2. c = Ф().", "Действие Ф(). d = 1 / 0. КонецДействия.", false);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, "ТИВАР-5");
    EXPECT_EQ(boxes()[0].text, "Деление на ноль!\nНачало, test.v, строка 2: a = 1 / 0\nПродолжить выполнение программы?");
    // The program ends after the operation that reported: nothing after it runs.
    EXPECT_TRUE(platform::quitPosted());
    EXPECT_EQ(variableNumber("b"), 0);
}

TEST(Executor, AnsweringYesGoesOn) {
    run("a = 1 / 0. b = 2.");
    EXPECT_EQ(boxes().size(), 1u);
    EXPECT_EQ(variableNumber("b"), 2);
    EXPECT_FALSE(platform::quitPosted());
}

TEST(Executor, CheckErrorLooksAtTheLowEightBits) {
    run("КонтрольОшибок(256). a = 1 / 0. КонтрольОшибок(257). b = 1 / 0.");
    EXPECT_EQ(boxes().size(), 1u);
}

TEST(Executor, MissingStartActionIsErrorThirtyFourInTheProgramsLanguage) {
    runProgramText("Действие Другое(). КонецДействия.");
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "Не найдено начало программы\nПродолжить выполнение программы?");
    runProgramText("// Action Begin is only in this comment\nAction Other(). EndAction.");
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "Not found Action Begin.\nContinue program?");
}

TEST(Executor, EnglishPrograms) {
    runProgramText("Action Begin(). x = 0. i = 1. While i <= 3. x = x + F(i). i = i + 1. EndWhile. "
                   "If x = 12. y = YES. Else. y = NO. EndIf. EndAction.\n"
                   "Action F(a). F = a * 2. EndAction.");
    EXPECT_EQ(variableNumber("x"), 12);
    EXPECT_EQ(variableNumber("y"), 1);
    EXPECT_TRUE(boxes().empty());
}

TEST(Executor, TooFewValuesForABuiltinAreReportedWithItsName) {
    // Only values on the whole stack count: «x = Остаток(5).» would take x as well.
    run("Остаток(5).");
    EXPECT_TRUE(reported("Количество формальных параметров не соответствует количеству фактических. Действие Остаток"));
}

}  // namespace
