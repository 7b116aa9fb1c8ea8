// The toolbar without windows (the native build): command numbers handed
// out, separators without a number, tooltips and image slots kept, the
// limits reported, and the reset when the parent window closes.
#include <gtest/gtest.h>

#include <fstream>

#include "core/module_table.h"
#include "core/variables.h"
#include "modules/framework.h"
#include "modules/toolbar.h"
#include "tests/unit/member_cases.h"
#include "tests/unit/support.h"

using namespace tivar;
using namespace tivar::test;

namespace {

// The body is pasted between the header of Начало and "КонецДействия.", so it must consist of
// whole Sentences, each closed with its own period.
void run(const std::string& body) { runProgramText("Действие Начало().\n" + body + "\nКонецДействия.\n"); }

// The number held by the Variable is the instance number that leads to the record. The cast gives
// null for a record of another type, so each test asserts the result before reading fields.
ToolbarRecord* toolbar(const char* name) {
    return dynamic_cast<ToolbarRecord*>(recordOfInstance(static_cast<int>(variableNumber(name))));
}

// Looks through every box for a part of its text, so neither the order of the reports nor the
// words around the message matter.
bool boxSays(const char* utf8) {
    for (const auto& b : boxes())
        if (b.text.find(utf8) != std::string::npos) return true;
    return false;
}

TEST(Toolbar, ButtonsTooltipsAndImages) {
    // The content is a single letter and no real bitmap, so the image counts below do not depend
    // on decoding a picture.
    std::ofstream("tb_one.bmp") << "x";
    runMemberCases(
        "Окно1 Это Модуль(\"Окно\"). П Это Модуль(\"ПанельИнструментов\").",
        {{"П:Создать(П)"},
         {"П:Создать(Окно1)"},
         {"П:ДобавитьКнопку(\"Открыть\")"},
         {"П:ДобавитьКнопку(\"|\")"},
         {"П:ДобавитьКнопку(\"\")"},
         {"П:Подсказка(2; \"Очень длинная подсказка к кнопке номер два, которая не помещается в восемьдесят знаков\")"},
         {"П:Значок(1; \"tb_one.bmp\")"},
         {"П:Значок(2; \"tb_one.png\")"},
         {"П:ЗначокПодсветки(1; \"tb_one.bmp\")"},
         {"П:Родитель()", "Окно1", kText}});
    EXPECT_TRUE(boxes().empty());  // "Создать" with no window: silently nothing
    ToolbarRecord* r = toolbar("П");
    ASSERT_TRUE(r);
    // Three calls but a count of two: "|" adds a separator that takes no number, so the button
    // with the empty name becomes number 2, the one given the tooltip.
    EXPECT_EQ(r->buttonCount, 2);
    EXPECT_EQ(r->visible, 1);
    // The size equals the limit exactly because the overlong text is cut to fit, not refused.
    EXPECT_EQ(r->tooltips[2].size(), kTooltipLimit);
    // The same file given as image and as highlight counts twice. Images are numbered from 0 in
    // the order of the calls, so button 1 has image 0 and highlight 1.
    EXPECT_EQ(r->imageCount, 2);  // the .png gives no image
    EXPECT_EQ(r->images[1], 0);
    EXPECT_EQ(r->highlights[1], 1);
    std::remove("tb_one.bmp");
}

TEST(Toolbar, MoreButtonsThanSlotsAreReported) {
    // н runs from 0 to 32, which makes 33 calls and passes the limit. The numbers 32 and -1 lie
    // just outside the accepted range 0 to 31, one on each side.
    run("Окно1 Это Модуль(\"Окно\"). П Это Модуль(\"ПанельИнструментов\"). П:Создать(Окно1).\n"
        "н = 0. Пока н < 33. П:ДобавитьКнопку(\"к\"). н = н + 1. КонецПока.\n"
        "П:ДобавитьКнопку(\"|\"). П:Подсказка(32; \"x\"). П:Значок(-1; \"a.bmp\").");
    ToolbarRecord* r = toolbar("П");
    ASSERT_TRUE(r);
    // A refused button must leave the count at the limit, not one past it.
    EXPECT_EQ(r->buttonCount, kToolbarButtonLimit);
    EXPECT_TRUE(boxSays("Слишком много кнопок на панели инструментов"));
    EXPECT_TRUE(boxSays("Номер кнопки панели инструментов должен быть от 0 до 31: 32"));
    EXPECT_TRUE(boxSays("Номер кнопки панели инструментов должен быть от 0 до 31: -1"));
}

TEST(Toolbar, ReleasedWithItsWindowButKeepsItsTexts) {
    run("Окно1 Это Модуль(\"Окно\"). П Это Модуль(\"ПанельИнструментов\"). П:Создать(Окно1).\n"
        "П:ДобавитьКнопку(\"к\"). П:Подсказка(1; \"подсказка\"). Окно1:Закрыть().");
    // Looked up by type and index, which does not rely on the module entry of П: closing Окно1 has
    // released that entry.
    ToolbarRecord* r = dynamic_cast<ToolbarRecord*>(controlRecord(mt::kToolbar, 1));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->buttonCount, 0);
    EXPECT_FALSE(r->created);
    // The reset is partial: the count and the created flag go back, while the tooltip text stays
    // in the record.
    EXPECT_EQ(r->tooltips[1], cp("подсказка"));
}

TEST(Toolbar, ImageKindByTheEndOfTheName) {
    EXPECT_EQ(imageKindOf("a.BmP"), ImageKind::Bitmap);
    EXPECT_EQ(imageKindOf("a.ico"), ImageKind::Icon);
    EXPECT_EQ(imageKindOf("a.jpg"), ImageKind::None);
    // This name is shorter than an extension with its dot, so comparing the end must cope with too
    // few characters.
    EXPECT_EQ(imageKindOf("ic"), ImageKind::None);
}

}  // namespace
