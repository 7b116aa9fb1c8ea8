// Automation objects in the native build: every member that would reach an
// object reports that they are not available there, in the program's
// language, and the program goes on; the member's own checks stay, and
// the member call takes variables and literals as arguments, never
// expressions.
#include <gtest/gtest.h>

#include "tests/unit/support.h"

using namespace tivar;
using namespace tivar::test;

namespace {

TEST(AutomationNative, MembersReportThatObjectsAreNotAvailable) {
    runProgramText(
        "Действие Начало().\n"
        "  Д Это Модуль(\"Объект\"). класс = \"Scripting.Dictionary\". Д:ОБЪЕКТ(класс).\n"
        "  к = \"ключ\". р = Д:ВЫПОЛНИТЬ(\"Exists\"; к). Д:ПРИНЯТЬ(Д). Д:ЗАКРЫТЬ().\n"
        "  Д:ВЫПОЛНИТЬ(). дальше = 1.\n"
        "КонецДействия.\n");
    ASSERT_EQ(boxes().size(), 4u);
    const char* places[] = {"Начало, test.v, строка 2: Д:ОБЪЕКТ(класс)",
                            "Начало, test.v, строка 3: р = Д:ВЫПОЛНИТЬ(\"Exists\"; к)",
                            "Начало, test.v, строка 3: Д:ПРИНЯТЬ(Д)"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(boxes()[i].text, std::string("Объекты автоматизации в этой версии недоступны\n") + places[i] +
                                       "\nПродолжить выполнение программы?")
            << i;
    EXPECT_EQ(boxes()[3].text,
              "Не указано имя действия!\nНачало, test.v, строка 4: Д:ВЫПОЛНИТЬ()\nПродолжить выполнение программы?");
    EXPECT_EQ(variableNumber("дальше"), 1);
}

TEST(AutomationNative, ArgumentsAreVariablesOrLiteralsNeverExpressions) {
    runProgramText(
        "Действие Начало().\n"
        "  Д Это Модуль(\"Объект\"). к = \"ключ\".\n"
        "  Д:ВЫПОЛНИТЬ(\"Exists\"; к & \"x\"). Д:ВЫПОЛНИТЬ(\"Exists\"; 5).\n"
        "КонецДействия.\n");
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[0].text,
              "В качестве параметра действия объекта можно передать только переменную!\n"
              "Начало, test.v, строка 3: Д:ВЫПОЛНИТЬ(\"Exists\"; к & \"x\")\nПродолжить выполнение программы?");
    // The literal reaches the member (which has no object to call here).
    EXPECT_EQ(boxes()[1].text, "Объекты автоматизации в этой версии недоступны\n"
                               "Начало, test.v, строка 3: Д:ВЫПОЛНИТЬ(\"Exists\"; 5)\nПродолжить выполнение программы?");
}

TEST(AutomationNative, EnglishProgramsGetTheEnglishReport) {
    runProgramText(
        "Action Begin().\n"
        "  D Is Module(\"ОБЪЕКТ\"). cls = \"Scripting.Dictionary\". D:ОБЪЕКТ(cls).\n"
        "EndAction.\n");
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text,
              "Automation objects are not available in this build\nBegin, test.v, line 2: D:ОБЪЕКТ(cls)\nContinue program?");
}

}  // namespace
