// Fuzz target: the executor's compiled form against its plain one-cell-at-a-
// time interpretation. The input chooses, byte by byte, a program made of
// the sequences the compiled form runs in one step (assignments of
// expressions, array elements read and written, «Если» and «Пока» on
// comparisons, actions called with their results used, texts run as code)
// over operands of every kind (numbers, texts that read as numbers, dates,
// arrays, failed values, divisions by zero). Each program runs twice, once in each form, with the same step
// budget; the two runs must show the same boxes, leave every Variable the
// same and spend the same number of steps.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/executor.h"
#include "core/loader.h"
#include "core/string_pool.h"
#include "core/variables.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using tivar::Choices;

const char* const kTargets[] = {"а", "б", "в", "г", "м[а]", "м[2]", "м[б]", "т"};
const char* const kOperands[] = {"а",
                                 "б",
                                 "в",
                                 "г",
                                 "т",
                                 "м[а]",
                                 "м[1]",
                                 "м[3]",
                                 "м[г]",
                                 "0",
                                 "1",
                                 "2",
                                 "3",
                                 "-1",
                                 "2,5",
                                 "0,5",
                                 "2147483648",
                                 "\"7\"",
                                 "\"абв\"",
                                 "\"01.02.2024\"",
                                 "\"1.5\"",
                                 "Ф(а)",
                                 "Г(т; 2)",
                                 "Г(а; в)",
                                 "Г(б; а)",
                                 "Остаток(а; 3)",
                                 "Остаток(б; 0)",
                                 "ДА",
                                 "НЕТ"};
// Texts run as code: their cells are added to the CodeStream while the
// program runs, and compiled then.
const char* const kExecutedTexts[] = {"а = а * 2 + б. ", "Если а > б. г = г + 1. КонецЕсли. ", "м[1] = а - 1. ",
                                      "н = 0. Пока н < 3. н = н + 1. а = а + н. КонецПока. ", "б = Ф(а) / г. "};
const char* const kOperators[] = {" + ",  " - ", " * ",  " / ", " ^ ",  " = ",
                                  " <> ", " < ", " <= ", " > ", " >= ", " & "};

std::string expression(Choices& in, int depth) {
    switch (in.next() % (depth > 2 ? 2 : 5)) {
    case 0:
    case 1: return in.pick(kOperands);
    case 2: return "-" + std::string(in.pick(kOperands));
    case 3: return "(" + expression(in, depth + 1) + ")";
    default: return expression(in, depth + 1) + in.pick(kOperators) + expression(in, depth + 1);
    }
}

void statements(Choices& in, std::string& out, int depth);

void statement(Choices& in, std::string& out, int depth) {
    switch (in.next() % (depth > 2 ? 3 : 8)) {
    case 0:
    case 1: out += std::string(in.pick(kTargets)) + " = " + expression(in, 0) + ". "; break;
    case 2: out += std::string(in.pick(kTargets)) + " = " + in.pick(kTargets) + ". "; break;
    case 3:
        out += "Если " + expression(in, 0) + ". ";
        statements(in, out, depth + 1);
        if (in.next() % 2) out += "Иначе. ", statements(in, out, depth + 1);
        out += "КонецЕсли. ";
        break;
    case 4:
        out += "н = 0. Пока н < " + std::to_string(in.next() % 12) + ". н = н + 1. ";
        statements(in, out, depth + 1);
        out += "КонецПока. ";
        break;
    case 5:
        out += "Пока " + expression(in, 1) + ". ";
        statements(in, out, depth + 1);
        out += "КонецПока. ";
        break;
    case 6: out += "Массив(м; " + std::to_string(in.next() % 6) + "). "; break;
    default: out += "т = ВыполнитьТекст(\"" + std::string(in.pick(kExecutedTexts)) + "\"). "; break;
    }
}

void statements(Choices& in, std::string& out, int depth) {
    for (unsigned n = in.next() % 4 + 1; n > 0 && !in.done(); --n) statement(in, out, depth);
}

std::string generatedProgram(Choices& in) {
    std::string program = "Действие Начало().\n а = 1. б = 2. в = \"3\". г = 0. т = \"01.01.2000\". Массив(м; 4).\n ";
    statements(in, program, 0);
    program += "\nКонецДействия.\nДействие Ф(п).\n ";
    statements(in, program, 2);
    program += "Ф = п * 2 - 1.\nКонецДействия.\nДействие Г(к; л). Г = к - л * 2. КонецДействия.\n";
    return program;
}

// What a run leaves: the boxes it showed, every Variable, the steps it spent.
std::string boxes;

std::string runIn(tivar::ExecutorForm form, const std::string& text) {
    tivar::prepareRun();
    tivar::executorForm = form;
    tivar::programPath = "fuzz.v";
    tivar::programText = text;
    boxes.clear();
    tivar::runProgram();
    std::string state = boxes + "\nsteps left " + std::to_string(tivar::stepBudget) + "\n";
    for (std::uint32_t v = 1; v <= tivar::variableTable.count; ++v) {
        const tivar::Variable& var = tivar::variableTable[v];
        char line[96];
        std::snprintf(line, sizeof line, "%u %u %.17g ", v, var.kind, var.value);
        state += line;
        if (var.kind == tivar::kText && var.value >= 1 && var.value <= tivar::stringPool.count()) {
            const auto& e = tivar::stringPool.entry(static_cast<std::uint32_t>(var.value));
            state += tivar::stringPool.bytes(e.offset, e.length);
        }
        state += "\n";
    }
    tivar::finishRun();
    return state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 16 * 1024) return 0;
    tivar::prepareFuzzing();
    static const bool observing = [] {
        tivar::platform::ConsoleBoxOptions watch;
        watch.observer = [](const std::string& title, const std::string& text) {
            boxes += title + ": " + text + "\n";
            return true;
        };
        tivar::platform::setConsoleBoxOptions(watch);
        return true;
    }();
    (void)observing;
    Choices in{data, size};
    std::string text = generatedProgram(in);
    std::string reference = runIn(tivar::ExecutorForm::Reference, text);
    std::string compiled = runIn(tivar::ExecutorForm::Compiled, text);
    if (reference != compiled) {
        std::fprintf(stderr,
                     "The compiled form differs from the plain interpretation.\nProgram:\n%s\n"
                     "Plain:\n%s\nCompiled:\n%s\n",
                     text.c_str(), reference.c_str(), compiled.c_str());
        std::abort();
    }
    return 0;
}
