// The English forms of the interpreter's messages: whole messages, fixed
// beginnings with their names and numbers kept, texts that are not the
// interpreter's left alone, and Russian programs untouched.
#include <gtest/gtest.h>

#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/vocabulary.h"
#include "tests/unit/support.h"

using namespace tivar;

namespace {

TEST(EnglishMessages, WholeTextsAndBeginningsAreTranslatedOthersKept) {
    struct Case {
        const char* russian;
        const char* english;
    } cases[] = {
        {"Пустая таблица!", "Empty table!"},
        {"Номер меню должен быть от 1 до 31: 40", "The menu number must be from 1 to 31: 40"},
        {"Невозможно открыть файл модуля: c:\\Мои\\м.v", "Can't open module file: c:\\Мои\\м.v"},
        // The longer beginning wins: "Недопустимая функция! " over "Недопустимая функция!".
        {"Недопустимая функция! Сложить", "Invalid function! Сложить"},
        // A whole message is only itself: more text after it is not the message.
        {"Пустая таблица! И ещё", "Пустая таблица! И ещё"},
        {"Ошибка в строке 3", "Ошибка в строке 3"},
        {"Своё сообщение", "Своё сообщение"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(cp1251ToUtf8(englishMessage(cp(c.russian))), c.english) << c.russian;
}

TEST(EnglishMessages, OnlyEnglishProgramsGetThem) {
    test::freshInterpreter(kEnglish);
    EXPECT_EQ(inProgramLanguage(cp("Пустая таблица!")), "Empty table!");
    test::freshInterpreter(kRussian);
    EXPECT_EQ(inProgramLanguage(cp("Пустая таблица!")), cp("Пустая таблица!"));
}

}  // namespace
