// The checker on programs written to files: what a correct program uses
// (a data table's columns as members, events, actions named in texts, a
// module file's actions as members) is no finding; each mistake is found at
// its file and line.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "core/checker.h"
#include "codepage/cp1251.h"
#include "core/loader.h"
#include "tests/unit/support.h"

using namespace tivar;
using namespace tivar::test;

namespace {

class Checker : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override {
        char pattern[] = "/tmp/tivar-check.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        freshInterpreter();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void write(const std::string& name, const std::string& utf8) const {
        std::ofstream(dir + "/" + name, std::ios::binary) << cp(utf8);
    }
    // The checker's list (UTF-8, the folders left out of the file names).
    std::string check(const std::string& name) {
        programFolder = dir + "\\";
        std::string list = cp1251ToUtf8(checkProgramFile(dir + "\\" + name));
        for (std::size_t at; (at = list.find(dir + "\\")) != std::string::npos;) list.erase(at, dir.size() + 1);
        return list;
    }
};

TEST_F(Checker, WhatACorrectProgramUsesIsNoFinding) {
    write("mod.v", "Действие Сложить(а; б). Сложить = а + б. КонецДействия.\n");
    write("ok.v",
          "Действие Начало().\n"
          "  Т Это Модуль(\"Таблица\"). Т:Открыть(\"цены.txt\"). ц = Т:Цена.\n"
          "  М Это Модуль(\"mod.v\"). с = М:Сложить(1; 2).\n"
          "  Если с = 3. ВыполнитьТекст(\"Посчитать().\"). КонецЕсли.\n"
          "  Пока с < 5. с = с + 1. КонецПока.\n"
          "  к = Кнопка1:ПОУМОЛЧАНИЮ(1). р = Выбор(с > 1; 1,5; 2).\n"
          "КонецДействия.\n"
          "Действие Посчитать(). КонецДействия.\n"
          "Действие Окно1_Щелк(). КонецДействия.\n");
    EXPECT_EQ(check("ok.v"), "");
}

TEST_F(Checker, EachMistakeIsFoundAtItsFileAndLine) {
    write("mod.v", "// модуль\nДействие Сложить(а; б).\n  Сложить = Сумма(а; б).\nКонецДействия.\n");
    write("bad.v",
          "Действие Начало().\n"
          "  М Это Модуль(\"mod.v\"). с = М:Сложит(1; 2).\n"
          "  ИЛИ = 1. Если с = 3. т = Заменить(с = 1; 2; 3). КонецЕсли.\n"
          "  х = 2.50.\n"
          "КонецДействия.\n");
    EXPECT_EQ(check("bad.v"),
              "bad.v:2: Неизвестный член модуля: Сложит\n"
              "bad.v:3: Переменная названа словом языка: ИЛИ\n"
              "bad.v:3: Знак = внутри аргументов — присваивание, а не сравнение: Заменить\n"
              "bad.v:4: Точка в числе заканчивает предложение: 2.50 (2,50)\n"
              "mod.v:2: Действие нигде не вызывается: Сложить\n"
              "mod.v:3: Неизвестное действие или функция: Сумма\n");
    // A program that cannot be read is a finding too.
    EXPECT_EQ(check("none.v"), "none.v: Не удалось открыть файл.\n");
}

}  // namespace
