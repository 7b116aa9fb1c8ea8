// The tree without windows (the native build): item numbers, the image
// files kept, the limits and missing items reported, the reset of the place.
#include <gtest/gtest.h>

#include "core/module_table.h"
#include "core/variables.h"
#include "modules/framework.h"
#include "modules/tree.h"
#include "tests/unit/member_cases.h"
#include "tests/unit/support.h"

using namespace tivar;
using namespace tivar::test;

namespace {

void run(const std::string& body) { runProgramText("Действие Начало().\n" + body + "\nКонецДействия.\n"); }

// Gives null when the Variable's instance has no tree record, so callers assert the pointer first.
TreeRecord* tree(const char* name) {
    return dynamic_cast<TreeRecord*>(recordOfInstance(static_cast<int>(variableNumber(name))));
}

bool boxSays(const char* utf8) {
    for (const auto& b : boxes())
        if (b.text.find(utf8) != std::string::npos) return true;
    return false;
}

TEST(Tree, ItemsImagesAndPlace) {
    // The place is read before "Создать", so 10,10,200,400 must come from the declaration alone.
    // With nothing selected the current item is 0, a number that no item has.
    runMemberCases("Окно1 Это Модуль(\"Окно\"). Д Это Модуль(\"Дерево\").",
                   {{"Д:Лево() & \",\" & Д:Верх() & \",\" & Д:Ширина() & \",\" & Д:Высота()", "10,10,200,400", kText},
                    {"Д:Создать(Окно1)"},
                    {"Д:Добавить(\"один\")"},
                    {"Д:Добавить(\"два\")"},
                    {"Д:ДобавитьВетку(1; \"три\")"},
                    {"Д:Значок(3; \"A.bmp\")"},
                    {"Д:ЗначокПриВыборе(2; \"b.bmp\")"},
                    {"Д:Значок(1; \"a.BMP\")"},
                    {"Д:ТекущийЭлемент()", "0", kInstance}});
    EXPECT_TRUE(boxes().empty());
    TreeRecord* r = tree("Д");
    ASSERT_TRUE(r);
    // Branches share one numbering with the top items: "один" is 1, "два" is 2, and "три", added
    // under item 1, is 3.
    EXPECT_EQ(r->itemCount, 3);
    // The item number is the index into items, and the entry is set even though no real tree
    // control exists in this build.
    EXPECT_NE(r->items[3], 0u);
    // Three calls name A.bmp, b.bmp and a.BMP. The third finds the first again, so two files are
    // kept.
    EXPECT_EQ(r->imageFileCount, 2);  // the same file in another case is the same image
    // Image files are numbered from 1 in order of first use, which puts b.bmp second.
    EXPECT_EQ(r->imageFiles[2], "b.bmp");
}

TEST(Tree, LimitsAndMissingItemsAreReported) {
    // The order matters: item 5 is asked for while only item 1 exists, before the last loop adds
    // many more. The image loop gives item 1 sixteen different names, f0.bmp to f15.bmp, to run
    // past the file limit.
    run("Окно1 Это Модуль(\"Окно\"). Д Это Модуль(\"Дерево\"). Д:Создать(Окно1). Д:Добавить(\"x\").\n"
        "н = 0. Пока н < 16. Д:Значок(1; \"f\" & н & \".bmp\"). н = н + 1. КонецПока.\n"
        "Д:ДобавитьВетку(5; \"y\"). Д:ПоказатьВетки(0). Д:Значок(2000; \"a.bmp\").\n"
        "н = 0. Пока н < 1030. Д:Добавить(\"и\"). н = н + 1. КонецПока.");
    TreeRecord* r = tree("Д");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->imageFileCount, kTreeImageFileLimit);
    // With "x" there are 1031 attempts to add an item; those past the limit are reported and not
    // counted. Number 2000 is therefore out of reach even for a full tree.
    EXPECT_EQ(r->itemCount, kTreeItemLimit);
    EXPECT_TRUE(boxSays("Слишком много файлов значков дерева"));
    EXPECT_TRUE(boxSays("Нет элемента дерева с номером 5"));
    EXPECT_TRUE(boxSays("Нет элемента дерева с номером 0"));
    EXPECT_TRUE(boxSays("Нет элемента дерева с номером 2000"));
    EXPECT_TRUE(boxSays("Слишком много элементов дерева"));
}

TEST(Tree, ClearNumbersFromOneAgainAndCloseResetsThePlace) {
    run("Окно1 Это Модуль(\"Окно\"). Д Это Модуль(\"Дерево\"). Д:Создать(Окно1). Д:Добавить(\"x\"). Д:Добавить(\"y\").\n"
        "Д:Очистить(). Д:Добавить(\"z\"). Д:Положение(1; 2; 3; 4).");
    TreeRecord* r = tree("Д");
    ASSERT_TRUE(r);
    // Two items were added before "Очистить" and one after it, so a count of 1 shows that
    // numbering started over.
    EXPECT_EQ(r->itemCount, 1);
    EXPECT_EQ(r->left, 1);
    // A fresh program moves the tree away from its default place first, otherwise the reset on
    // closing could not be told from a place never changed.
    run("Окно1 Это Модуль(\"Окно\"). Д Это Модуль(\"Дерево\"). Д:Создать(Окно1). Д:Положение(1; 2; 3; 4). Окно1:Закрыть().");
    // Fetched by type and index because closing the window releases the tree's instance; the
    // pointer from the first program is not used again.
    r = dynamic_cast<TreeRecord*>(controlRecord(mt::kTree, 1));
    ASSERT_TRUE(r);
    // Back to the values of a newly declared tree, not the 1 and 4 set by "Положение".
    EXPECT_EQ(r->left, 10);
    EXPECT_EQ(r->height, 400);
}

}  // namespace
