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
#include "tests/unit/support.h"

using namespace tivar;
using namespace tivar::test;

namespace {

void run(const std::string& body) { runProgramText("Действие Начало().\n" + body + "\nКонецДействия.\n"); }

int kindOf(const char* name) { return variableTable[findVariable(cp(name), 0)].kind; }

template <class R>
R* recordOf(const char* name) {
    return dynamic_cast<R*>(recordOfInstance(static_cast<int>(variableNumber(name))));
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Label, DefaultsMembersAndTheParentRule) {
    run("Окно1 Это Модуль(\"Окно\"). Н Это Модуль(\"НАДПИСЬ\").\n"
        "а = Н:Лево() & \",\" & Н:Верх() & \",\" & Н:Ширина() & \",\" & Н:Высота(). б = Н:Видимость(). в = Н:ЦветФона().\n"
        "Н:Создать(Н). г = Н:Родитель().\n"
        "Н:Создать(Окно1). д = Н:Видимость(). е = Н:Родитель().\n"
        "ж = Н:ЦветФона(255). з = Н:ЦветФона(). Н:ЦветБукв(65280).\n"
        "Н:Положение(1; 2; 3; 4). ии = Н:Лево() & \",\" & Н:Верх() & \",\" & Н:Ширина() & \",\" & Н:Высота().\n"
        "й = Н:Жирный(1). к = Н:Жирный(). Н:Шрифт(\"Arial\"). л = Н:Видимость(0). м = Н:Видимость().");
    ASSERT_EQ(boxes().size(), 1u);  // a label is no parent window
    EXPECT_NE(boxes()[0].text.find("Не указано родительское окно!"), std::string::npos);
    EXPECT_EQ(variableText("а"), "10,10,483,300");
    EXPECT_EQ(variableNumber("б"), 0);
    EXPECT_EQ(variableNumber("в"), 0xF0F0F0);  // the button face
    EXPECT_EQ(variableText("г"), "");
    EXPECT_EQ(variableNumber("д"), 1);  // "Создать" makes it visible
    EXPECT_EQ(variableText("е"), "Окно1");
    EXPECT_EQ(variableNumber("ж"), 0xF0F0F0);  // the previous colour
    EXPECT_EQ(variableNumber("з"), 255);
    EXPECT_EQ(variableText("ии"), "1,2,3,4");
    EXPECT_EQ(variableNumber("й"), 0);  // a write gives the previous value
    EXPECT_EQ(variableNumber("к"), 1);
    EXPECT_EQ(variableNumber("л"), 0);  // a write gives the new value
    EXPECT_EQ(variableNumber("м"), 0);
    LabelRecord* r = recordOf<LabelRecord>("Н");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->foreColor, 65280u);
    EXPECT_STREQ(r->font.faceName, "Arial");
    EXPECT_EQ(r->font.weight, 700);
}

TEST(Button, SettingsAndPreviousValues) {
    runProgramText("Действие Начало(). Окно1 Это Модуль(\"Окно\"). К Это Модуль(\"Кнопка\").\n"
                   "а = К:Ширина() & \",\" & К:Высота(). б = К:ПОУМОЛЧАНИЮ(1). в = К:ПоУмолчанию().\n"
                   "г = К:Картинка(\"кн.bmp\"). К:Создать(Окно1). д = К:Доступность(1). е = К:Доступность(0).\n"
                   "ж = К:Видимость(1). з = К:Видимость(). ии = К:Шрифт(). КонецДействия.\n");
    EXPECT_TRUE(boxes().empty()) << boxes()[0].text;
    EXPECT_EQ(variableText("а"), "100,50");
    EXPECT_EQ(variableNumber("б"), 0);
    EXPECT_EQ(variableNumber("в"), 1);
    EXPECT_EQ(variableText("г"), "кн.bmp");  // kept for "Создать"
    EXPECT_EQ(kindOf("г"), kText);
    EXPECT_EQ(variableNumber("д"), 0);  // the previous value
    EXPECT_EQ(variableNumber("е"), 1);
    EXPECT_EQ(variableNumber("ж"), 0);
    EXPECT_EQ(variableNumber("з"), 1);
    EXPECT_EQ(variableText("ии"), "Verdana");
    ButtonRecord* r = recordOf<ButtonRecord>("К");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->picturePath, cp("кн.bmp"));
}

TEST(Button, EnglishNames) {
    runProgramText("Action Begin(). W Is Module(\"WINDOW\"). B Is Module(\"BUTTON\"). B:Create(W).\n"
                   "x1 = B:Left(33). x2 = B:Left(). x3 = B:Parent(). x4 = B:ПОУМОЛЧАНИЮ(). EndAction.\n");
    EXPECT_TRUE(boxes().empty()) << boxes()[0].text;
    EXPECT_EQ(variableNumber("x1"), 10);
    EXPECT_EQ(variableNumber("x2"), 33);
    EXPECT_EQ(variableText("x3"), "W");
    EXPECT_EQ(variableNumber("x4"), 0);
}

TEST(TextBox, CreationSettingsColoursAndFixedWords) {
    run("Окно1 Это Модуль(\"Окно\"). Т Это Модуль(\"Текст\").\n"
        "а = Т:Ширина() & \",\" & Т:Высота(). б = Т:Пароль(1). в = Т:Пароль(0). г = Т:Многострочный(1).\n"
        "д = Т:Переносить(1). е = Т:МАСКА(7). ж = Т:Маска(9). з = Т:ЦветФона(). ии = Т:ЦветБукв().\n"
        "Т:ЦветБукв(255). йй = Т:ЦветБукв(). к = Т:ТекущаяСтрока(1). л = Т:Курсив(1). Т:Создать(Окно1).\n"
        "м = Т:НачалоВыделения(). н = Т:ДлинаВыделения(). о = Т:Отменить(). п = Т:Копировать().");
    EXPECT_TRUE(boxes().empty()) << boxes()[0].text;
    EXPECT_EQ(variableText("а"), "100,26");
    EXPECT_EQ(variableNumber("б"), 0);
    EXPECT_EQ(variableNumber("в"), 1);
    EXPECT_EQ(variableNumber("г"), 0);
    EXPECT_EQ(variableNumber("д"), 0);
    EXPECT_EQ(variableNumber("е"), 0);
    EXPECT_EQ(variableNumber("ж"), 7);
    EXPECT_EQ(variableNumber("з"), 0xFFFFFF);  // the window colour
    EXPECT_EQ(variableNumber("ии"), 0);
    EXPECT_EQ(variableNumber("йй"), 255);
    EXPECT_EQ(kindOf("йй"), kInstance);  // a number of kind 1
    EXPECT_EQ(kindOf("л"), kInstance);
    EXPECT_EQ(variableNumber("к"), -1);
    EXPECT_EQ(variableNumber("м"), 1);  // positions count from 1
    EXPECT_EQ(variableNumber("н"), 0);
    EXPECT_EQ(variableNumber("о"), 1);
    EXPECT_EQ(variableNumber("п"), 1);
    TextBoxRecord* r = recordOf<TextBoxRecord>("Т");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->password, 0);
    EXPECT_EQ(r->multiline, 1);
    EXPECT_EQ(r->wrap, 1);
    EXPECT_EQ(r->mask, 9);
}

TEST(TextBox, FilesAndSelectionSettings) {
    const std::string kept = "/tmp/tivar_controls_kept.txt";
    { std::ofstream(kept, std::ios::binary) << "old"; }
    std::remove("/tmp/tivar_controls_none.txt");
    run("Окно1 Это Модуль(\"Окно\"). Т Это Модуль(\"Текст\"). Т:Создать(Окно1).\n"
        "а = 5. а = Т:Сохранить(\"" + kept + "\").\n"
        "Т:Открыть(\"" + kept + "\"). Т:Открыть(\"/tmp/tivar_controls_none.txt\").\n"
        "Т:НачалоВыделения(3). Т:ДлинаВыделения(2).");
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].text.find("Не удалось открыть файл."), std::string::npos) << boxes()[0].text;
    EXPECT_EQ(fileText(kept), "old");  // an empty box writes nothing
    TextBoxRecord* r = recordOf<TextBoxRecord>("Т");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->selStart, 2);
    EXPECT_EQ(r->selLength, 2);
    std::remove(kept.c_str());
}

TEST(Picture, RecordAndPath) {
    run("Окно1 Это Модуль(\"Окно\"). К Это Модуль(\"КАРТИНКА\").\n"
        "а = К:Лево() & \",\" & К:Верх() & \",\" & К:Ширина() & \",\" & К:Высота(). К:Создать(Окно1).\n"
        "К:Рисунок(\"фото.jpg\"). б = К:Родитель(). в = К:Видимость(1).");
    EXPECT_TRUE(boxes().empty()) << boxes()[0].text;
    EXPECT_EQ(variableText("а"), "10,10,200,200");
    EXPECT_EQ(variableText("б"), "Окно1");
    EXPECT_EQ(variableNumber("в"), 1);
    PictureRecord* r = recordOf<PictureRecord>("К");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->picturePath, cp("фото.jpg"));
    EXPECT_FALSE(r->loadTried);  // read at the first repaint
}

TEST(ListAndCombo, DefaultsAndNoItemsWithoutWindow) {
    run("Окно1 Это Модуль(\"Окно\"). С Это Модуль(\"СПИСОК\"). Выб Это Модуль(\"ВЫБОР\").\n"
        "а = С:Лево() & \",\" & С:Верх() & \",\" & С:Ширина() & \",\" & С:Высота().\n"
        "б = Выб:Лево() & \",\" & Выб:Верх() & \",\" & Выб:Ширина() & \",\" & Выб:Высота().\n"
        "С:Создать(Окно1). Выб:Создать(Окно1). С:ДобавитьЭлемент(\"x\"). в = С:Значение(). г = С:ВсегоЭлементов().\n"
        "д = Выб:НомерЭлемента(). е = С:Видимость(). ж = С:Видимость(1). з = Выб:Родитель(). к = Выб:Значок(5).");
    EXPECT_TRUE(boxes().empty()) << boxes()[0].text;
    EXPECT_EQ(variableText("а"), "10,10,100,200");
    EXPECT_EQ(variableText("б"), "10,100,100,200");
    EXPECT_EQ(variableNumber("в"), 0);
    EXPECT_EQ(kindOf("в"), kInstance);
    EXPECT_EQ(variableNumber("г"), 0);
    EXPECT_EQ(variableNumber("д"), 0);
    EXPECT_EQ(kindOf("е"), kInstance);  // the list box's visibility read
    EXPECT_EQ(variableText("з"), "Окно1");
}

TEST(CheckAndOption, SharedMembersAndTheirResultKinds) {
    run("Окно1 Это Модуль(\"Окно\"). Ф Это Модуль(\"ФЛАЖОК\"). П Это Модуль(\"ПЕРЕКЛЮЧАТЕЛЬ\").\n"
        "а = Ф:Ширина() & \",\" & Ф:Высота(). б = Ф:ЦветФона(). в = Ф:ЦветФона(255). г = Ф:ЦветФона().\n"
        "Ф:Создать(Окно1). П:Создать(Окно1). д = Ф:Текст(\"Да\"). е = П:Заголовок(\"Нет\").\n"
        "ж = Ф:Жирный(1). з = Ф:Значение(1). к = Ф:РазмерШрифта(10). л = П:РазмерШрифта(10).\n"
        "Ф:ЦветБукв(77). м = Ф:ЦветБукв(). н = П:Родитель().");
    EXPECT_TRUE(boxes().empty()) << boxes()[0].text;
    EXPECT_EQ(variableText("а"), "100,20");
    EXPECT_EQ(variableNumber("б"), 0xF0F0F0);
    EXPECT_EQ(variableNumber("в"), 0xF0F0F0);  // the previous colour
    EXPECT_EQ(variableNumber("г"), 255);
    EXPECT_EQ(variableText("д"), "Да");  // the caption given back
    EXPECT_EQ(variableText("е"), "Нет");
    EXPECT_EQ(kindOf("ж"), kInstance);
    EXPECT_EQ(kindOf("з"), kInstance);
    EXPECT_EQ(kindOf("к"), kNumber);
    EXPECT_EQ(kindOf("л"), kInstance);  // the option button's font size
    EXPECT_EQ(variableNumber("м"), 77);
    EXPECT_EQ(kindOf("м"), kInstance);
    EXPECT_EQ(variableText("н"), "Окно1");
}

TEST(Controls, ClosingTheParentResetsTheRecords) {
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
    EXPECT_EQ(label->backColor, 0xF0F0F0u);
    EXPECT_EQ(label->left, 10);
    EXPECT_EQ(label->font.height, -11);
    EXPECT_EQ(label->visible, 0);
    EXPECT_EQ(box->backColor, 0xFFFFFFu);
    EXPECT_EQ(box->width, 100);
    EXPECT_EQ(button->left, 55);  // its window is still open
    auto* check = dynamic_cast<ChoiceRecord*>(recordOfInstance(static_cast<int>(variableNumber("нФ"))));
    ASSERT_TRUE(check);
    EXPECT_EQ(check->backColor, 0xF0F0F0u);
}

}  // namespace
