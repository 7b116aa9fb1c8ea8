// Mathematics and conversions: the handlers driven through the operation
// table, the random generator and the settled built-ins.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "library/math.h"
#include "tests/unit/support.h"

namespace tivar {
namespace {

// An argument pushed by a test: a number or a text given in UTF-8.
struct Arg {
    Arg(double n) : number(n) {}
    Arg(int n) : number(n) {}
    Arg(const char* t) : isText(true), text(t) {}
    bool isText = false;
    double number = 0;
    std::string text;
};

class MathTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::freshInterpreter(kRussian);
        installMathHandlers(operationTable, dispatcherTable);
    }
    int call(int op, std::vector<Arg> args) {
        for (const Arg& a : args) a.isText ? test::pushText(a.text) : test::pushNumber(a.number);
        return test::callOperation(op);
    }
    double number(int op, std::vector<Arg> args) {
        EXPECT_EQ(call(op, std::move(args)), rc::kNumber) << "operation " << op;
        return test::topNumber();
    }
    std::string text(int op, std::vector<Arg> args) {
        call(op, std::move(args));
        return test::topText();
    }
};

TEST_F(MathTest, RandomFollowsTheGeneratorFromStatesZeroAndOne) {
    struct Case { unsigned state; int outputs[3]; };
    const Case cases[] = {{1, {41, 18467, 6334}}, {0, {38, 7719, 21238}}};
    for (const Case& c : cases) {
        seedRandom(c.state);
        for (int expected : c.outputs) EXPECT_EQ(number(Op::Random, {0}), expected / 32768.0) << "state " << c.state;
    }
    // The argument is ignored: any value takes exactly one step.
    seedRandom(1);
    EXPECT_EQ(number(Op::Random, {100}), 41 / 32768.0);
    EXPECT_EQ(number(Op::Random, {"x"}), 18467 / 32768.0);
    EXPECT_EQ(randomState(), 1u * 214013u * 214013u + 2531011u * 214013u + 2531011u);
}

TEST_F(MathTest, RandomStaysBelowOneAndWrapsTheState) {
    seedRandom(0xFFFFFFFFu);
    for (int i = 0; i < 2000; ++i) {
        double r = number(Op::Random, {0});
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        ASSERT_EQ(r * 32768.0, std::floor(r * 32768.0));
    }
}

TEST_F(MathTest, IntegerTruncatesAndKeepsTheLow32Bits) {
    struct Case { double x, expected; };
    const Case cases[] = {{-2.7, -2}, {2.7, 2}, {3000000000.0, -1294967296.0}, {4294967296.0 + 5, 5},
                          {-2147483648.0, -2147483648.0}, {0.999, 0}, {-0.999, 0}};
    for (const Case& c : cases) EXPECT_EQ(number(Op::Integer, {c.x}), c.expected) << c.x;
    EXPECT_EQ(number(Op::Integer, {"12,9"}), 12);  // a text is read as its decimal reading
}

TEST_F(MathTest, RoundHalfUp) {
    struct Case { double x, expected; };
    const Case cases[] = {{-2.5, -2}, {2.5, 3}, {-2.6, -3}, {2.49, 2}, {0.5, 1}, {-0.5, 0}, {-0.51, -1},
                          {7, 7}, {3000000000.4, -1294967296.0}};
    for (const Case& c : cases) EXPECT_EQ(number(Op::Round, {c.x}), c.expected) << c.x;
}

TEST_F(MathTest, SignAndAbs) {
    EXPECT_EQ(number(Op::Sign, {0}), 0);
    EXPECT_EQ(number(Op::Sign, {-0.0}), 0);
    EXPECT_EQ(number(Op::Sign, {1e-300}), 1);
    EXPECT_EQ(number(Op::Sign, {-7}), -1);
    EXPECT_EQ(number(Op::Sign, {std::nan("")}), -1);
    EXPECT_EQ(number(Op::Abs, {-3.5}), 3.5);
    EXPECT_EQ(number(Op::Abs, {4}), 4);
    EXPECT_EQ(text(Op::Abs, {-0.0}), "0");
}

TEST_F(MathTest, RemainderHasTheSignOfTheDividend) {
    struct Case { double a, b, expected; };
    const Case cases[] = {{7, 3, 1}, {-7, 3, -1}, {7, -3, 1}, {5.5, 2, 1.5}, {-5.5, 2, -1.5}, {2, 5, 2}};
    for (const Case& c : cases) EXPECT_EQ(number(Op::Remainder, {c.a, c.b}), c.expected) << c.a << " " << c.b;
}

TEST_F(MathTest, RemainderByZeroIsReportedAsADivisionByZero) {
    for (double zero : {0.0, -0.0}) {
        test::clearBoxes();
        EXPECT_EQ(call(Op::Remainder, {5, zero}), rc::kNone);
        ASSERT_EQ(test::boxes().size(), 1u);
        EXPECT_EQ(test::boxes()[0].text, "Деление на ноль!\nПродолжить выполнение программы?");
    }
}

TEST_F(MathTest, StandardFunctions) {
    const double pi = std::acos(-1.0);
    EXPECT_EQ(number(Op::SquareRoot, {16}), 4);
    EXPECT_DOUBLE_EQ(number(Op::Logarithm, {std::exp(2.0)}), 2);
    EXPECT_DOUBLE_EQ(number(Op::Logarithm10, {1000}), 3);
    EXPECT_DOUBLE_EQ(number(Op::Exp, {1}), std::exp(1.0));
    EXPECT_DOUBLE_EQ(number(Op::Sine, {pi / 2}), 1);
    EXPECT_DOUBLE_EQ(number(Op::Cosine, {pi}), -1);
    EXPECT_DOUBLE_EQ(number(Op::Tangent, {pi / 4}), 1);
    EXPECT_DOUBLE_EQ(number(Op::Arctangent, {1}), pi / 4);
    EXPECT_DOUBLE_EQ(number(Op::Arctangent, {-1e300}), -pi / 2);
}

TEST_F(MathTest, ValuesOutsideTheDomainPassOnWithoutAReport) {
    EXPECT_TRUE(std::isnan(number(Op::SquareRoot, {-1})));
    EXPECT_EQ(number(Op::Logarithm, {0}), -INFINITY);
    EXPECT_TRUE(std::isnan(number(Op::Logarithm10, {-10})));
    EXPECT_EQ(number(Op::Exp, {1000}), INFINITY);
    EXPECT_TRUE(test::boxes().empty());
}

TEST_F(MathTest, RgbTakesTheLowByteOfEachComponent) {
    struct Case { double r, g, b, expected; };
    const Case cases[] = {{255, 0, 0, 255}, {0, 0, 255, 16711680}, {0, 255, 0, 65280}, {256, 0, 0, 0},
                          {-1, 0, 0, 255}, {1.9, 2.9, 3.9, 1 + 256 * 2 + 65536 * 3},
                          {255, 255, 255, 16777215}, {3000000000.0, 0, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(number(Op::Rgb, {c.r, c.g, c.b}), c.expected) << c.r << " " << c.g << " " << c.b;
}

TEST_F(MathTest, SleepWaitsAndYieldsZero) {
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(number(Op::Sleep, {30}), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(30));
    // Counts of 0 or below (also a huge count that wraps negative) do not wait.
    t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(number(Op::Sleep, {-1}), 0);
    EXPECT_EQ(number(Op::Sleep, {3000000000.0}), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
}

TEST_F(MathTest, StringAndNumberConvert) {
    EXPECT_EQ(call(Op::String, {2.5}), rc::kText);
    EXPECT_EQ(test::topText(), "2.5");
    EXPECT_EQ(text(Op::String, {7}), "7");
    EXPECT_EQ(text(Op::String, {"  Привет, мир "}), "  Привет, мир ");

    struct Case { const char* text; double expected; };
    const Case cases[] = {{"12,5", 12}, {"abc", 0}, {" -3e2x", -300}, {"", 0}, {"0.25", 0.25}, {"+7e", 7}};
    for (const Case& c : cases) EXPECT_EQ(number(Op::Number, {c.text}), c.expected) << c.text;
    // A number is read from its formatted form (nine decimals at most).
    EXPECT_EQ(number(Op::Number, {1.0 / 3}), 0.333333333);
}

TEST_F(MathTest, ChooseTakesTheFirstValueWhenTheConditionHolds) {
    EXPECT_EQ(call(Op::Choose, {1, "первый", 2.5}), rc::kText);
    EXPECT_EQ(test::topText(), "первый");
    EXPECT_EQ(number(Op::Choose, {0, "первый", 2.5}), 2.5);
    EXPECT_EQ(number(Op::Choose, {-0.5, 1.0 / 3, "b"}), 1.0 / 3);  // the number itself, not its text
    // NaN is not 0: the condition holds.
    for (double n : {3.0, -1.0, std::nan("")}) EXPECT_EQ(number(Op::Choose, {n, 5, 6}), 5) << n;
    EXPECT_EQ(number(Op::Choose, {"", 5, 6}), 6);
}

TEST_F(MathTest, BooleanIsOneOrZero) {
    struct Case { Arg value; double expected; };
    const Case cases[] = {{5, 1}, {-0.5, 1}, {0, 0}, {"0", 0}, {"", 0}, {"abc", 0}, {"12abc", 1},
                          {"ДА", 1}, {"истина", 1}, {"НЕТ", 0}, {"TRUE", 0}};
    for (const Case& c : cases) EXPECT_EQ(number(Op::Boolean, {c.value}), c.expected) << c.value.text << c.value.number;
}

TEST_F(MathTest, BooleanKnowsTheWordsOfEnglishPrograms) {
    test::freshInterpreter(kEnglish);
    installMathHandlers(operationTable, dispatcherTable);
    EXPECT_EQ(number(Op::Boolean, {"True"}), 1);
    EXPECT_EQ(number(Op::Boolean, {"yes"}), 1);
    EXPECT_EQ(number(Op::Boolean, {"ДА"}), 0);
}

TEST_F(MathTest, NullIsTheEmptyTextWhateverCameBefore) {
    number(Op::SquareRoot, {81});
    EXPECT_EQ(call(Op::Null, {}), rc::kText);
    EXPECT_EQ(test::topText(), "");
    EXPECT_EQ(test::topNumber(), 0);
}

TEST(MathPrograms, Array2DeclaresRowsTimesColumnsElements) {
    test::runProgramText("Действие Начало(). Массив2(м; 3; 4). м[(2 - 1) * 4 + 3] = 7. x = м[7]. Массив2(м; 1; 2). "
                         "y = м[2]. КонтрольОшибок(0). м[3] = 1. z = м[3]. КонецДействия.");
    EXPECT_EQ(test::variableNumber("x"), 7);
    EXPECT_EQ(test::variableNumber("z"), 0);  // only two elements after the resize
    EXPECT_TRUE(test::boxes().empty());
}

}  // namespace
}  // namespace tivar
