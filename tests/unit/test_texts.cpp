// Texts: the handlers driven through the operation table (counts, positions
// and the reports of negative counts), and the pure helpers at their limits.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "library/texts.h"
#include "tests/unit/support.h"

namespace tivar {
namespace {

struct Arg {
    Arg(double n) : number(n) {}
    Arg(int n) : number(n) {}
    Arg(const char* t) : isText(true), text(t) {}
    Arg(const std::string& t) : isText(true), text(t) {}
    bool isText = false;
    double number = 0;
    std::string text;  // UTF-8
};

const double kNaN = std::nan("");
const char* const kNegativeCount = "Функция Подстрока: длина подстроки меньше нуля";

class TextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::freshInterpreter(kRussian);
        installTextHandlers(operationTable, dispatcherTable);
    }
    int call(int op, const std::vector<Arg>& args) {
        valueStack.top = 0;
        for (const Arg& a : args) a.isText ? test::pushText(a.text) : test::pushNumber(a.number);
        return test::callOperation(op);
    }
    std::string text(int op, const std::vector<Arg>& args) {
        EXPECT_EQ(call(op, args), rc::kText) << "operation " << op;
        return test::topText();
    }
    double number(int op, const std::vector<Arg>& args) {
        EXPECT_EQ(call(op, args), rc::kNumber) << "operation " << op;
        return test::topNumber();
    }
    // The number of boxes shown since the last look; each must be the negative-count report.
    int negativeReports() {
        int n = 0;
        for (const test::Box& b : test::boxes()) {
            EXPECT_EQ(b.text.rfind(kNegativeCount, 0), 0u) << b.text;
            ++n;
        }
        test::clearBoxes();
        return n;
    }
};

TEST_F(TextsTest, LengthAndCharacterCodes) {
    EXPECT_EQ(number(Op::Length, {""}), 0);
    EXPECT_EQ(number(Op::Length, {"Привет"}), 6);  // one byte per character
    EXPECT_EQ(number(Op::Length, {2.5}), 3);       // the number's text «2.5»
    EXPECT_EQ(number(Op::CharacterCode, {"Я"}), 223);
    EXPECT_EQ(number(Op::CharacterCode, {"я"}), 255);
    EXPECT_EQ(number(Op::CharacterCode, {"Abc"}), 65);
    EXPECT_EQ(number(Op::CharacterCode, {""}), 0);
}

TEST_F(TextsTest, CharacterOfTheLowByteOfTheCode) {
    struct Case { Arg code; const char* expected; };
    const Case cases[] = {{65, "A"}, {321, "A"}, {0, ""}, {256, ""}, {223, "Я"}, {-191, "A"}, {65.9, "A"},
                          {" 66x", "B"}, {"abc", ""}, {"+97", "a"}, {kNaN, ""},
                          {"4294967361", "A"}};  // 2^32 + 65
    for (const Case& c : cases) EXPECT_EQ(text(Op::Character, {c.code}), c.expected) << c.code.text << c.code.number;
}

TEST_F(TextsTest, CaseConversionUsesTheCyrillicTable) {
    struct Case { const char* from; const char* upper; const char* lower; };
    const Case cases[] = {{"привет", "ПРИВЕТ", "привет"}, {"ABC", "ABC", "abc"}, {"ёЁ ўЎ їЇ", "ЁЁ ЎЎ ЇЇ", "ёё ўў її"},
                          {"Mixed Смесь 12!", "MIXED СМЕСЬ 12!", "mixed смесь 12!"}, {"", "", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(text(Op::UpperCase, {c.from}), c.upper);
        EXPECT_EQ(text(Op::LowerCase, {c.from}), c.lower);
    }
}

TEST_F(TextsTest, Substring) {
    struct Case { const char* s; double start, length; const char* expected; };
    const Case cases[] = {
        {"abcdef", 2, 3, "bcd"}, {"abcdef", 4, 10, "def"}, {"abc", 1, 0, ""}, {"abcdef", 6, 1, "f"},
        {"abcdef", 2.9, 2.9, "bc"},
        // Positions before the text count from the first character, positions after it give nothing.
        {"abcdef", 0, 2, "ab"}, {"abcdef", -5, 3, "abc"}, {"abcdef", kNaN, 2, "ab"}, {"abc", 4, 2, ""},
        {"abc", 3e9, 2, "ab"},  // 3e9 does not fit 32 bits and counts as before the text
        {"abc", 2147483647.0, 5, ""}, {"abc", 2, 2147483647.0, "bc"},
        {"", 5, -1, ""}, {"", kNaN, kNaN, ""},  // an empty text needs no numbers
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(Op::Substring, {c.s, c.start, c.length}), c.expected) << c.s << " " << c.start << " " << c.length;
    EXPECT_EQ(negativeReports(), 0);
}

TEST_F(TextsTest, LeftAndRight) {
    struct Case { const char* s; double n; const char* left; const char* right; };
    const Case cases[] = {{"abcdef", 2, "ab", "ef"}, {"abc", 10, "abc", "abc"}, {"abc", 3, "abc", "abc"},
                          {"abc", 0, "", ""},        {"abc", 0.7, "", ""},      {"abc", 2147483647.0, "abc", "abc"},
                          {"", -1, "", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(text(Op::StrLeft, {c.s, c.n}), c.left) << c.s << " " << c.n;
        EXPECT_EQ(text(Op::StrRight, {c.s, c.n}), c.right) << c.s << " " << c.n;
    }
    EXPECT_EQ(negativeReports(), 0);
}

TEST_F(TextsTest, NegativeCountsAreReportedAndKeepTheText) {
    struct Case { int op; std::vector<Arg> args; };
    // 3e9 and NaN are cut to the least 32-bit integer, so they count as negative too.
    const Case cases[] = {{Op::Substring, {"abc", 1, -1}}, {Op::Substring, {"abc", 1, 3e9}}, {Op::Substring, {"abc", 2, kNaN}},
                          {Op::StrLeft, {"abc", -1}},         {Op::StrLeft, {"abc", kNaN}},        {Op::StrRight, {"abc", -0.5 - 1}},
                          {Op::StrRight, {"abc", -3e9}}};
    for (const Case& c : cases) {
        EXPECT_EQ(text(c.op, c.args), "abc") << c.op;
        EXPECT_EQ(negativeReports(), 1) << c.op;
    }
}

TEST_F(TextsTest, NegativeCountReportIsInEnglishInEnglishPrograms) {
    test::freshInterpreter(kEnglish);
    installTextHandlers(operationTable, dispatcherTable);
    EXPECT_EQ(text(Op::StrLeft, {"abc", -2}), "abc");
    ASSERT_EQ(test::boxes().size(), 1u);
    EXPECT_EQ(test::boxes()[0].text,
              "Function Substring: the length of the substring is less than zero\nContinue program?");
}

TEST_F(TextsTest, NegativeCountWithReportsOffStillKeepsTheText) {
    errorChecking = 0;
    EXPECT_EQ(text(Op::Substring, {"abc", 1, -1}), "abc");
    EXPECT_TRUE(test::boxes().empty());
}

TEST_F(TextsTest, TrimmingRemovesOnlySpaces) {
    struct Case { const char* s; const char* both; const char* left; const char* right; };
    const Case cases[] = {{"  a b  ", "a b", "a b  ", "  a b"}, {"\ta \t", "\ta \t", "\ta \t", "\ta \t"},
                          {"    ", "", "", ""},                 {"", "", "", ""},
                          {"x", "x", "x", "x"}};
    for (const Case& c : cases) {
        EXPECT_EQ(text(Op::Trim, {c.s}), c.both);
        EXPECT_EQ(text(Op::TrimLeft, {c.s}), c.left);
        EXPECT_EQ(text(Op::TrimRight, {c.s}), c.right);
    }
}

TEST_F(TextsTest, Find) {
    struct Case { const char* s; const char* what; double start, expected; };
    const Case cases[] = {
        {"abcabc", "c", 1, 3}, {"abcabc", "c", 4, 6}, {"abc", "C", 1, 0},   {"abcabc", "bc", 3, 5},
        {"abc", "abcd", 1, 0}, {"Привет", "ив", 1, 3}, {"abc", "c", 3, 3},  {"abc", "c", 4, 0},
        // Before the text counts as its start; beyond it nothing is found.
        {"abc", "a", 0, 1},    {"abc", "a", -7, 1},   {"abc", "a", kNaN, 1}, {"abc", "a", 2147483647.0, 0},
        // An empty what is found at the start position while that lies within the text or just after it.
        {"abc", "", 2, 2},     {"abc", "", 4, 4},     {"abc", "", 5, 0},     {"", "", 1, 1},
        {"", "a", 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(number(Op::Find, {c.s, c.what, c.start}), c.expected) << c.s << " " << c.what << " " << c.start;
}

TEST_F(TextsTest, Replace) {
    struct Case { const char* s; const char* what; const char* by; const char* expected; };
    const Case cases[] = {{"aaa", "a", "aa", "aaaaaa"}, {"a.b.c", ".", "", "abc"},  {"abc", "x", "y", "abc"},
                          {"aaaa", "aa", "a", "aa"},     {"abab", "ab", "ba", "baba"}, {"Мама мыла", "ма", "па", "Мапа мыла"},
                          {"abc", "", "x", "abc"},       {"", "a", "b", ""},          {"abc", "abc", "", ""}};
    for (const Case& c : cases) EXPECT_EQ(text(Op::Replace, {c.s, c.what, c.by}), c.expected) << c.s;
    EXPECT_TRUE(test::boxes().empty());
}

TEST_F(TextsTest, ReplaceUpToTheSlotLimit) {
    std::string half(kSlotTextLimit / 2, 'a');
    EXPECT_EQ(call(Op::Replace, {half, "a", "bb"}), rc::kText);
    EXPECT_EQ(valueStack[valueStack.top].text().size(), kSlotTextLimit);
    EXPECT_TRUE(test::boxes().empty());

    // One more character would pass the limit: a report and no result.
    EXPECT_EQ(call(Op::Replace, {half + "a", "a", "bb"}), rc::kNone);
    ASSERT_EQ(test::boxes().size(), 1u);
    EXPECT_EQ(test::boxes()[0].text.rfind("Слишком длинная строка. ", 0), 0u);
    EXPECT_EQ(valueStack.top, 3);
}

TEST(TextHelpers, ReplaceStopsGrowingAtTheLimit) {
    // A result that would be 2^34 bytes is refused without being built.
    std::string s(kSlotTextLimit, 'a'), by(kSlotTextLimit, 'b'), out;
    EXPECT_FALSE(textReplace(s, "a", by, out));
    EXPECT_LE(out.size(), kSlotTextLimit);
    EXPECT_TRUE(textReplace("xyz", "y", "12345", out, 7));
    EXPECT_EQ(out, "x12345z");
    EXPECT_FALSE(textReplace("xyz", "y", "123456", out, 7));
    EXPECT_FALSE(textReplace("xyzz", "q", "1", out, 3));  // even unchanged, a text beyond the limit is not passed on
}

}  // namespace
}  // namespace tivar
