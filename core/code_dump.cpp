// The compiled code as words (see code_dump.h).
#include "core/code_dump.h"

#include <algorithm>
#include <vector>

#include "core/arena.h"
#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/loader.h"
#include "core/operations.h"
#include "core/string_pool.h"
#include "core/symbols.h"
#include "core/values.h"
#include "core/variables.h"

namespace tivar {

namespace {

std::string operandWord(std::int32_t v, CellNaming naming) {
    const Variable& var = variableTable[v];
    if (var.name[0]) return cp1251ToUtf8(var.name.c_str());
    if (var.kind == kLabel) return naming == CellNaming::Signs ? "L" : "@" + formatNumber(var.value);
    if (var.kind == kText)
        return "\"" + cp1251ToUtf8(std::string(stringPool.text(static_cast<unsigned>(var.value)))) + "\"";
    return formatNumber(var.value);
}

// The short word of an operation, or its name in the table of operations.
std::string tableWord(const OperationRow& row) { return *row.shortWord ? row.shortWord : row.name; }

std::string operationWord(std::int32_t v, CellNaming naming) {
    if (v >= kFirstUserAction) return "call:" + cp1251ToUtf8(symbolTable[v].name);
    const OperationRow* row = operationRow(v);
    if (!row) return "op" + std::to_string(v);  // a number no operation has
    const char* name = symbolTable[v].name;
    if (naming == CellNaming::Names && name[0] && v != Op::EndSentence) return cp1251ToUtf8(name);
    return tableWord(*row);
}

std::string cellWord(unsigned p, CellNaming naming) {
    std::int32_t v = codeValues[p];
    return codeFlags[p] == 0 ? operandWord(v, naming) : operationWord(v, naming);
}

bool endsSentence(unsigned p) { return codeFlags[p] != 0 && codeValues[p] == Op::EndSentence; }

// The user actions in the order of their code.
std::vector<int> actionsByPosition() {
    std::vector<int> actions;
    for (std::uint32_t i = kFirstUserAction; i <= symbolTable.count; ++i)
        if (symbolTable[i].name[0]) actions.push_back(static_cast<int>(i));
    std::stable_sort(actions.begin(), actions.end(),
                     [](int a, int b) { return symbolTable[a].codePosition < symbolTable[b].codePosition; });
    return actions;
}

bool isActionStart(unsigned p) {
    return p >= 1 && p <= codeCount() && codeFlags[p] != 0 && codeValues[p] == Op::ActionStart;
}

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
