// The common dialog and the calendar without windows (the native build):
// their records and members read back, the parent rules, cancelled dialogs,
// the calendar's date texts and the click action of a picked date.
#include <gtest/gtest.h>

#include <unistd.h>

#include "core/module_table.h"
#include "core/variables.h"
#include "modules/dialogs.h"
#include "modules/framework.h"
#include "tests/unit/member_cases.h"
#include "tests/unit/support.h"

using namespace tivar;
using namespace tivar::test;

namespace {

// Drives the common dialog and the calendar from program texts, then compares the results with the
// records found through the instance numbers in the program's variables. No user is there to
// answer, so dialogs come back cancelled, and a picked date is delivered by calling the calendar's
// handler directly. Member calls build on one another within a run, and the record shows the state
// after the last of them. Reported faults are read from boxes() in the order they were raised.
template <class R>
R* recordOf(const char* name) {
    return dynamic_cast<R*>(recordOfInstance(static_cast<int>(variableNumber(name))));
}

// Used as the failure text of the count checks. Unlike boxes()[0], it also works when there are
// fewer boxes than expected, even none.
std::string allBoxes() {
    std::string all;
    for (const auto& b : boxes()) all += b.text + "\n";
    return all;
}

// getcwd gives null when the path doesn't fit the buffer or can't be found; the result is then an
// empty text.
std::string cwd() {
    char path[4096];
    return getcwd(path, sizeof path) ? path : "";
}

TEST(CommonDialog, MembersReadBackAndDialogsAreCancelled) {
    // What a write gives back depends on the member: "ПолныйПуть" and "Шрифт" give the previous
    // text, "Заголовок" the new one.
    runMemberCases("Окно1 Это Модуль(\"Окно\"). Диалог1 Это Модуль(\"ОбщийДиалог\").",
                   {{"Диалог1:Открыть()", "0"},  // a dialog before "Создать" is cancelled, no fault
                    {"Диалог1:ПутьПоУмолчанию(\"\")"},
                    {"Диалог1:Создать(Диалог1)"},  // no window: reported
                    {"Диалог1:Создать(Окно1)"},
                    {"Диалог1:ПолныйПуть(\"c:\\x.txt\")", "", kText},
                    {"Диалог1:ПолныйПуть()", "c:\\x.txt", kText},
                    {"Диалог1:ИмяФайла(\"x.txt\")", "", kText},
                    {"Диалог1:Открыть()", "0"},
                    {"Диалог1:ПолныйПуть() & \"|\" & Диалог1:ИмяФайла()", "|", kText},  // cancelled: both emptied
                    {"Диалог1:Сохранить()", "0"},
                    {"Диалог1:РазмерШрифта(12)", "0"},
                    {"Диалог1:РазмерШрифта()", "12"},
                    {"Диалог1:Жирный(2)", "0"},
                    {"Диалог1:Жирный()", "0"},  // only 1 means bold
                    {"Диалог1:Жирный(1)", "0"},
                    {"Диалог1:Жирный()", "1"},
                    {"Диалог1:Шрифт(\"Arial\")", "", kText},
                    {"Диалог1:Шрифт()", "Arial", kText},
                    {"Диалог1:Курсив(1)", "0"},
                    {"Диалог1:Курсив()", "1"},
                    {"Диалог1:Подчеркнутый(5)", "0"},
                    {"Диалог1:Зачеркнутый(1)"},
                    {"Диалог1:Заголовок(\"Выбор файла\")", "Выбор файла", kText},
                    {"Диалог1:Фильтр(\"Тексты|*.txt|Все|*.*\")"},
                    {"Диалог1:Цвет()", "0"},
                    {"Диалог1:ВыбратьЦвет() & Диалог1:ВыбратьШрифт() & Диалог1:ВыбратьПринтер()", "000", kText},
                    {"Диалог1:ВыбратьПапку(\"\")", "", kText},
                    {"Диалог1:ПолныйПуть()", "", kText}});
    ASSERT_EQ(boxes().size(), 1u) << allBoxes();  // only "Создать" without a window
    EXPECT_NE(boxes()[0].text.find("Модуль Диалог: Не указано родительское окно!"), std::string::npos);
    DialogRecord* r = recordOf<DialogRecord>("Диалог1");
    ASSERT_TRUE(r);
    // A successful "Создать" shows only in the parent number; the native window handle stays 0 in
    // this build.
    EXPECT_EQ(r->window, 0u);
    EXPECT_NE(r->parent, 0);
    EXPECT_EQ(r->font.height, -16);  // 12 points at 96 pixels per inch
    // "Жирный(2)" had left the font not bold, so 700 comes from the later "Жирный(1)".
    EXPECT_EQ(r->font.weight, 700);
    EXPECT_EQ(r->font.underline, 0);  // only 1 sets a style byte
    EXPECT_EQ(r->font.strikeOut, 1);
    // Each "|" becomes a zero byte, which separates names from patterns. The comparison covers the
    // whole std::string, not just the part up to the first zero, so an extra zero at the end would
    // fail it.
    EXPECT_EQ(r->filter, cp("Тексты") + '\0' + "*.txt" + '\0' + cp("Все") + '\0' + "*.*");
    EXPECT_EQ(r->defaultPath, cwd());  // the file dialogs open in the current directory and keep it
}

TEST(CommonDialog, FontSizesReadBackAtNinetySixPixelsPerInch) {
    // The size is kept as a whole negative pixel height, points * 96 / 72 rounded, and turned back
    // on reading. 10 gives 13.33, kept as -13; 9 gives exactly -12; 11 gives 14.67, kept as -15,
    // which reads 11.25 and rounds to 11.
    runMemberCases("Диалог1 Это Модуль(\"ОбщийДиалог\").",
                   {{"Диалог1:РазмерШрифта()", "0"},  // the font is all zero by default
                    {"Диалог1:РазмерШрифта(10)"},
                    {"Диалог1:РазмерШрифта()", "10"},  // height -13 reads 9.75, rounded
                    {"Диалог1:РазмерШрифта(9)"},
                    {"Диалог1:РазмерШрифта()", "9"},
                    {"Диалог1:РазмерШрифта(11)"},
                    {"Диалог1:РазмерШрифта()", "11"}});
    // The font members need no parent window: "Создать" is never called here and nothing is
    // reported.
    EXPECT_TRUE(boxes().empty()) << boxes()[0].text;
    DialogRecord* r = recordOf<DialogRecord>("Диалог1");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->font.height, -15);
    // Setting a size doesn't fill in a face name.
    EXPECT_EQ(r->font.faceName[0], 0);
}

TEST(CommonDialog, ParentAndLimitsAreReported) {
    std::string longTitle(1024, 'x');
    // Three faults in a fixed order: choosing a folder before "Создать", a title of 1024
    // characters and a default path of 256. Choosing a folder without a parent is reported,
    // whereas "Открыть" in that state is just cancelled. The program goes on after each fault, or
    // the later boxes would be missing.
    runProgramText(
        "Действие Начало(). Окно1 Это Модуль(\"Окно\"). Диалог1 Это Модуль(\"ОбщийДиалог\").\n"
        "а = Диалог1:ВыбратьПапку(). Диалог1:Создать(Окно1). Диалог1:Заголовок(\"" +
        longTitle +
        "\").\n"
        "в = Диалог1:Заголовок(). Диалог1:ПутьПоУмолчанию(\"" +
        std::string(256, 'p') + "\"). КонецДействия.\n");
    ASSERT_EQ(boxes().size(), 3u) << allBoxes();
    EXPECT_NE(boxes()[0].text.find("Модуль Диалог: Не указано родительское окно!"), std::string::npos);
    EXPECT_NE(boxes()[1].text.find("Слишком длинная строка."), std::string::npos);
    EXPECT_NE(boxes()[2].text.find("Слишком длинная строка."), std::string::npos);
    DialogRecord* r = recordOf<DialogRecord>("Диалог1");
    ASSERT_TRUE(r);
    // A text that is too long is refused whole, not cut to fit: the title stays as it was, empty.
    EXPECT_EQ(r->title, "");
    EXPECT_EQ(variableText("в"), "");  // read without an argument
    EXPECT_EQ(r->defaultPath, "");
}

TEST(Calendar, DateTexts) {
    struct Case {
        const char* text;
        int day, month, year;
    } cases[] = {
        {"05.03.24", 5, 3, 2024},   {"05.03.1999", 5, 3, 1999}, {"31.12.99", 31, 12, 2099},
        {"01.01.0050", 1, 1, 2050}, {"", 0, 0, 2000},
    };
    // Small years get 2000 added by value, not by the length of the text: "0050" is read as 50 and
    // becomes 2050, while 1999 stays. An empty text reads as zeros, so its year is 2000 and its
    // day and month stay 0.
    for (const Case& c : cases) {
        PickedDate d = calendarDateOf(c.text);
        EXPECT_EQ(d.day, c.day) << c.text;
        EXPECT_EQ(d.month, c.month) << c.text;
        EXPECT_EQ(d.year, c.year) << c.text;
    }
    // Written dates pad day and month to two digits and carry the full year, so "05.03.24" does
    // not come back in its short form.
    EXPECT_EQ(calendarDateText({5, 3, 2024}), "05.03.2024");
    EXPECT_EQ(calendarDateText({31, 12, 1999}), "31.12.1999");
}

TEST(Calendar, MembersAndThePickedDate) {
    // The first "Верх(5)" comes before "Создать" on purpose and raises the only box. The action
    // "Кал1_Щелк" bears the name of the calendar's variable and receives the picked date as its
    // argument.
    runProgramText(
        "Действие Начало(). Окно1 Это Модуль(\"Окно\"). Кал1 Это Модуль(\"Календарь\"). а = Кал1:Верх(5).\n"
        "Кал1:Создать(Окно1). б = Кал1:Верх(5) & \",\" & Кал1:Лево(7). в = Кал1:Значение(\"05.03.24\"). г = Кал1:Родитель().\n"
        "Кал1:Показать(). Кал1:Спрятать(). Кал1:Фокус(). Кал1:Доступность(0). д = Кал1:Видимость(1). КонецДействия.\n"
        "Действие Кал1_Щелк(выбрано). Р = выбрано. КонецДействия.\n");
    ASSERT_EQ(boxes().size(), 1u) << allBoxes();
    EXPECT_NE(boxes()[0].text.find("Модуль Календарь: не указано родительское окно!"), std::string::npos);
    EXPECT_EQ(variableText("б"), "5,7");  // the parent's screen position is 0, 0 without windows
    // "Значение" gives the text back as it was passed, with its two-digit year.
    EXPECT_EQ(variableText("в"), "05.03.24");
    EXPECT_EQ(variableText("г"), "Окно1");
    CalendarRecord* r = recordOf<CalendarRecord>("Кал1");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->width, 200);
    EXPECT_EQ(r->height, 180);
    // Stands in for the user's click. The program has already finished, but its variables and
    // actions are still there, so the action runs and sets "Р".
    calendarDatePicked(static_cast<int>(variableNumber("Кал1")), {5, 3, 2024});
    EXPECT_EQ(variableText("Р"), "05.03.2024");
    // The date must arrive as a text; a value of another kind could still read the same through
    // variableText.
    EXPECT_EQ(variableTable[findVariable(cp("Р"), 0)].kind, kText);
    // Its parent window closed: position and size back to the declaration's.
    closeWindowInstance(r->parent);
    // Left was 7 and top 5 before the close. The record itself outlives the window, so r can still
    // be read.
    EXPECT_EQ(r->left, 0);
    EXPECT_EQ(r->top, 0);
    EXPECT_EQ(r->width, 200);
    EXPECT_EQ(r->height, 180);
}

}  // namespace
