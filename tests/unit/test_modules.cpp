// Module files: loading, translation in the instance's own scope, reuse of
// an instance, members called through ":", and the name look-up between scopes.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "core/loader.h"
#include "core/member_arguments.h"
#include "core/member_call.h"
#include "tests/unit/support.h"

using namespace tivar;
using namespace tivar::test;

namespace {

class ModuleFiles : public ::testing::Test {
protected:
    std::string path = ::testing::TempDir() + "tivar_counter.v";
    void SetUp() override {
        std::ofstream(path, std::ios::binary) << cp(
            "Действие Прибавить(н). Всего = Всего + н. Прибавить = Всего. КонецДействия.\n"
            "Действие Значение(). Значение = Всего. КонецДействия.\n"
            "Действие Имя(а; б). Имя = а & \"-\" & б. КонецДействия.\n");
    }
    void TearDown() override { std::remove(path.c_str()); }
    void run(const std::string& body) {
        runProgramText("Действие Начало().\nФайл = \"" + path + "\".\n" + body + "\nКонецДействия.");
    }
};

TEST_F(ModuleFiles, MembersOfAModuleFileAreItsActions) {
    run("Счёт Это Модуль(Файл). Счёт:Прибавить(5). x = Счёт:Прибавить(2) + 100. y = Счёт:Значение().\n"
        "т = Счёт:Имя(\"а\"; 7).");
    EXPECT_TRUE(boxes().empty()) << (boxes().empty() ? "" : boxes()[0].text);
    EXPECT_EQ(variableNumber("x"), 107);
    EXPECT_EQ(variableNumber("y"), 7);
    EXPECT_EQ(variableText("т"), "а-7");
}

TEST_F(ModuleFiles, EachDeclaredVariableHasItsOwnInstanceAndVariables) {
    run("А Это Модуль(Файл). Б Это Модуль(Файл). А:Прибавить(1). А:Прибавить(1). Б:Прибавить(10).\n"
        "А Это Модуль(Файл). А:Прибавить(1).\n"
        "x = А:Значение(). y = Б:Значение().");
    EXPECT_EQ(variableNumber("x"), 3);  // declared again, А keeps its instance
    EXPECT_EQ(variableNumber("y"), 10);
}

TEST_F(ModuleFiles, AModuleSharesANameTheMainProgramHadFirst) {
    // Names are looked up in the module's scope and in the main program's:
    // a Variable of the main program with the same name comes first.
    run("Всего = 1000. А Это Модуль(Файл). А:Прибавить(1).");
    EXPECT_EQ(variableNumber("Всего"), 1001);
}

TEST_F(ModuleFiles, AMissingModuleFileIsReported) {
    run("А Это Модуль(\"нет_такого.v\").");
    ASSERT_FALSE(boxes().empty());
    EXPECT_NE(boxes()[0].text.find("Невозможно открыть файл модуля: нет_такого.v"), std::string::npos);
}

TEST_F(ModuleFiles, ModuleTypesByName) {
    run("x = Модуль(\"окно\"). y = Модуль(\"ГЛАВНОЕМЕНЮ\"). z = Модуль(\"РИСОВАНИЕ\").");
    EXPECT_EQ(variableNumber("x"), 1);
    EXPECT_EQ(variableNumber("y"), 7);
    EXPECT_EQ(variableNumber("z"), 20);
}

TEST(MemberCall, ArgumentsAreHandedOverLastFirst) {
    // A table instance (no dispatcher needed to see the registers filled).
    freshInterpreter();
    runProgramText("Действие Начало(). Т Это Модуль(\"ТАБЛИЦА\"). КонтрольОшибок(0). Т:Положение(1; 2,5; \"x\"; 4). КонецДействия.");
    EXPECT_EQ(argumentCount, 4);
    EXPECT_EQ(argumentTexts[4], "1");
    EXPECT_EQ(argumentTexts[3], "2.5");
    EXPECT_EQ(argumentTexts[2], "x");
    EXPECT_EQ(argumentTexts[1], "4");
}

TEST(MemberCall, ArgumentAccessorsCountAsTheirNamesSay) {
    freshInterpreter();
    runProgramText("Действие Начало(). Т Это Модуль(\"ТАБЛИЦА\"). КонтрольОшибок(0). Т:Положение(1; 2,5; \"x\"; 4). КонецДействия.");
    ASSERT_EQ(argumentCount, 4);
    EXPECT_EQ(textInOrder(1, 4), "1");
    EXPECT_EQ(textInOrder(3, 4), "x");
    EXPECT_EQ(textFromLast(1), "4");
    EXPECT_EQ(textFromLast(2), "x");
    EXPECT_EQ(integerInOrder(2, 4), 2);
    EXPECT_EQ(integerFromLast(4), 1);
    EXPECT_DOUBLE_EQ(fractionalFromLast(3), 2.5);
    // Outside the registers: nothing, never a neighbouring buffer.
    EXPECT_EQ(textFromLast(0), "");
    EXPECT_EQ(textFromLast(kArgumentLimit + 1), "");
    EXPECT_EQ(integerInOrder(5, 4), 0);
}

TEST(MemberCall, MoreThanFifteenArgumentsAreReported) {
    std::string args = "1";
    for (int i = 2; i <= 16; ++i) args += "; " + std::to_string(i);
    runProgramText("Действие Начало(). Т Это Модуль(\"ТАБЛИЦА\"). Т:Положение(" + args + "). КонецДействия.");
    ASSERT_FALSE(boxes().empty());
    EXPECT_NE(boxes()[0].text.find("Слишком много параметров при вызове Положение"), std::string::npos);
}

}  // namespace
