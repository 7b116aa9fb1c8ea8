// The compiled code as words (see code_dump.h).
#include "core/code_dump.h"

#include <algorithm>
#include <vector>

#include "core/arena.h"
#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/loader.h"
#include "core/string_pool.h"
#include "core/symbols.h"
#include "core/values.h"
#include "core/variables.h"

namespace tivar {

namespace {

// Operations 0 and 3-6, and 31-33, have no name of their own.
const char* unnamedOperation(int op) {
    static const char* const kLow[] = {";", "", "", "ret", "start", "elem", "mark"};
    if (op >= 0 && op < 7) return kLow[op];
    if (op == 31) return "eq";
    if (op == 32) return "neg";
    if (op == 33) return "ne";
    return "";
}

// The operators written with a sign, and the member call.
bool isSignOperator(int op) { return (op >= 20 && op <= 30) || op == 37; }

std::string operandWord(std::int32_t v, CellNaming naming) {
    const Variable& var = variableTable[v];
    if (var.name[0]) return cp1251ToUtf8(var.name);
    if (var.kind == kLabel) return naming == CellNaming::Signs ? "L" : "@" + formatNumber(var.value);
    if (var.kind == kText)
        return "\"" + cp1251ToUtf8(std::string(stringPool.text(static_cast<unsigned>(var.value)))) + "\"";
    return formatNumber(var.value);
}

std::string operationWord(std::int32_t v, CellNaming naming) {
    if (v >= kFirstUserAction) return "call:" + cp1251ToUtf8(symbolTable[v].name);
    if (v < 0 || v >= kBuiltinCount) return "op" + std::to_string(v);
    const char* name = symbolTable[v].name;
    if (naming == CellNaming::Signs) {
        if (v < 7) return unnamedOperation(v);
        if (name[0] && isSignOperator(v)) return name;
    } else if (name[0] && v != 0) {
        return cp1251ToUtf8(name);
    }
    if (*unnamedOperation(v)) return unnamedOperation(v);
    return "op" + std::to_string(v);
}

std::string cellWord(unsigned p, CellNaming naming) {
    std::int32_t v = codeValues[p];
    return codeFlags[p] == 0 ? operandWord(v, naming) : operationWord(v, naming);
}

bool endsSentence(unsigned p) { return codeFlags[p] != 0 && codeValues[p] == 0; }

// The user actions in the order of their code.
std::vector<int> actionsByPosition() {
    std::vector<int> actions;
    for (std::uint32_t i = kFirstUserAction; i <= symbolTable.count; ++i)
        if (symbolTable[i].name[0]) actions.push_back(static_cast<int>(i));
    std::stable_sort(actions.begin(), actions.end(),
                     [](int a, int b) { return symbolTable[a].codePosition < symbolTable[b].codePosition; });
    return actions;
}

bool isActionStart(unsigned p) { return p >= 1 && p <= codeCount() && codeFlags[p] != 0 && codeValues[p] == 4; }

// The first cell of an action's code: its parameters' cells, which come
// just before its start cell (the start is at the action's position when it
// has parameters, at the next cell when it has none).
unsigned firstCellOf(int action) {
    unsigned p = static_cast<unsigned>(symbolTable[action].codePosition);
    if (!isActionStart(p)) ++p;
    while (p > 1 && codeFlags[p - 1] == 0) --p;
    return p;
}

// One line per Sentence of cells `from` to `to`, each with its first cell's
// position.
void listCells(unsigned from, unsigned to, std::string& out) {
    unsigned lineStart = from;
    std::string line;
    for (unsigned p = from; p <= to; ++p) {
        if (!line.empty()) line += ' ';
        line += cellWord(p, CellNaming::Names);
        if (endsSentence(p) || p == to) {
            std::string at = std::to_string(lineStart);
            out += std::string(at.size() < 6 ? 6 - at.size() : 0, ' ') + at + "  " + line + "\n";
            line.clear();
            lineStart = p + 1;
        }
    }
}

}  // namespace

std::string cellWords(unsigned from, unsigned to, CellNaming naming) {
    std::string out;
    to = std::min<unsigned>(to, codeCount());
    for (unsigned p = std::max(from, 1u); p <= to; ++p) {
        if (!out.empty()) out += ' ';
        out += cellWord(p, naming);
    }
    return out;
}

std::string programListing() {
    std::string out;
    std::vector<int> actions = actionsByPosition();
    for (std::size_t k = 0; k < actions.size(); ++k) {
        const SymbolEntry& e = symbolTable[actions[k]];
        unsigned from = firstCellOf(actions[k]);
        unsigned to = k + 1 < actions.size() ? firstCellOf(actions[k + 1]) - 1 : codeCount();
        if (!out.empty()) out += "\n";
        out += cp1251ToUtf8(e.name) + " (cells " + std::to_string(from) + "-" + std::to_string(to) + ")\n";
        listCells(from, to, out);
    }
    return out;
}

bool listProgramFile(const std::string& path, std::string& listing) {
    listing.clear();
    if (!reserveArena()) return false;
    programPath = path;
    std::size_t slash = path.rfind('\\');
    programFolder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    if (!readProgramFile(path, Region::ProgramText, programText, 3)) return false;
    unsigned reportsBefore = reportCount;
    if (buildProgram() <= 0) return false;
    listing = programListing();
    return reportCount == reportsBefore;
}

}  // namespace tivar
