// The label, button and text box without windows (the native build): their
// records, defaults and members read back, the settings kept for creation,
// the parent rule and the reset when the parent window closes.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/module_table.h"
#include "core/variables.h"
#include "modules/controls.h"
#include "modules/framework.h"
#include "tests/unit/member_cases.h"
#include "tests/unit/support.h"

using namespace tivar;
using namespace tivar::test;

namespace {

// Runs short programs through the interpreter and checks the controls from both ends: the results
// their member calls give, and the C++ records behind them. The link is the instance number: a
// program variable holds it, and after the run the record is looked up by that number. Faults show
// up in boxes(), so a test expects either a certain text there or no entry at all. Cases within
// one run share the same controls, so their order matters: a later case reads what an earlier one
// wrote. Bodies checked without a case table are wrapped here in the action "Начало".
void run(const std::string& body) { runProgramText("Действие Начало().\n" + body + "\nКонецДействия.\n"); }

// Goes from the variable's name to its number and from there to the record of that instance.
// dynamic_cast gives null when the record is of another type than R, so callers assert the pointer
// before reading fields.
template <class R>
R* recordOf(const char* name) {
    return dynamic_cast<R*>(recordOfInstance(static_cast<int>(variableNumber(name))));
}

// Reads in binary so that the bytes are compared as they stand on disk. A file that can't be
// opened gives an empty text, the same as an empty file.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The sides of a control as one text: "left,top,width,height".
std::string sidesOf(const std::string& name) {
    // Builds program source, not a value: the four reads are joined with "&" when the program
    // runs, so one case checks all sides at once and its result is a text.
    return name + ":Лево() & \",\" & " + name + ":Верх() & \",\" & " + name + ":Ширина() & \",\" & " + name +
           ":Высота()";
}

TEST(Label, DefaultsMembersAndTheParentRule) {
    // Kept in a named string because the case table holds pointers from c_str(), and the same
    // expression is read twice, before and after "Положение".
    const std::string sides = sidesOf("Н");
    runMemberCases("Окно1 Это Модуль(\"Окно\"). Н Это Модуль(\"НАДПИСЬ\").",
                   {{sides.c_str(), "10,10,483,300", kText},
                    {"Н:Видимость()", "0"},
                    {"Н:ЦветФона()", "15790320"},  // the button face, F0F0F0
                    {"Н:Создать(Н)"},              // a label is no parent window
                    {"Н:Родитель()", "", kText},
                    {"Н:Создать(Окно1)"},
                    {"Н:Видимость()", "1"},  // "Создать" makes it visible
                    {"Н:Родитель()", "Окно1", kText},
                    {"Н:ЦветФона(255)", "15790320"},  // the previous colour
                    {"Н:ЦветФона()", "255"},
                    {"Н:ЦветБукв(65280)"},
                    {"Н:Положение(1; 2; 3; 4)"},
                    {sides.c_str(), "1,2,3,4", kText},
                    {"Н:Жирный(1)", "0"},  // a write gives the previous value
                    {"Н:Жирный()", "1"},
                    {"Н:Шрифт(\"Arial\")"},
                    {"Н:Видимость(0)", "0"},  // a write gives the new value
                    {"Н:Видимость()", "0"}});
    // Only the attempt to create the label inside itself is reported. The later "Создать" with a
    // real window adds nothing. ASSERT stops the test here, as the next line indexes the first
    // box.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].text.find("Не указано родительское окно!"), std::string::npos);
    LabelRecord* r = recordOf<LabelRecord>("Н");
    ASSERT_TRUE(r);
    // 65280 is 0x00FF00, the colour passed to "ЦветБукв".
    EXPECT_EQ(r->foreColor, 65280u);
    EXPECT_STREQ(r->font.faceName, "Arial");
    // "Жирный(1)" is kept in the record as the font weight 700, while the program reads it back as
    // 1.
    EXPECT_EQ(r->font.weight, 700);
}

// Writes here give back different things: "ПоУмолчанию" and "Доступность" the previous value, but
// "Картинка" the path just set.
TEST(Button, SettingsAndPreviousValues) {
    runMemberCases("Окно1 Это Модуль(\"Окно\"). К Это Модуль(\"Кнопка\").",
                   {{"К:Ширина() & \",\" & К:Высота()", "100,50", kText},
                    {"К:ПОУМОЛЧАНИЮ(1)", "0"},
                    {"К:ПоУмолчанию()", "1"},
                    {"К:Картинка(\"кн.bmp\")", "кн.bmp", kText},  // kept for "Создать"
                    {"К:Создать(Окно1)"},
                    {"К:Доступность(1)", "0"},  // the previous value
                    {"К:Доступность(0)", "1"},
                    {"К:Видимость(1)", "0"},
                    {"К:Видимость()", "1"},
                    {"К:Шрифт()", "Verdana", kText}});
    // The text after << is evaluated only when the check fails, which means the list has an entry,
    // so boxes()[0] is not touched on an empty list.
    EXPECT_TRUE(boxes().empty()) << boxes()[0].text;
    ButtonRecord* r = recordOf<ButtonRecord>("К");
    ASSERT_TRUE(r);
    // The path set before "Создать" must still be in the record afterwards. cp() brings the UTF-8
    // literal to the code page that program texts use.
    EXPECT_EQ(r->picturePath, cp("кн.bmp"));
}

// The button is created in the setup text, before the first case. A Russian member name among the
// English ones must still reach the same button.
TEST(Button, EnglishNames) {
    runMemberCases("W Is Module(\"WINDOW\"). B Is Module(\"BUTTON\"). B:Create(W).",
                   {{"B:Left(33)", "10"}, {"B:Left()", "33"}, {"B:Parent()", "W", kText}, {"B:ПОУМОЛЧАНИЮ()", "0"}},
                   true);
    EXPECT_TRUE(boxes().empty()) << boxes()[0].text;
}

TEST(TextBox, CreationSettingsColoursAndFixedWords) {
    // The settings are written before "Создать", and each write gives the previous value: "Маска"
    // gives 0 for the 7 and then 7 for the 9. Kinds are checked too, so the cases marked kInstance
    // fail if the number is right but its kind is not.
    runMemberCases("Окно1 Это Модуль(\"Окно\"). Т Это Модуль(\"Текст\").",
                   {{"Т:Ширина() & \",\" & Т:Высота()", "100,26", kText},
                    {"Т:Пароль(1)", "0"},
                    {"Т:Пароль(0)", "1"},
                    {"Т:Многострочный(1)", "0"},
                    {"Т:Переносить(1)", "0"},
                    {"Т:МАСКА(7)", "0"},
                    {"Т:Маска(9)", "7"},
                    {"Т:ЦветФона()", "16777215"},  // the window colour, FFFFFF
                    {"Т:ЦветБукв()", "0", kInstance},
                    {"Т:ЦветБукв(255)"},
                    {"Т:ЦветБукв()", "255", kInstance},  // a number of kind 1
                    {"Т:ТекущаяСтрока(1)", "-1"},
                    {"Т:Курсив(1)", "0", kInstance},
                    {"Т:Создать(Окно1)"},
                    {"Т:НачалоВыделения()", "1"},  // positions count from 1
                    {"Т:ДлинаВыделения()", "0"},
                    {"Т:Отменить()", "1"},
                    {"Т:Копировать()", "1"}});
    EXPECT_TRUE(boxes().empty()) << boxes()[0].text;
    TextBoxRecord* r = recordOf<TextBoxRecord>("Т");
    ASSERT_TRUE(r);
    // The last write before creation counts: the password flag went 0, 1, 0 and the mask 0, 7, 9.
    EXPECT_EQ(r->password, 0);
    EXPECT_EQ(r->multiline, 1);
    EXPECT_EQ(r->wrap, 1);
    EXPECT_EQ(r->mask, 9);
}

TEST(TextBox, FilesAndSelectionSettings) {
    // The file starts with known content, so a save that did write an empty text would be noticed.
    const std::string kept = "/tmp/tivar_controls_kept.txt";
    { std::ofstream(kept, std::ios::binary) << "old"; }
    // Makes sure the second "Открыть" has no file to find. The result is ignored, since the file
    // is usually absent already.
    std::remove("/tmp/tivar_controls_none.txt");
    run("Окно1 Это Модуль(\"Окно\"). Т Это Модуль(\"Текст\"). Т:Создать(Окно1).\n"
        "а = 5. а = Т:Сохранить(\"" +
        kept +
        "\").\n"
        "Т:Открыть(\"" +
        kept +
        "\"). Т:Открыть(\"/tmp/tivar_controls_none.txt\").\n"
        "Т:НачалоВыделения(3). Т:ДлинаВыделения(2).");
    // One box for three file calls: saving and opening the existing file are silent, and the
    // missing file is reported without ending the program, as the selection calls after it still
    // take effect.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].text.find("Не удалось открыть файл."), std::string::npos) << boxes()[0].text;
    EXPECT_EQ(fileText(kept), "old");  // an empty box writes nothing
    TextBoxRecord* r = recordOf<TextBoxRecord>("Т");
    ASSERT_TRUE(r);
    // The record counts from 0 and the program from 1, so position 3 is kept as 2. The length is a
    // plain count and stays 2.
    EXPECT_EQ(r->selStart, 2);
    EXPECT_EQ(r->selLength, 2);
    std::remove(kept.c_str());
}

TEST(Picture, RecordAndPath) {
    const std::string sides = sidesOf("К");
    runMemberCases("Окно1 Это Модуль(\"Окно\"). К Это Модуль(\"КАРТИНКА\").", {{sides.c_str(), "10,10,200,200", kText},
                                                                               {"К:Создать(Окно1)"},
                                                                               {"К:Рисунок(\"фото.jpg\")"},
                                                                               {"К:Родитель()", "Окно1", kText},
                                                                               {"К:Видимость(1)", "1"}});
    EXPECT_TRUE(boxes().empty()) << boxes()[0].text;
    PictureRecord* r = recordOf<PictureRecord>("К");
    ASSERT_TRUE(r);
    // "Рисунок" only stores the path: no file of that name is needed and no fault is raised for
    // it.
    EXPECT_EQ(r->picturePath, cp("фото.jpg"));
    EXPECT_FALSE(r->loadTried);  // read at the first repaint
}

TEST(ListAndCombo, DefaultsAndNoItemsWithoutWindow) {
    // The two defaults differ only in the top side, 10 for the list and 100 for the combo box.
    const std::string listSides = sidesOf("С"), comboSides = sidesOf("Выб");
    // "Создать" makes no window in this build, so the added item has nowhere to go: the count
    // stays 0, and the item number reads 0 as well.
    runMemberCases("Окно1 Это Модуль(\"Окно\"). С Это Модуль(\"СПИСОК\"). Выб Это Модуль(\"ВЫБОР\").",
                   {{listSides.c_str(), "10,10,100,200", kText},
                    {comboSides.c_str(), "10,100,100,200", kText},
                    {"С:Создать(Окно1)"},
                    {"Выб:Создать(Окно1)"},
                    {"С:ДобавитьЭлемент(\"x\")"},
                    {"С:Значение()", "0", kInstance},
                    {"С:ВсегоЭлементов()", "0", kInstance},
                    {"Выб:НомерЭлемента()", "0", kInstance},
                    {"С:Видимость()", "0", kInstance},  // the list box's visibility read
                    {"С:Видимость(1)"},
                    {"Выб:Родитель()", "Окно1", kText},
                    {"Выб:Значок(5)"}});
    // Adding an item without a window is passed over silently, not reported.
    EXPECT_TRUE(boxes().empty()) << boxes()[0].text;
}

TEST(CheckAndOption, SharedMembersAndTheirResultKinds) {
    // Both types answer to the same members, but the kind of a result can differ: "РазмерШрифта"
    // gives a plain number for the check box and one of kind kInstance for the option button. Its
    // value -13 is a pixel height: 10 points are 10 * 96 / 72 = 13.33 pixels at 96 per inch.
    runMemberCases("Окно1 Это Модуль(\"Окно\"). Ф Это Модуль(\"ФЛАЖОК\"). П Это Модуль(\"ПЕРЕКЛЮЧАТЕЛЬ\").",
                   {{"Ф:Ширина() & \",\" & Ф:Высота()", "100,20", kText},
                    {"Ф:ЦветФона()", "15790320"},
                    {"Ф:ЦветФона(255)", "15790320"},  // the previous colour
                    {"Ф:ЦветФона()", "255"},
                    {"Ф:Создать(Окно1)"},
                    {"П:Создать(Окно1)"},
                    {"Ф:Текст(\"Да\")", "Да", kText},  // the caption given back
                    {"П:Заголовок(\"Нет\")", "Нет", kText},
                    {"Ф:Жирный(1)", "0", kInstance},
                    {"Ф:Значение(1)", "0", kInstance},
                    {"Ф:РазмерШрифта(10)", "-13"},
                    {"П:РазмерШрифта(10)", "-13", kInstance},  // the option button's font size
                    {"Ф:ЦветБукв(77)"},
                    {"Ф:ЦветБукв()", "77", kInstance},
                    {"П:Родитель()", "Окно1", kText}});
    EXPECT_TRUE(boxes().empty()) << boxes()[0].text;
}

TEST(Controls, ClosingTheParentResetsTheRecords) {
    // Every property checked after the close is first moved off its default, so a reset can be
    // told from a value never set. The button belongs to the second window and shows that only the
    // closed window's controls are reset. The instance numbers are copied before the close, so the
    // lookups below don't depend on what closing leaves in the control variables.
    run("Окно1 Это Модуль(\"Окно\"). Окно2 Это Модуль(\"Окно\"). Окно1:Показать(). Окно2:Показать().\n"
        "Н Это Модуль(\"НАДПИСЬ\"). Н:Создать(Окно1). Н:ЦветФона(255). Н:Лево(77). Н:РазмерШрифта(20).\n"
        "Т Это Модуль(\"Текст\"). Т:Создать(Окно1). Т:ЦветФона(255). Т:Положение(1; 2; 3; 4).\n"
        "К Это Модуль(\"Кнопка\"). К:Создать(Окно2). К:Лево(55).\n"
        "Ф Это Модуль(\"ФЛАЖОК\"). Ф:Создать(Окно1). Ф:ЦветФона(255).\n"
        "нН = Н. нТ = Т. нК = К. нФ = Ф. Окно1:Закрыть().");
    EXPECT_TRUE(boxes().empty()) << boxes()[0].text;
    auto* label = dynamic_cast<LabelRecord*>(recordOfInstance(static_cast<int>(variableNumber("нН"))));
    auto* box = dynamic_cast<TextBoxRecord*>(recordOfInstance(static_cast<int>(variableNumber("нТ"))));
    auto* button = dynamic_cast<ButtonRecord*>(recordOfInstance(static_cast<int>(variableNumber("нК"))));
    ASSERT_TRUE(label && box && button);
    // The records are still found after the close, with their fields back at the defaults: colour
    // 255 to F0F0F0, left 77 to 10.
    EXPECT_EQ(label->backColor, 0xF0F0F0u);
    EXPECT_EQ(label->left, 10);
    EXPECT_EQ(label->font.height, -11);
    // "Создать" had made the label visible, so 0 here is also the work of the reset.
    EXPECT_EQ(label->visible, 0);
    EXPECT_EQ(box->backColor, 0xFFFFFFu);
    // "Положение(1; 2; 3; 4)" had set the width to 3.
    EXPECT_EQ(box->width, 100);
    EXPECT_EQ(button->left, 55);  // its window is still open
    // The check box is kept in a ChoiceRecord, so the cast names that type.
    auto* check = dynamic_cast<ChoiceRecord*>(recordOfInstance(static_cast<int>(variableNumber("нФ"))));
    ASSERT_TRUE(check);
    EXPECT_EQ(check->backColor, 0xF0F0F0u);
}

}  // namespace
