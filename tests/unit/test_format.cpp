// "Формат" at its limits and below what a program sees: layouts of hundreds
// of digits and one longer than a text can be, the vocabulary of amounts
// loaded whole, and the rounding of decimal digits. The layouts, dates and
// amounts in words as programs ask for them are held by the program tests
// format.v and format_english.v.
#include <gtest/gtest.h>

#include <limits>

#include "library/amounts.h"
#include "library/format.h"
#include "platform/platform.h"
#include "tests/unit/support.h"

namespace tivar {
namespace {

// A value: a text (UTF-8) or a number.
struct V {
    V(const char* t) : text(t) {}
    V(double n) : isNumber(true), number(n) {}
    bool isNumber = false;
    std::string text;
    double number = 0;
};

class FormatTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::freshInterpreter(kRussian);
        installFormatHandlers(operationTable, dispatcherTable);
    }
    int format(const V& v, const std::string& code) {
        v.isNumber ? test::pushNumber(v.number) : test::pushText(v.text);
        test::pushText(code);
        return test::callOperation(Op::Format);
    }
};

TEST_F(FormatTest, HugeValuesStayWithinTheirLimits) {
    // 1e300 has 301 digits: all of them, nothing overflows.
    ASSERT_EQ(format(1e300, "  2"), 3);
    std::string s = test::topText();
    EXPECT_EQ(s.substr(s.size() - 3), ".00");
    EXPECT_EQ(s.substr(0, 2), "1 ");
    EXPECT_EQ(s.size(), 301u + 100u + 3u);
    valueStack.top = 0;
    ASSERT_EQ(format(-std::numeric_limits<double>::max(), "1"), 3);
    EXPECT_EQ(test::topText().size(), 1u + 309u + 2u);
    valueStack.top = 0;

    // A layout that would be longer than a text can be is reported.
    std::string digits(120000, '9');
    EXPECT_EQ(format(digits.c_str(), "  0"), -1);
    ASSERT_EQ(test::boxes().size(), 1u);
    EXPECT_NE(test::boxes()[0].text.find("Слишком длинная строка."), std::string::npos);
    valueStack.top = 0;
    test::clearBoxes();
    // Without grouping the same digits fit.
    ASSERT_EQ(format(digits.c_str(), "0"), 3);
    EXPECT_EQ(test::topText().size(), 120000u);
    EXPECT_TRUE(test::boxes().empty());
}

TEST(AmountInWords, WordTableIsLoadedWhole) {
    // Every word of amounts fits its vocabulary buffer: none is cut.
    test::freshInterpreter(kRussian);
    for (int n = 300; n <= 397; ++n) {
        EXPECT_FALSE(word(n).empty()) << n;
        EXPECT_EQ(word(n), platform::loadResourceString(n)) << n;
    }
}

TEST(DecimalDigits, RoundingCarries) {
    DecimalDigits v;
    v.integer = "999";
    v.fraction = "995";
    roundDecimal(v, 2);
    EXPECT_EQ(v.integer, "1000");
    EXPECT_EQ(v.fraction, "00");
    v = DecimalDigits{"12", "4"};
    roundDecimal(v, 3);
    EXPECT_EQ(v.fraction, "400");
    v = DecimalDigits{"12", "5"};
    roundDecimal(v, 0);
    EXPECT_EQ(v.integer, "13");
    EXPECT_EQ(v.fraction, "");
    DecimalDigits small = decimalDigitsOf(1e-300);
    EXPECT_EQ(small.integer, "0");
    EXPECT_EQ(small.fraction, "000000000");
}

}  // namespace
}  // namespace tivar
