// Values: the StringPool's entries, dead length and compaction, and texts
// that pass through slots. (How numbers are written and read is held by the
// program test core_numbers.)
#include <gtest/gtest.h>

#include "core/executor.h"
#include "core/string_pool.h"
#include "core/variables.h"
#include "tests/unit/support.h"

using namespace tivar;
using namespace tivar::test;

namespace {

TEST(Values, LongerTextMovesToANewEntryAndShorterReusesIt) {
    freshInterpreter();
    long long first = stringPool.store(0, "abc", 1);
    long long second = stringPool.store(static_cast<unsigned>(first), "abcdef", 1);
    EXPECT_NE(second, first);
    EXPECT_EQ(stringPool.entry(static_cast<unsigned>(first)).dead, 1);
    EXPECT_EQ(stringPool.deadLength(), 3u);
    EXPECT_EQ(stringPool.store(static_cast<unsigned>(second), "x", 1), second);
    EXPECT_EQ(stringPool.text(static_cast<unsigned>(second)), "x");
    EXPECT_EQ(stringPool.store(999, "y", 1), -1);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].text.find("Номер строки больше количества строк!"), std::string::npos);
}

TEST(Values, TextsLongerThan65535BytesAreKeptWhole) {
    freshInterpreter();
    std::string big(100000, 'z');
    long long e = stringPool.store(0, big, 1);
    EXPECT_EQ(stringPool.text(static_cast<unsigned>(e)).size(), big.size());
}

TEST(Values, CompactionKeepsEveryVariablesText) {
    // More than 10 MiB of replaced texts, then the next end of Sentence with
    // an empty CallStack compacts; every Variable still reads its text.
    runProgramText(
        "Действие Начало().\n"
        "  а = \"начало\". б = \"\". в = 5.\n"
        "  н = 0.\n"
        "  Пока н < 12.\n"
        "    б = \"\". к = 0.\n"
        "    Пока к < 1000. б = б & \"ххххххххххххххххххххххххххххххххххххххххххххххххххххххххххххххххххх\". к = к + 1. КонецПока.\n"
        "    н = н + 1.\n"
        "  КонецПока.\n"
        "  г = а & \"-\" & в.\n"
        "КонецДействия.");
    EXPECT_EQ(variableText("а"), "начало");
    EXPECT_EQ(variableText("г"), "начало-5");
    EXPECT_EQ(variableText("б").size(), 67000u * 2);  // UTF-8: two bytes a letter
    EXPECT_LT(stringPool.deadLength(), kCompactionThreshold);
    EXPECT_TRUE(boxes().empty());
}

TEST(Values, ApostropheLiteralRefersToAnEntryByNumber) {
    // Every text literal gets its own entry, in order of translation: the
    // first literal of the program is entry 1.
    runProgramText("Действие Начало(). а = \"первый\". б = '1'. в = '999'. КонецДействия.");
    EXPECT_EQ(variableText("б"), "первый");
    EXPECT_EQ(variableText("в"), "");
}

}  // namespace

namespace {

// Appending to a text in place («т = т & х») must read exactly like joining
// copies, whatever comes between the join and the assignment.
TEST(Values, TextsGrowingInPlaceReadAsJoinedCopies) {
    runProgramText(
        "Действие Начало().\n"
        "  т = \"ab\". н = 0.\n"
        "  Пока н < 3. т = т & н. н = н + 1. КонецПока.\n"  // ab012
        "  старый = '1'.\n"                                 // the first literal's entry
        "  у = т & \"!\".\n"                                // another target: т unchanged
        "  т = т & \"x\" & \"y\".\n"                        // chained joins
        "  д = т & т.\n"                                    // the right is the same text
        "  т = т & Ф().\n"                                  // another store before the assignment
        "  с = (т & \"1\") & (т & \"2\").\n"
        "КонецДействия.\n"
        "Действие Ф(). з = \"другой текст\". Ф = з. КонецДействия.");
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(variableText("у"), "ab012!");
    EXPECT_EQ(variableText("д"), "ab012xyab012xy");
    EXPECT_EQ(variableText("т"), "ab012xyдругой текст");
    EXPECT_EQ(variableText("с"), "ab012xyдругой текст1ab012xyдругой текст2");
    EXPECT_EQ(variableText("старый"), "ab");
    EXPECT_EQ(variableText("з"), "другой текст");
}

TEST(Values, TextsGrowingInPlaceSurviveCompactionAndGrowth) {
    // Large appends force the pool's data to grow and, with other texts
    // replaced meanwhile, compaction to run between the joins.
    runProgramText(
        "Действие Начало().\n"
        "  т = \"\". п = \"\". н = 0.\n"
        "  Пока н < 300.\n"
        "    т = т & \"0123456789012345678901234567890123456789\".\n"
        "    п = п & т.\n"
        "    Если Длина(п) > 60000. п = \"\". КонецЕсли.\n"
        "    н = н + 1.\n"
        "  КонецПока.\n"
        "  д = Длина(т).\n"
        "КонецДействия.");
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(variableNumber("д"), 12000);
    std::string t = variableText("т");
    EXPECT_EQ(t.substr(0, 10), "0123456789");
    EXPECT_EQ(t.substr(11990), "0123456789");
}

}  // namespace
