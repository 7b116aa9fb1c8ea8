// Where reports are made: the location line of a box (action, file, line,
// first words) for reports made while a Sentence is translated or runs, none
// for the others, and the follow-on reports of one Sentence, which are
// counted but not shown.
#include <gtest/gtest.h>

#include "core/errors.h"
#include "core/loader.h"
#include "tests/unit/support.h"

using namespace tivar;
using namespace tivar::test;

namespace {

std::string program(const std::string& body) { return "Действие Начало().\n" + body + "\nКонецДействия.\n"; }

// The location line of each box (its second line), "" for a box without one.
std::vector<std::string> placesShown() {
    std::vector<std::string> out;
    for (const Box& b : boxes()) {
        std::size_t first = b.text.find('\n');
        std::size_t second = b.text.find('\n', first + 1);
        std::string line =
            b.text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
        bool isQuestion = line.rfind("Продолжить", 0) == 0 || line.rfind("Continue", 0) == 0;
        out.push_back(isQuestion ? "" : line);
    }
    return out;
}

TEST(ReportPlaces, ABoxSaysTheActionTheFileTheLineAndTheFirstWords) {
    runProgramText(program("  а = 1.\n\n  б = Ф(а) +\n     2.\n") +
                   "Действие Ф(х).\n  // a comment line\n  Ф = х / 0.\nКонецДействия.\n");
    EXPECT_EQ(placesShown(), std::vector<std::string>{"Ф, test.v, строка 10: Ф = х / 0"});
    // A Sentence over two lines is at the line of its first word; its words
    // are shortened after a few.
    runProgramText(program("  а = 1. б = Остаток(а;\n  0) + \"очень длинный текст в конце предложения\"."));
    EXPECT_EQ(placesShown(), std::vector<std::string>{"Начало, test.v, строка 2: б = Остаток(а; 0) + \"очень …"});
    runProgramText("Action Begin().\n  x = 1.\n  y = x / 0.\nEndAction.\n");
    EXPECT_EQ(placesShown(), std::vector<std::string>{"Begin, test.v, line 3: y = x / 0"});
}

TEST(ReportPlaces, TranslationReportsAreAtTheirSentenceAndReportsOutsideSentencesHaveNoPlace) {
    runProgramText(program("  а = 1.\n  КонецЕсли.\n"));
    ASSERT_EQ(boxes().size(), 0u) << "a closing word without its structure is no report of its own";
    runProgramText("Действие Начало().\n  Если 1 = 1.\n  а = 1.\nКонецДействия.\n");
    EXPECT_EQ(placesShown(), std::vector<std::string>{"Начало, test.v, строка 4: КонецДействия"});
    runProgramText("Действие Другое().\nКонецДействия.\n");
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "Не найдено начало программы\nПродолжить выполнение программы?");
}

TEST(ReportPlaces, OneSentenceShowsItsFirstReportOnly) {
    // «=» in the arguments assigns: the call lacks its arguments, and what
    // follows from that in the same Sentence is not shown again.
    runProgramText(program("  а = 2.\n  б = Выбор(а = 1; 5; 6).\n  в = 3."));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text,
              "Количество формальных параметров не соответствует количеству фактических. Действие Выбор\n"
              "Начало, test.v, строка 3: б = Выбор(а = 1; 5; 6)\nПродолжить выполнение программы?");
    EXPECT_EQ(variableNumber("в"), 3);
    // Every follow-on was still counted as a report (the executor sees failures by them).
    unsigned before = reportCount;
    runProgramText(program("  б = Выбор(а = 1; 5; 6)."));
    EXPECT_GT(reportCount - before, 1u);
    EXPECT_EQ(boxes().size(), 1u);
}

TEST(ReportPlaces, EachRunOfASentenceAndEachSentenceReportsAgain) {
    // A Sentence that runs three times reports three times; two Sentences
    // with a mistake each report once each, on one line as well.
    runProgramText(
        program("  к = 0.\n  Пока к < 3. к = к + 1. б = 1 / 0. КонецПока.\n  в = 1 / 0. г = Остаток(1; 0)."));
    EXPECT_EQ(placesShown(),
              (std::vector<std::string>{"Начало, test.v, строка 3: б = 1 / 0", "Начало, test.v, строка 3: б = 1 / 0",
                                        "Начало, test.v, строка 3: б = 1 / 0", "Начало, test.v, строка 4: в = 1 / 0",
                                        "Начало, test.v, строка 4: г = Остаток(1; 0)"}));
    // An action called twice in one Sentence reports in each call.
    runProgramText(program("  а = Ф(1) + Ф(2).") + "Действие Ф(х). Ф = х / 0. КонецДействия.\n");
    EXPECT_EQ(boxes().size(), 2u);
}

TEST(ReportPlaces, ASentenceReportedWhenTranslatedShowsNothingWhenItRuns) {
    // The comment rule cuts the text at «//»: the Sentence takes in the rest
    // of the action and has no dot at its end. That is reported when it is
    // translated; its division by zero, twice in the loop, is not.
    runProgramText(program("  к = 0. Пока к < 2. к = к + 1.\n  т = 5 / 0 & \"http://example.ru\".\n  КонецПока."));
    ASSERT_EQ(boxes().size(), 3u);
    EXPECT_EQ(boxes()[0].text.rfind("Не закрыт текст в действии Начало", 0), 0u);
    EXPECT_EQ(boxes()[1].text,
              "Не найдена точка в конце предложения!\n"
              "Начало, test.v, строка 3: т = 5 / 0 & \"http: КонецПока\n"
              "Продолжить выполнение программы?");
    EXPECT_EQ(boxes()[2].text.rfind("Не закрыта управляющая конструкция", 0), 0u);
}

TEST(ReportPlaces, TheLocationGivesWayBeforeTheMessageAndTheQuestion) {
    const std::string question = cp("\nПродолжить выполнение программы?");
    const std::string place = cp("Начало, test.v, строка 3: а = 1");
    // Room for all: message, detail, place, question.
    EXPECT_EQ(buildLocatedMessage("M ", "d", place, question, false), "M d\n" + place + question);
    // The detail is shortened first.
    std::string head(255 - question.size() - place.size() - 1 - 10, 'h');
    std::string built = buildLocatedMessage(head, std::string(40, 'd'), place, question, false);
    EXPECT_EQ(built.size(), 255u);
    EXPECT_EQ(built, head + "ddddddd..." + "\n" + place + question);
    // Then the place is left out; the message and the question stay whole.
    std::string longHead(255 - question.size() - 5, 'h');
    EXPECT_EQ(buildLocatedMessage(longHead, "dddddddddd", place, question, false), longHead + "dd..." + question);
    // With the detail after the question, the place comes before the question.
    EXPECT_EQ(buildLocatedMessage("M", "d", place, question, true), "M\n" + place + question + "d");
}

}  // namespace
