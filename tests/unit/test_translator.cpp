// The translator: the cells emitted for Sentences, operator priorities, the
// rewriting of "=", "<", ">" and "-", control structures and the limits.
#include <gtest/gtest.h>

#include "core/symbols.h"
#include "core/variables.h"
#include "resources/word_ids.h"
#include "tests/unit/support.h"

using namespace tivar;
using namespace tivar::test;

namespace {

struct Case {
    const char* body;
    const char* cells;
};

class TranslatorCells : public ::testing::TestWithParam<Case> {};

TEST_P(TranslatorCells, EmitsPostfixOrder) {
    EXPECT_EQ(translateBody(GetParam().body), GetParam().cells) << GetParam().body;
}

INSTANTIATE_TEST_SUITE_P(
    Sentences, TranslatorCells,
    ::testing::Values(
        Case{"x = a + b * 2.", "x a b 2 * + = ;"},
        Case{"Если a = 1. КонецЕсли.", "a 1 eq L L If ; L ;"},
        Case{"Сообщить(т; x; 0).", "т x 0 Message ;"},
        Case{"Окно1:Заголовок(т).", "Окно1 : Заголовок т : ;"},
        Case{"a[i] = -1.", "a i elem 1 neg = ;"},
        Case{"x = 2 - 3.", "x 2 3 - = ;"},
        Case{"x = -3.", "x 3 neg = ;"},
        // A minus after a logical word is unary, and "НЕ" binds to what follows.
        Case{"x = a И -1.", "x a 1 neg And = ;"},
        Case{"x = a И НЕ b.", "x a b Not And = ;"},
        Case{"x = 2 ^ 3 ^ 2.", "x 2 3 ^ 2 ^ = ;"},
        Case{"Если a => b. КонецЕсли.", "a b >= L L If ; L ;"},
        Case{"Если a =< b. КонецЕсли.", "a b <= L L If ; L ;"},
        Case{"Если a <> b. КонецЕсли.", "a b ne L L If ; L ;"},
        Case{"x = 3,75.", "x 3.75 = ;"},
        // A second operand in a row is dropped without a word.
        Case{"x = a b.", "x a = ;"},
        Case{"x = \"a b. c\".", "x \"a b. c\" = ;"},
        Case{"x = ДА.", "x 1 = ;"},
        // A function right after a function ends the Sentence at once.
        Case{"x = Длина Длина(1).", "x"}));

TEST(Translator, WhileLoopJumpsBackToItsOwnCondition) {
    freshInterpreter();
    std::string cells = translateBody("Пока i < 3. i = i + 1. КонецПока.");
    // The landing cell of "КонецПока" is the Variable created last: here the literal 1.
    EXPECT_EQ(cells, "i 3 < L L While ; i i 1 + = ; 1 L EndWhile ;");
}

TEST(Translator, EnglishProgramUsesEnglishWords) {
    EXPECT_EQ(translateBody("If a = 1. EndIf.", kEnglish), "a 1 eq L L If ; L ;");
    // A Russian keyword is just a name in an English program.
    EXPECT_EQ(translateBody("Если = 1.", kEnglish), "Если 1 = ;");
}

TEST(Translator, BuiltinsAreFoundWithoutRegardToCase) {
    freshInterpreter();
    EXPECT_EQ(findBuiltin(cp("корень")), 38);
    EXPECT_EQ(findBuiltin(cp("СПАТЬ")), 93);
    EXPECT_EQ(findBuiltin(""), -1);
}

TEST(Translator, NameHashFollowsTheFixedFormula) {
    // One character: its code as a signed byte; Cyrillic then exceeds the index.
    EXPECT_EQ(nameHash("x"), 'X');
    EXPECT_EQ(nameHash(cp("я")), 0);
    EXPECT_EQ(nameHash("ab"), 'A' + 2 * 'B');
    EXPECT_EQ(nameHash("abcdefg"), 'A' + 4 * 'C' + 16 * 'D' + 64 * 'E' + 8 * 'F' + 32 * 'E');
}

TEST(Translator, TooManyWordsAreReportedAndNothingIsEmitted) {
    std::string body = "x =";
    for (int i = 0; i < 200; ++i) body += " 1 +";
    body += " 1.";
    std::string cells = translateBody(body);
    EXPECT_EQ(cells, "");
    ASSERT_FALSE(boxes().empty());
    EXPECT_NE(boxes()[0].text.find("Слишком много слов в предложении!"), std::string::npos);
}

TEST(Translator, DeepNestingAndLongWordsAreReportedNotOverflowed) {
    std::string deep;
    for (int i = 0; i < 130; ++i) deep += "Если 1. ";
    translateBody(deep);
    ASSERT_FALSE(boxes().empty());
    EXPECT_NE(boxes()[0].text.find("вложенность"), std::string::npos);

    std::string longText = "x = \"" + std::string(5000, 'a') + "\".";
    EXPECT_EQ(translateBody(longText), "");
    ASSERT_FALSE(boxes().empty());
    EXPECT_NE(boxes()[0].text.find("Слишком длинный текст"), std::string::npos);
}

TEST(Translator, HeaderNameIsTrimmedSoTheActionCanBeCalled) {
    runProgramText("Действие Имя (а). Имя = а * 2. КонецДействия.\n"
                   "Действие Начало(). x = Имя(21). КонецДействия.");
    EXPECT_EQ(variableNumber("x"), 42);
}

}  // namespace

namespace {

TEST(Vocabulary, BuffersCutLongWordsAndEnglishLacksRussianOnlyWords) {
    freshInterpreter(kEnglish);
    EXPECT_EQ(word(wd::kChsp), "CHSP");         // the amount-in-words code, whole
    EXPECT_EQ(word(wd::kZavershitProtsess), "");             // "ЗавершитьПроцесс" has no English form
    EXPECT_EQ(word(wd::kOdinnadtsatRubley), "");             // nor the words of amounts
    EXPECT_EQ(findBuiltin(cp("ЗавершитьПроцесс")), -1);
    EXPECT_EQ(findBuiltin(cp("Шифровка")), -1);
    EXPECT_EQ(findBuiltin(cp("СПАТЬ")), 93);  // the same in both languages
    EXPECT_EQ(findBuiltin("squareroot"), 38);
    EXPECT_EQ(actionKeywordLength, 6);
    EXPECT_EQ(endActionKeywordLength, 9);
    freshInterpreter(kRussian);
    EXPECT_EQ(u8(word(wd::kChsp)), "ЧСП");
    EXPECT_EQ(findBuiltin(cp("ЗавершитьПроцесс")), 98);
    EXPECT_EQ(actionKeywordLength, 8);
    EXPECT_EQ(endActionKeywordLength, 13);
    // Entries without a name are never found by name.
    EXPECT_EQ(findBuiltin(""), -1);
}

}  // namespace
