// Loading and preparing programs: the command line, the search outside
// quotes, comments and line breaks, action registration and its quirks,
// Sentence splitting and operator spacing, and bad files.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "core/errors.h"
#include "core/loader.h"
#include "core/program_text.h"
#include "core/startup.h"
#include "core/symbols.h"
#include "core/variables.h"
#include "core/vocabulary.h"
#include "tests/unit/support.h"

using namespace tivar;
using namespace tivar::test;

namespace {

// The path ends one character before the first dash, whatever that character is. In "D:\p\a.v -t"
// the dash is at index 9, so 8 characters remain and the space is dropped; in "D:\p\a.v-t" it is
// at index 8, and the 7 that remain lose the "v".
TEST(Loader, CommandLineIsCutOneCharacterBeforeTheDash) {
    std::string path, option;
    parseCommandLine("D:\\p\\a.v -t", "C:\\cur", path, option);
    EXPECT_EQ(path, "D:\\p\\a.v");
    EXPECT_EQ(option, "t");
    parseCommandLine("D:\\p\\a.v-t", "C:\\cur", path, option);
    EXPECT_EQ(path, "D:\\p\\a.");
    // Only an empty command line falls back to start.v in the current directory.
    parseCommandLine("", "C:\\cur", path, option);
    EXPECT_EQ(path, "C:\\cur\\start.v");
    EXPECT_EQ(option, "");
    parseCommandLine("-t", "C:\\cur", path, option);  // a dash at 0 is part of the path
    EXPECT_EQ(path, "-t");
    // Here the dash is at 1, which leaves a path of 0 characters; start.v does not step in for it.
    parseCommandLine(" -t", "C:\\cur", path, option);
    EXPECT_EQ(path, "");
}

// Dots inside a closed pair of quotes are passed over. A quote that is never closed hides nothing,
// so the dot at 4 in the third case is found.
TEST(Loader, FindOutsideQuotes) {
    const struct {
        const char* text;
        std::size_t start;
        // Counted from the beginning of the text, not from the start position: "a.b.c" searched
        // from 2 gives 3. It is -1 when nothing is found.
        long expected;
    } cases[] = {
        {"a.b", 0, 1},
        {"x \"a.b\" y.", 0, 9},
        {"x \"a.b", 0, 4},
        {"no dot", 0, -1},
        {"a.b.c", 2, 3},
        // A quote at the start position does not open a text, so the pairs
        // that follow it are taken the other way round.
        {"\"a.b\".c", 0, 2},
        {"\"q\" \"r.s\" t.u", 0, 6},
    };
    for (const auto& c : cases) EXPECT_EQ(findOutsideQuotes(".", c.text, c.start), c.expected) << c.text;
}

TEST(Loader, TextEdits) {
    std::string s = "a//b\nc // d";
    // The line break after a comment stays, so the lines below keep their numbers for reports; the
    // space before the slashes stays too.
    removeComments(s);
    EXPECT_EQ(s, "a\nc ");
    s = "x=\"a+b\"+(1-2);";
    // Literals are left as they are. Neighbouring operators share one space, as "+(" becomes "+
    // (", and none is added at the end of the text.
    spaceOperators(s);
    EXPECT_EQ(s, "x = \"a+b\" + ( 1 - 2 ) ;");
    s = "aab";
    // Just the first occurrence goes, while replaceText below changes both of its matches.
    removeChar(s, 'a');
    EXPECT_EQ(s, "ab");
    s = "abcabc";
    replaceText(s, "bc", "X");
    EXPECT_EQ(s, "aXaX");
}

// Actions take entries of the symbolTable from 200 on, in the order of the text. What stands
// before and between them is skipped without a report: the one box comes from the third action,
// which has no parentheses.
TEST(Loader, ActionRegistrationQuirks) {
    runProgramText(
        "текст до действий. Действие Начало(). x = 1. КонецДействия.\n"
        "между ними. Действие Второе (а; б). КонецДействия.\n"
        "Действие Третье. КонецДействия.");
    EXPECT_EQ(u8(symbolTable[200].name), "Начало");
    EXPECT_EQ(u8(symbolTable[201].name), "Второе");  // the name is trimmed
    EXPECT_EQ(symbolTable[201].formalCount, 2);
    // The action that was reported leaves the name of its entry empty.
    EXPECT_EQ(symbolTable[202].name[0], 0);
    ASSERT_EQ(boxes().size(), 1u);
    // The report quotes the header up to its dot, with the line it stands on, here the third.
    EXPECT_EQ(boxes()[0].text,
              "Отсутствуют входные параметры в действии Действие Третье\n"
              "test.v, строка 3: Действие Третье\nПродолжить выполнение программы?");
    EXPECT_EQ(variableNumber("x"), 1);
}

TEST(Loader, MissingEndOfActionIsReported) {
    runProgramText("Действие Начало(). x = 1.");
    // Further reports may follow, so only the first one is held to its exact text.
    ASSERT_GE(boxes().size(), 1u);
    EXPECT_EQ(
        boxes()[0].text,
        "Отсутствует завершение подпрограммы.\ntest.v, строка 1: Действие Начало()\nПродолжить выполнение программы?");
}

// The search for "Action Begin" passes over literals but not over comments. The second program has
// only Russian words in its code, and the comment alone makes it English.
TEST(Loader, LanguageIsEnglishWhenActionBeginStandsOutsideQuotes) {
    runProgramText("Действие Начало(). x = \"Action Begin\". КонецДействия.");
    EXPECT_EQ(languageMode, kRussian);
    EXPECT_EQ(variableText("x"), "Action Begin");
    runProgramText("// Action Begin\nДействие Начало(). КонецДействия.");
    EXPECT_EQ(languageMode, kEnglish);
}

// Comments are cut without regard to quotes. The line break before «КонецДействия» matters: on the
// same line it would be cut away as well, and the action would have no end.
TEST(Loader, TwoSlashesInALiteralStartAComment) {
    runProgramText("Действие Начало(). x = \"a//b\". y = 2.\n КонецДействия.");
    // Only the loss of the whole literal is held here, not what x becomes.
    EXPECT_NE(variableText("x"), "a//b");
    EXPECT_EQ(findVariable(cp("y"), 0), 0);  // lost with the rest of the line: never made
}

// Four literals of 3000 letters joined by "&" make one Sentence of more than 12000 characters.
TEST(Loader, OverlongSentenceIsReportedNotOverflowed) {
    std::string body = "x = \"" + std::string(3000, 'a') + "\"";
    for (int i = 0; i < 3; ++i) body += " & \"" + std::string(3000, 'b') + "\"";
    runProgramText("Действие Начало(). " + body + ". y = 1. КонецДействия.");
    ASSERT_FALSE(boxes().empty());
    EXPECT_NE(boxes()[0].text.find("Слишком длинное предложение!"), std::string::npos);
    // The report costs only the long Sentence: the one after it still runs.
    EXPECT_EQ(variableNumber("y"), 1);
}

class LoaderFiles : public ::testing::Test {
protected:
    std::string path = ::testing::TempDir() + "tivar_loader_test.v";
    // Binary mode keeps the bytes exactly as given. The stream is a temporary, so the file is
    // closed, and its contents written out, before the next statement loads it.
    void write(const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    void TearDown() override { std::remove(path.c_str()); }
};

// The zero byte and everything after it are dropped without a report, and what stands before it
// loads as a normal program.
TEST_F(LoaderFiles, NulByteEndsWhatIsTakenOfItsBlock) {
    freshInterpreter();
    std::string text = "Действие Начало(). x = 1. КонецДействия.";
    // The zero is added as a std::string of length 1, since a C string would end at it and the
    // garbage would follow the program directly.
    write(cp(text) + std::string(1, '\0') + "garbage");
    ASSERT_EQ(loadProgram(path), 1);
    EXPECT_EQ(programText, cp(text));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(LoaderFiles, Cp1251AndUtf8FilesReadAlike) {
    freshInterpreter();
    write(cp("Действие Начало(). x = \"ё\". КонецДействия."));
    loadProgram(path);
    EXPECT_EQ(variableText("x"), "ё");
    write(
        "\xEF\xBB\xBF"
        "Действие Начало(). x = \"ё\". КонецДействия.");
    // Without a new interpreter, x could still hold the value from the first file and hide a
    // failed second load.
    freshInterpreter();
    loadProgram(path);
    EXPECT_EQ(variableText("x"), "ё");
}

TEST_F(LoaderFiles, MissingEmptyAndOversizedFiles) {
    freshInterpreter();
    EXPECT_EQ(loadProgram(path + ".none"), -1);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "Не удалось открыть файл.\nПродолжить выполнение программы?");

    // Each part starts afresh, so that a count of one box means one report from this file alone.
    freshInterpreter();
    write("");
    // An empty file does open; what it lacks is the first action, so its report differs from that
    // of a missing file.
    loadProgram(path);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "Не найдено начало программы\nПродолжить выполнение программы?");

    freshInterpreter();
    write(std::string(1100 * 1024, ' '));  // twice its size does not fit in the program's region
    EXPECT_EQ(loadProgram(path), -1);
    ASSERT_EQ(boxes().size(), 1u);
    // The file exists: the report says which limit it is over, and names it.
    EXPECT_NE(boxes()[0].text.find("Файл программы больше допустимого (1024 КиБ): "), std::string::npos);
    EXPECT_NE(boxes()[0].text.find(path), std::string::npos);
}

}  // namespace
