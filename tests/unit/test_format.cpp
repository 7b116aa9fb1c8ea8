// "Формат": number layouts, date layouts and amounts in words.
#include <gtest/gtest.h>

#include <cmath>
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

struct Row {
    V value;
    const char* code;      // UTF-8
    const char* expected;  // UTF-8
};

class FormatTest : public ::testing::Test {
protected:
    void SetUp() override { start(kRussian); }
    void start(int mode) {
        test::freshInterpreter(mode);
        installFormatHandlers(operationTable, dispatcherTable);
    }
    int format(const V& v, const std::string& code) {
        v.isNumber ? test::pushNumber(v.number) : test::pushText(v.text);
        test::pushText(code);
        return test::callOperation(Op::Format);
    }
    void check(const std::vector<Row>& rows) {
        for (const Row& r : rows) {
            std::string what = (r.value.isNumber ? formatNumber(r.value.number) : "\"" + r.value.text + "\"") +
                               " with \"" + r.code + "\"";
            EXPECT_EQ(format(r.value, r.code), 3) << what;
            EXPECT_EQ(test::topText(), r.expected) << what;
            valueStack.top = 0;
        }
        EXPECT_TRUE(test::boxes().empty());
    }
};

// The examples of the format codes, row for row.
TEST_F(FormatTest, DocumentedExamples) {
    check({
        {1234.5, "0", "1235"},
        {1234.5, "2", "1234.50"},
        {-1234.5, "1", "-1234.5"},
        {"12,5", "2", "12.50"},
        {1234567.891, "  2", "    1 234 567.89"},
        {1234567.0, "  0", "    1 234 567"},
        {7.0, "  3", "         7.000"},
        {2.996, "2", "3.00"},
        {-0.5, "1", "-0.5"},
        {-0.5, "  2", "        -0.50"},
        {5.0, "x", "5.0"},
        {"1.5e+010", "2", "0.00"},
        {"05.03.2023", "ДДД ММММ ГГГГ", "05 марта 2023 года"},
        {"05.03.2023", "ДДД.ММ.ГГ", "05.03.23"},
        {1234.56, "ЧСП", "Одна тысяча двести тридцать четыре рубля 56 копеек"},
        {21.01, "ЧСП", "Двадцать один рубль 01 копейка"},
        {11.12, "ЧСП", "Одиннадцать рублей 12 копеек"},
        {2.03, "ЧСП", "Два рубля 03 копейки"},
        {0.0, "ЧСП", "Ноль рублей 00 копеек"},
        {0.5, "ЧСП", "Рублей 50 копеек"},
        {1000000.0, "ЧСП", "Один миллион рублей 00 копеек"},
        {15000.0, "ЧСП", "Пятнадцать тысяч рублей 00 копеек"},
        {20000000.0, "ЧСП", "Двадцать миллионов рублей 00 копеек"},
        {2000000000.0, "ЧСП", "Два миллиарда рублей 00 копеек"},
        {12.999, "ЧСП", "Тринадцать рублей 00 копеек"},
    });
}

TEST_F(FormatTest, NumberLayouts) {
    check({
        // Right-aligned by a space in the second place; grouped by one more
        // before or after it, for 0 and 2 decimals, never beyond the "-".
        {1234567.0, "x 0", "   1234567"},
        {1234567.0, "x  0", "    1 234 567"},
        {1234567.0, "   0", "    1 234 567"},
        {1234567.0, " x0", "1234567"},
        {-1234567.5, "  2", "  -1 234 567.50"},
        {-123456.0, "  0", "   -123 456"},
        {-1234.0, "  0", "     -1 234"},
        {7.0, "  0", "            7"},
        {1234567.25, "  1", "   1234567.3"},
        {1234567.25, "  3", "   1234567.250"},
        {-3000000000.0, "  0", "-3 000 000 000"},
        {-0.4, "0", "-0"},
        {0.0, "2", "0.00"},
        {0.0, "", "0.0"},
        {"", "2", "0.00"},
        {"abc", "3", "0.000"},
        {"12abc", "1", "12.0"},
        {"  42.5", "0", "43"},
        {".5", "2", "0.50"},
        {"007.5", "1", "7.5"},
        {"1e3", "2", "1000.00"},       // an exponent with fewer digits is a number
        {"1.5e+010x", "2", "15000000000.00"},
        // Rounding half up on the decimal digits.
        {2.675, "2", "2.68"},
        {1.005, "2", "1.01"},
        {0.125, "2", "0.13"},
        {0.995, "2", "1.00"},
        {999.9996, "3", "1000.000"},
        {"0.0049999999999", "2", "0.00"},
        {-9.96, "1", "-10.0"},
        // Beyond 32 bits the integer part stays whole.
        {3000000000.0, "0", "3000000000"},
        {-3000000000.5, "1", "-3000000000.5"},
        {12345678901234.0, "  0", "12 345 678 901 234"},
        // Only the last character of a code counts for the decimals.
        {3.14159, "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz3", "3.142"},
        {3.14159, "5", "3.0"},
        // Dates: a code beginning with "Д" in either case.
        {"05.03.23", "Д", "05.03.2023"},
        {"05.03.2023", "ддд мммм гггг", "05 марта 2023 года"},
        {"05.03.1923", "ДДД ММММ ГГГГ", "05 марта 1923 года"},
        {"31.12.1999", "ДДД.ММ.ГГ", "31.12.-1"},
    });
}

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

TEST(AmountInWords, Words) {
    test::freshInterpreter(kRussian);
    struct { double x; const char* words; } rows[] = {
        {1, "Один рубль 00 копеек"},
        {2, "Два рубля 00 копеек"},
        {5, "Пять рублей 00 копеек"},
        {10, "Десять рублей 00 копеек"},
        {11, "Одиннадцать рублей 00 копеек"},
        {15, "Пятнадцать рублей 00 копеек"},
        {16, "Шестнадцать рублей 00 копеек"},
        {17, "Семнадцать рублей 00 копеек"},
        {18, "Восемнадцать рублей 00 копеек"},
        {19, "Девятнадцать рублей 00 копеек"},
        {20, "Двадцать рублей 00 копеек"},
        {40, "Сорок рублей 00 копеек"},
        {99, "Девяносто девять рублей 00 копеек"},
        {100, "Сто рублей 00 копеек"},
        {111, "Сто одиннадцать рублей 00 копеек"},
        {900, "Девятьсот рублей 00 копеек"},
        {1001, "Одна тысяча один рубль 00 копеек"},
        {2000, "Две тысячи рублей 00 копеек"},
        {5000, "Пять тысяч рублей 00 копеек"},
        {11000, "Одиннадцать тысяч рублей 00 копеек"},
        {21000, "Двадцать одна тысяча рублей 00 копеек"},
        {100000, "Сто тысяч рублей 00 копеек"},
        {1000001, "Один миллион один рубль 00 копеек"},
        {1020000, "Один миллион двадцать тысяч рублей 00 копеек"},
        {17000000, "Семнадцать миллионов рублей 00 копеек"},
        {1000000000, "Один миллиард рублей 00 копеек"},
        {1000001000, "Один миллиард одна тысяча рублей 00 копеек"},
        {4294967295.0, "Четыре миллиарда двести девяносто четыре миллиона девятьсот шестьдесят семь тысяч двести девяносто пять рублей 00 копеек"},
        {15000000000.0, "Пятнадцать миллиардов рублей 00 копеек"},
        {19000000000.0, "Девятнадцать миллиардов рублей 00 копеек"},
        {99999999999.99, "Девяносто девять миллиардов девятьсот девяносто девять миллионов девятьсот девяносто девять тысяч девятьсот девяносто девять рублей 99 копеек"},
        // Kopecks and their endings, rounded half up.
        {0.01, "Рублей 01 копейка"},
        {0.04, "Рублей 04 копейки"},
        {0.11, "Рублей 11 копеек"},
        {0.21, "Рублей 21 копейка"},
        {0.001, "Рублей 00 копеек"},
        {1.995, "Два рубля 00 копеек"},
        {0.995, "Один рубль 00 копеек"},
        {9.995, "Десять рублей 00 копеек"},
        {2.675, "Два рубля 68 копеек"},
        {2.565, "Два рубля 57 копеек"},
        {1.005, "Один рубль 01 копейка"},
        {21474836.48, "Двадцать один миллион четыреста семьдесят четыре тысячи восемьсот тридцать шесть рублей 48 копеек"},
        {99999.999, "Сто тысяч рублей 00 копеек"},
        // Negative amounts.
        {-5.25, "Минус пять рублей 25 копеек"},
        {-1000000, "Минус один миллион рублей 00 копеек"},
        {-0.001, "Рублей 00 копеек"},
        {-0.0, "Ноль рублей 00 копеек"},
    };
    for (auto& r : rows) {
        std::string out;
        ASSERT_TRUE(amountInWords(r.x, out)) << r.x;
        EXPECT_EQ(test::u8(out), r.words) << formatNumber(r.x);
    }
    for (double x : {99999999999.999, 1e11, -1e11, 1e300, std::numeric_limits<double>::infinity(), std::nan("")}) {
        std::string out = "x";
        EXPECT_FALSE(amountInWords(x, out)) << x;
        EXPECT_TRUE(out.empty());
    }
}

TEST(AmountInWords, WordTableIsLoadedWhole) {
    // Every word of amounts fits its vocabulary buffer: none is cut.
    test::freshInterpreter(kRussian);
    for (int n = 300; n <= 397; ++n) {
        EXPECT_FALSE(word(n).empty()) << n;
        EXPECT_EQ(word(n), platform::loadResourceString(n)) << n;
    }
}

// Numbers that overflowed (a text whose number overflows included) have no
// digits: every layout reports them, the amount in words as too large.
TEST_F(FormatTest, OverflowedNumbersAreReported) {
    struct Case {
        V value;
        const char* code;
        const char* report;
    };
    const Case cases[] = {
        {INFINITY, "ЧСП", "Сумма прописью не может быть больше 99 999 999 999,99."},
        {-INFINITY, "ЧСП", "Сумма прописью не может быть больше 99 999 999 999,99."},
        {std::nan(""), "ЧСП", "Сумма прописью не может быть больше 99 999 999 999,99."},
        {INFINITY, "2", "Переполнение: число вне допустимых пределов."},
        {-INFINITY, "  2", "Переполнение: число вне допустимых пределов."},
        {std::nan(""), "0", "Переполнение: число вне допустимых пределов."},
        {"1e999", "2", "Переполнение: число вне допустимых пределов."},
    };
    for (const Case& c : cases) {
        test::clearBoxes();
        EXPECT_EQ(format(c.value, c.code), -1) << c.code;
        ASSERT_EQ(test::boxes().size(), 1u) << c.code;
        EXPECT_NE(test::boxes()[0].text.find(c.report), std::string::npos) << test::boxes()[0].text;
        valueStack.top = 0;
    }
}

TEST_F(FormatTest, AmountWithoutWordsIsReported) {
    EXPECT_EQ(format(1e300, "ЧСП"), -1);
    ASSERT_EQ(test::boxes().size(), 1u);
    EXPECT_NE(test::boxes()[0].text.find("Сумма прописью"), std::string::npos);
    EXPECT_EQ(valueStack.top, 2);
}

TEST_F(FormatTest, AmountCodeFollowsTheLanguage) {
    // The code is matched exactly: other case is a number layout.
    check({{11.12, "чсп", "11.0"}});
    // An English program's code is the loaded "CHS"; the words are Russian.
    start(kEnglish);
    check({
        {11.12, "CHS", "Одиннадцать рублей 12 копеек"},
        {11.12, "ЧСП", "11.0"},
        {"05.03.2023", "ДДД ММММ ГГГГ", "05 марта 2023 года"},
    });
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
