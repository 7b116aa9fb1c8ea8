// What programs cannot set or see of the mathematics: the random generator
// from a chosen state, and the time «Спать» waits. The other mathematical
// and conversion built-ins are held by the program tests
// tests/programs/math.v and math_english.v.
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
};

TEST_F(MathTest, RandomFollowsTheGeneratorFromStatesZeroAndOne) {
    struct Case {
        unsigned state;
        int outputs[3];
    };
    const Case cases[] = {{1, {41, 18467, 6334}}, {0, {38, 7719, 21238}}};
    for (const Case& c : cases) {
        seedRandom(c.state);
        for (int expected : c.outputs) EXPECT_EQ(number(Op::Random, {0}), expected / 32768.0) << "state " << c.state;
    }
    // The argument is ignored: any value takes exactly one step.
    seedRandom(1);
    EXPECT_EQ(number(Op::Random, {100}), 41 / 32768.0);
    EXPECT_EQ(number(Op::Random, {"x"}), 18467 / 32768.0);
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

}  // namespace
}  // namespace tivar
