// The main menu and the pop-up menu without windows (the native build): the
// records, item and command numbers, texts read back, and the limits and
// misuses reported instead of written past a table.
#include <gtest/gtest.h>

#include "core/module_table.h"
#include "core/variables.h"
#include "modules/framework.h"
#include "modules/menus.h"
#include "tests/unit/member_cases.h"
#include "tests/unit/support.h"

using namespace tivar;
using namespace tivar::test;

namespace {

void run(const std::string& body) { runProgramText("Действие Начало().\n" + body + "\nКонецДействия.\n"); }

// The variable holds the number of a module instance. The cast gives null if that instance has a
// record of another type, so callers assert the pointer before they use it.
template <class R>
R* recordOf(const char* name) {
    return dynamic_cast<R*>(recordOfInstance(static_cast<int>(variableNumber(name))));
}

// Looks for a part of the text in any box, so it tells neither how many reports there were nor in
// which order; tests that care also check the number of boxes.
bool boxSays(const char* utf8) {
    for (const auto& b : boxes())
        if (b.text.find(utf8) != std::string::npos) return true;
    return false;
}

// The cases build on each other. Command numbers run on across the menus: the first item of menu 2
// gets 5 after the four of menu 1. «Текст» takes this number, not a menu and a position.
TEST(MainMenu, ItemsCommandNumbersAndTexts) {
    runMemberCases("Окно1 Это Модуль(\"Окно\"). М Это Модуль(\"ГлавноеМеню\"). М:Создать(Окно1).",
                   {{"М:Добавить(1; 1; \"Файл\")", "1"},  // the command numbers count up
                    {"М:Добавить(1; 2; \"Открыть\")", "2"},
                    {"М:Добавить(1; 3; \"-\")", "3", kInstance},  // a separator: a number of kind 1
                    {"М:Добавить(1; 4; \"Выход\")", "4"},
                    {"М:Добавить(2; 1; \"Правка\")", "5"},
                    {"М:Текст(2)", "Открыть", kText},
                    {"М:Текст(4; \"Закрыть\")", "1"},
                    {"М:Текст(4)", "Закрыть", kText},
                    {"М:Родитель()", "Окно1", kText},
                    {"М:Текст(99)", "", kText}});
    // Listing each unexpected report shows its text in the failure, which a bare count would not.
    for (const auto& b : boxes()) ADD_FAILURE() << b.title << ": " << b.text;
    MainMenuRecord* r = recordOf<MainMenuRecord>("М");
    ASSERT_TRUE(r);
    // The separator takes a place and a number like any other item.
    EXPECT_EQ(r->itemCount, 5);
    EXPECT_EQ(r->window, 0u);  // the menu's instance carries the window, not its record
}

// The program goes on after each report, so one run collects all four. The loop then adds more
// items than the table holds.
TEST(MainMenu, NumbersBeyondTheTablesAreReported) {
    run("Окно1 Это Модуль(\"Окно\"). М Это Модуль(\"ГлавноеМеню\"). М:Создать(Окно1).\n"
        "М:Добавить(32; 1; \"x\"). М:Добавить(0; 2; \"y\"). ж = М:Текст(9; \"z\"). М:Доступность(9; 0).\n"
        "н = 0. Пока н < 256. М:Добавить(1; 2; \"п\"). н = н + 1. КонецПока.");
    MainMenuRecord* r = recordOf<MainMenuRecord>("М");
    ASSERT_TRUE(r);
    // Additions past the last place are reported and leave the count at the limit.
    EXPECT_EQ(r->itemCount, kMenuItemLimit);
    EXPECT_TRUE(boxSays("Номер меню должен быть от 1 до 31"));
    EXPECT_TRUE(boxSays("Номер элемента больше чем количество элементов"));
    EXPECT_TRUE(boxSays("Номер элемента меню больше чем общее количество элементов"));
    EXPECT_TRUE(boxSays("Слишком много элементов меню"));
    // A text that could not be set yields 0, where a successful change gives 1.
    EXPECT_EQ(variableNumber("ж"), 0);
}

// Showing a menu marks its record destroyed. A second «Показать» or a new item is then reported,
// until «Очистить» makes the menu usable again.
TEST(PopupMenu, ShownOnceThenOnlyAfterClear) {
    run("Окно1 Это Модуль(\"Окно\"). П Это Модуль(\"МЕНЮ\"). П:Создать(Окно1).\n"
        "а = П:Лево(15). б = П:Верх(25). П:Текст(1; \"Один\"). П:Текст(2; \"-\"). П:Текст(3; \"|\").\n"
        "П:Показать().");
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(variableNumber("а"), 15);
    EXPECT_EQ(variableNumber("б"), 25);
    PopupMenuRecord* r = recordOf<PopupMenuRecord>("П");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->x, 15);
    EXPECT_EQ(r->y, 25);
    EXPECT_TRUE(r->destroyed);

    // The first «Показать» is silent; the single box belongs to the second.
    run("Окно1 Это Модуль(\"Окно\"). П Это Модуль(\"МЕНЮ\"). П:Создать(Окно1). П:Текст(1; \"Один\").\n"
        "П:Показать(). П:Показать().");
    EXPECT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(boxSays("Не удалось создать меню."));

    // An empty menu can be shown without a report, but it counts as shown all the same.
    run("Окно1 Это Модуль(\"Окно\"). П Это Модуль(\"МЕНЮ\"). П:Создать(Окно1). П:Показать().\n"
        "П:Текст(1; \"Один\"). П:Очистить(). П:Текст(1; \"Один\"). П:Показать().");
    EXPECT_EQ(boxes().size(), 1u);  // only the insertion into the shown menu
}

// The menu is given itself as parent, an instance that is not a window. «Создать» reports that,
// and adding an item afterwards brings the second report.
TEST(PopupMenu, NeedsAParentWindow) {
    run("П Это Модуль(\"МЕНЮ\"). П:Создать(П). П:Текст(1; \"Один\").");
    EXPECT_TRUE(boxSays("Не указано родительское окно!"));
    EXPECT_TRUE(boxSays("Не удалось создать меню."));
}

}  // namespace
