// The window module's record and the framework without windows (the native
// build's window operations do nothing): members read and write the record,
// the shared families, the parent rule, the record check of the control
// dispatchers and the close cascade of a window.
#include <gtest/gtest.h>

#include "core/member_call.h"
#include "core/module_table.h"
#include "core/variables.h"
#include "modules/framework.h"
#include "modules/member_words.h"
#include "platform/platform.h"
#include "resources/word_ids.h"
#include "tests/unit/member_cases.h"
#include "tests/unit/support.h"

using namespace tivar;
using namespace tivar::test;

namespace {

void run(const std::string& body) { runProgramText("Действие Начало().\n" + body + "\nКонецДействия.\n"); }

int kindOf(const char* name) { return variableTable[findVariable(cp(name), 0)].kind; }

TEST(WindowMembers, ReadAndWriteTheRecord) {
    runMemberCases(
        "Окно1 Это Модуль(\"Окно\").",
        {{"Окно1:Лево(50)", "100"},  // the previous left position
         {"Окно1:Лево()", "50"},
         {"Окно1:Ширина()", "1024"},
         {"Окно1:Положение(1; 2; 3; 4)"},
         {"Окно1:Лево() & \",\" & Окно1:Верх() & \",\" & Окно1:Ширина() & \",\" & Окно1:Высота()", "1,2,3,4", kText},
         {"Окно1:ЦветФона()", "-1"},
         {"Окно1:ЦветФона(255)"},
         {"Окно1:ЦветФона()", "255"},
         {"Окно1:ТолщинаЛинии(3)", "1"},
         {"Окно1:ТолщинаЛинии(7)", "3"},
         {"Окно1:Видимость()", "0"},
         {"Окно1:Показать()"},
         {"Окно1:Видимость()", "1"},
         {"Окно1:Видимость(0)", "1"},  // the previous value
         {"Окно1:Видимость()", "0"},
         {"Окно1:Форма(1)", "1", kText},  // "Форма" gives back its argument's text
         {"Окно1:ЦветБукв(255)", "0"},
         {"Окно1:ЦветБукв(0)", "255"},
         {"Окно1:Доступность(1)", "0"},
         {"Окно1:Доступность()", "1"}});
    EXPECT_TRUE(boxes().empty()) << boxes()[0].text;
}

TEST(WindowMembers, FontStylesAreWrittenOnlyWithOneArgument) {
    runMemberCases("Окно1 Это Модуль(\"Окно\").",
                   {{"Окно1:Жирный(1)", "0"},  // the previous boldness
                    {"Окно1:Жирный()", "1"},
                    {"Окно1:Жирный(0; 5)", "1"},  // two arguments: read
                    {"Окно1:Жирный()", "1"},
                    {"Окно1:Зачеркнутый(3)"},
                    {"Окно1:Зачеркнутый()", "1", kInstance},  // "Зачеркнутый" is a number of kind 1
                    {"Окно1:Курсив(1)"},
                    {"Окно1:Подчеркнутый()", "0"},
                    {"Окно1:Курсив()", "1"}});
    EXPECT_TRUE(boxes().empty()) << boxes()[0].text;
}

TEST(WindowMembers, EnglishNamesAndTheFixedWords) {
    runMemberCases("W Is Module(\"WINDOW\").",
                   {{"W:Left(40)", "100"}, {"W:left()", "40"}, {"W:КРУГ(1; 2; 3; 4; 5)"}, {"W:Caption(\"x\")"}}, true);
    EXPECT_TRUE(boxes().empty()) << boxes()[0].text;
    // "Форма" exists in Russian programs only: an unknown member, nothing done.
    runProgramText("Action Begin(). W Is Module(\"WINDOW\"). d = W:Форма(1). EndAction.\n");
    EXPECT_TRUE(boxes().empty()) << boxes()[0].text;
    EXPECT_EQ(kindOf("d"), kUnknownMember);
}

TEST(WindowMembers, AnUnknownMemberDoesNothingAndReportsNothing) {
    run("Окно1 Это Модуль(\"Окно\"). а = Окно1:Нет(1). б = Окно1:Лево().");
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(variableNumber("б"), 100);
}

TEST(WindowMembers, AWindowWithoutSystemSupportIsNotTransparent) {
    // The native build has no layered windows: the result code is 0.
    run("Окно1 Это Модуль(\"Окно\"). а = Окно1:Прозрачность(50).");
    EXPECT_EQ(kindOf("а"), 0);
}

TEST(FontFamily, SizeInPointsIsStoredAsANegativeHeight) {
    WindowRecord r;
    applyDeclarationDefaults(1, r);
    argumentCount = 1;
    argumentTexts[1] = "12";
    fontSizeMember(r, false);
    argumentCount = 0;
    EXPECT_EQ(fontSizeMember(r, false), 2);
    EXPECT_EQ(numericResult, -16);  // 96 pixels per inch
    EXPECT_EQ(fontNameMember(r, false), 3);
    EXPECT_EQ(textResult, "Verdana");
    EXPECT_EQ(mulDiv(-7, 96, 72), -9);  // halves away from zero
    EXPECT_EQ(mulDiv(1, 1, 0), -1);
}

// A control standing in for the modules made elsewhere: a record made at
// declaration and a dispatcher of the shared members.
enum class TestMember { Create, Parent, Left, None };
const MemberWords<TestMember> kTestWords({{TestMember::Create, wd::kCreate},
                                          {TestMember::Parent, wd::kParent},
                                          {TestMember::Left, wd::kLeft}},
                                         TestMember::None);
int testControl() {
    ControlRecord* r = checkedRecord();
    if (!r) return 1;
    switch (kTestWords.find(currentMember)) {
    case TestMember::Create:
        if (!r->window && parentForCreate(*r)) attachWindow(*r, 0x7000 + static_cast<std::uintptr_t>(r->instance));
        return kDone;
    case TestMember::Parent: return parentMember(*r);
    case TestMember::Left: return positionMember(*r, Side::Left);
    default: return 1;
    }
}
void installTestControl(OperationHandler*, ModuleDispatcher* d) {
    d[mt::kLabel] = testControl;
    setRecordFactory(mt::kLabel, [](int instance, int typeIndex) {
        makeRecord<ControlRecord>(mt::kLabel, instance, typeIndex, "Невозможно создать элемент Надпись!");
    });
}

class Controls : public ::testing::Test {
protected:
    void SetUp() override { addHandlerInstaller(installTestControl); }
};

TEST_F(Controls, TheParentRule) {
    run("Окно1 Это Модуль(\"Окно\"). Кн Это Модуль(\"Кнопка\"). Н Это Модуль(\"НАДПИСЬ\"). Н2 Это Модуль(\"НАДПИСЬ\").\n"
        "Н:Создать(Кн). а = Н:Родитель(). Н:Создать(Окно1). б = Н:Родитель(). в = Н:Лево(30). г = Н:Лево().\n"
        "Н2:Создать(Никто).");
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_NE(boxes()[0].text.find("Не указано родительское окно!"), std::string::npos);  // a button is no window
    EXPECT_NE(boxes()[1].text.find("Не указано родительское окно!"), std::string::npos);
    EXPECT_EQ(variableText("а"), "");
    EXPECT_EQ(variableText("б"), "Окно1");
    EXPECT_EQ(variableNumber("в"), 10);
    EXPECT_EQ(variableNumber("г"), 30);
}

TEST_F(Controls, AnInstanceWithoutRecordIsReported) {
    // The entry of a label declared while its type has no record maker.
    setRecordFactory(mt::kLabel, nullptr);
    runProgramText("Действие Начало(). Н Это Модуль(\"НАДПИСЬ\"). КонецДействия.");
    int n = static_cast<int>(variableNumber("Н"));
    storeRecord(mt::kLabel, moduleTable[static_cast<std::uint32_t>(n)].typeIndex, nullptr);
    clearBoxes();
    currentInstance = n;
    currentMember = word(wd::kLeft);
    argumentCount = 0;
    testControl();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].text.find("Переменная не определена как модуль: Н"), std::string::npos);
}

TEST_F(Controls, ClosingAWindowReleasesItsControlsAndTheLastOneEndsTheProgram) {
    run("Окно1 Это Модуль(\"Окно\"). Окно2 Это Модуль(\"Окно\"). Окно1:Показать(). Окно2:Показать().\n"
        "Н Это Модуль(\"НАДПИСЬ\"). Н:Создать(Окно1). Н3 Это Модуль(\"НАДПИСЬ\"). Н3:Создать(Окно2).\n"
        "Окно1:Модально().\n"
        "н1 = Окно1. нН = Н.\n"
        "Окно1:Закрыть().\n"
        "Н2 Это Модуль(\"НАДПИСЬ\"). Окно3 Это Модуль(\"Окно\").");
    ASSERT_TRUE(boxes().empty()) << boxes()[0].text;
    EXPECT_FALSE(platform::quitPosted());  // Окно2 is still shown
    EXPECT_TRUE(modalStack.empty());
    // The released entries are taken again by new declarations of their types.
    EXPECT_EQ(variableNumber("Окно3"), variableNumber("н1"));
    EXPECT_EQ(variableNumber("Н2"), variableNumber("нН"));
    // Н keeps its number and reaches the reset record: no parent, default place.
    EXPECT_EQ(moduleTable[static_cast<std::uint32_t>(variableNumber("Н3"))].inUse, 1);

    // Closing the last shown window ends the program; the member gives 1.
    int w2 = static_cast<int>(variableNumber("Окно2"));
    currentInstance = w2;
    currentMember = word(wd::kClose);
    argumentCount = 0;
    numericResult = 0;
    EXPECT_EQ(windowOfInstance(w2)->shown, 1);
    EXPECT_EQ(dispatcherTable[mt::kWindow](), rc::kNumber);
    EXPECT_EQ(numericResult, 1);
    EXPECT_TRUE(platform::quitPosted());
    EXPECT_EQ(moduleTable[static_cast<std::uint32_t>(w2)].inUse, 0);
    EXPECT_EQ(moduleTable[static_cast<std::uint32_t>(variableNumber("Н3"))].inUse, 0);
}

TEST(WindowRecordReset, AClosedWindowHasTheDefaultsOfAClosedWindow) {
    run("Окно1 Это Модуль(\"Окно\"). Окно1:Положение(1; 2; 3; 4). Окно1:ЦветФона(5). Окно1:Показать(). Окно1:Закрыть().\n"
        "а = Окно1:Ширина(). б = Окно1:ЦветФона(). в = Окно1:Видимость().");
    EXPECT_EQ(variableNumber("а"), 483);
    EXPECT_EQ(variableNumber("б"), -1);
    EXPECT_EQ(variableNumber("в"), 0);
    EXPECT_TRUE(platform::quitPosted());
}

}  // namespace

namespace {

TEST(TableWithParent, ClosingItsWindowResetsTheTable) {
    run("Окно1 Это Модуль(\"Окно\"). Окно2 Это Модуль(\"Окно\"). Окно2:Показать().\n"
        "Т Это Модуль(\"Таблица\"). Т:НоваяКолонка(\"а\"). Т:НоваяСтрока(). Т:Создать(Окно1).\n"
        "перед = Т:КоличествоСтрок(). Окно1:Закрыть(). Т Это Модуль(\"Таблица\"). после = Т:КоличествоСтрок().\n"
        "У Это Модуль(\"Таблица\"). У:Создать(Т).");
    EXPECT_EQ(variableNumber("перед"), 1);
    EXPECT_EQ(variableNumber("после"), 0);
    // Only a window can be a table's parent.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].text.find("Недопустимый идентификатор родительского окна"), std::string::npos);
}

}  // namespace
