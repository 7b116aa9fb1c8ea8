// Fuzz target: programs translated and run. An input that starts with the
// byte 1 chooses, byte by byte, a program made of the language's pieces
// (actions calling each other, structures, arithmetic, texts, arrays, the
// built-ins, a table and the current file, texts executed at run time, and
// now and then a piece left unclosed); any other input is a program text as
// it stands, so that the corpus's programs are mutated. Every program runs
// in the sandbox with a step budget, its boxes answered "Yes".
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/loader.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// The choices an input makes; 0 once it is used up.
using tivar::Choices;

const char* const kVariables[] = {"а", "б", "в", "т", "м[1]", "м[б]", "н"};
const char* const kLiterals[] = {"0",      "1",    "-1",      "2,5",       "1e308",
                                 "10^400", "\"\"", "\"абв\"", "\"12,5\"",  "\"01.02.2024\"",
                                 "'x'",    "ДА",   "НЕТ",     "2147483648"};
const char* const kOperators[] = {" + ", " - ",  " * ", " / ",  " ^ ", " & ",
                                  " = ", " <> ", " < ", " >= ", " И ", " ИЛИ "};
// Built-ins with the number of arguments they are given.
const struct {
    const char* name;
    int arguments;
} kBuiltins[] = {
    {"Корень", 1},         {"Остаток", 2},    {"Целое", 1},          {"Округлить", 2},     {"Длина", 1},
    {"Символ", 1},         {"КодСимвола", 1}, {"ВРегистр", 1},       {"Подстрока", 3},     {"СтрСправа", 2},
    {"Найти", 2},          {"Заменить", 3},   {"Формат", 2},         {"ДобавитьМесяц", 2}, {"РазницаВСутках", 2},
    {"ДеньНедели", 1},     {"ПериодСтр", 3},  {"Строка", 1},         {"Число", 1},         {"Дата", 1},
    {"Булево", 1},         {"Пусто", 1},      {"ДлинаФайла", 1},     {"ОткрытьФайл", 2},   {"Записать", 2},
    {"Прочитать", 1},      {"Удалить", 1},    {"Копировать", 2},     {"СоздатьПапку", 1},  {"НайтиПервыйФайл", 1},
    {"ВыполнитьТекст", 1}, {"Массив", 2},     {"КонтрольОшибок", 1}, {"Запустить", 1},     {"ИзменитьПапку", 1},
    {"Ввести", 2},         {"Сообщить", 1},   {"Подождать", 0},
};
const char* const kTableMembers[] = {
    "Открыть(\"т.txt\")",  "Сохранить()",    "Сохранить(\"у.txt\")", "НоваяСтрока()",     "КоличествоСтрок()",
    "Установить(а; б; в)", "Получить(а; б)", "Сортировать(1)",       "СуммаПоКолонке(1)", "БЛОКИРОВАТЬ(\"т.txt\")",
    "РАЗБЛОКИРОВАТЬ()",    "Удалить(1)",
};
const char* const kActions[] = {"Ф", "Г", "Рек"};

std::string expression(Choices& in, int depth) {
    unsigned c = in.next() % (depth > 2 ? 3 : 7);
    switch (c) {
    case 0: return in.pick(kLiterals);
    case 1:
    case 2: return in.pick(kVariables);
    case 3: return expression(in, depth + 1) + in.pick(kOperators) + expression(in, depth + 1);
    case 4: return "(" + expression(in, depth + 1) + ")";
    case 5: {
        const auto& b = kBuiltins[in.next() % (sizeof kBuiltins / sizeof kBuiltins[0])];
        std::string call = std::string(b.name) + "(";
        for (int i = 0; i < b.arguments; ++i) call += (i ? "; " : "") + expression(in, depth + 1);
        return call + ")";
    }
    default: return std::string(in.pick(kActions)) + "(" + expression(in, depth + 1) + ")";
    }
}

void statements(Choices& in, std::string& out, int depth);

void statement(Choices& in, std::string& out, int depth) {
    switch (in.next() % (depth > 3 ? 4 : 10)) {
    case 0:
    case 1: out += std::string(in.pick(kVariables)) + " = " + expression(in, 0) + ". "; break;
    case 2: out += "Т:" + std::string(in.pick(kTableMembers)) + ". "; break;
    case 3: out += expression(in, 1) + ". "; break;
    case 4:
        out += "Если " + expression(in, 0) + ". ";
        statements(in, out, depth + 1);
        if (in.next() % 2) out += "Иначе. ", statements(in, out, depth + 1);
        out += "КонецЕсли. ";
        break;
    case 5:
        out += "н = 0. Пока н < " + std::to_string(in.next() % 20) + ". н = н + 1. ";
        statements(in, out, depth + 1);
        out += "КонецПока. ";
        break;
    case 6:
        out += "Делать. ";
        statements(in, out, depth + 1);
        out += "До " + expression(in, 0) + ". ";
        break;
    case 7: out += "Массив(м; " + std::to_string(in.next() % 5) + "). "; break;
    case 8: {
        // Pieces that must be refused cleanly: left open, unclosed, too long.
        static const char* const kBroken[] = {"Если 1. ", "Пока 1. ", "Делать. ", "т = \"",    "КонецЕсли. ",
                                              "Иначе. ",  "До 1. ",   "а = (1. ", "а = 1 +. ", "Выход. "};
        out += in.pick(kBroken);
        break;
    }
    default: out += "т = ВыполнитьТекст(\"а = " + std::to_string(in.next()) + ". \"). "; break;
    }
}

void statements(Choices& in, std::string& out, int depth) {
    for (unsigned n = in.next() % 4 + 1; n > 0 && !in.done(); --n) statement(in, out, depth);
}

std::string generatedProgram(Choices& in) {
    std::string program = "Действие Начало().\n Т Это Модуль(\"Таблица\"). а = 1. б = 2. в = \"в\". Массив(м; 3).\n ";
    statements(in, program, 0);
    program += "\nКонецДействия.\n";
    for (const char* action : kActions) {
        program += std::string("Действие ") + action + "(п).\n ";
        if (std::string(action) == "Рек") program += "Если п < 50. Рек = Рек(п + 1). КонецЕсли. ";
        statements(in, program, 1);
        program += std::string(action) + " = п.\nКонецДействия.\n";
    }
    return program;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64 * 1024) return 0;
    tivar::prepareRun();
    tivar::programPath = "fuzz.v";
    if (size > 0 && data[0] == 1) {
        Choices in{data + 1, size - 1};
        tivar::programText = generatedProgram(in);  // UTF-8: converted as a UTF-8 file is
    } else {
        tivar::programText.assign(reinterpret_cast<const char*>(data), size);
    }
    tivar::runProgram();
    tivar::finishRun();
    return 0;
}
