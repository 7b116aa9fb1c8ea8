// SymbolTable and operation registration (see symbols.h).
#include "core/symbols.h"

#include <cstring>

#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/limits.h"
#include "core/vocabulary.h"

namespace tivar {

ArenaTable<SymbolEntry> symbolTable{Region::SymbolTable};
std::vector<std::int32_t> parameterList;
OperationHandler operationTable[kBuiltinCount];
ModuleDispatcher dispatcherTable[kModuleTypeCount];

void registerCoreHandlers(OperationHandler* table);

namespace {

std::vector<HandlerInstaller>& installers() {
    static std::vector<HandlerInstaller> list;
    return list;
}

// Built-ins: operation number, text number (0 = a fixed name), fixed name,
// class byte, formal parameter count.
struct BuiltinRow {
    int op;
    int text;
    const char* fixedName;
    int classByte;
    int formal;
};

constexpr BuiltinRow kCoreRows[] = {
    {0, 11, nullptr, 2, 0},   {1, 1, nullptr, 2, 1},    {2, 3, nullptr, 2, 0},
    {3, 2, nullptr, 2, 0},    {4, 0, "", 2, 0},         {5, 0, "", 0, 2},
    {6, 0, "", 0, 0},         {10, 4, nullptr, 10, 3},  {11, 5, nullptr, 10, 1},
    {12, 6, nullptr, 10, 1},  {13, 7, nullptr, 10, 3},  {14, 8, nullptr, 10, 1},
    {15, 9, nullptr, 10, 1},  {16, 10, nullptr, 10, 2}, {17, 12, nullptr, 250, 2},
    {18, 13, nullptr, 251, 1}, {19, 14, nullptr, 251, 2}, {20, 0, "=", 1, 2},
    {21, 0, "^", 250, 2},     {22, 0, "*", 249, 2},     {23, 0, "/", 249, 2},
    {24, 0, "+", 248, 2},     {25, 0, "-", 248, 2},     {26, 0, "&", 247, 2},
    {27, 0, "<", 246, 2},     {28, 0, "<=", 246, 2},    {29, 0, ">", 246, 2},
    {30, 0, ">=", 246, 2},    {31, 0, "", 246, 2},      {32, 0, "", 255, 1},
    {33, 0, "", 246, 2},      {34, 17, nullptr, 200, 1}, {35, 15, nullptr, 200, 2},
    {36, 16, nullptr, 200, 2}, {37, 0, ":", 253, -1},
};

// Formal counts of the built-in functions 38-127 (all of class 251); their
// names are texts 19-107 in order except for the entries listed below.
constexpr signed char kFunctionFormals[90] = {
    1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 0, 1, 1, 1, 1, 1, 3,  // 38-59
    2, 2, 1, 1, 1, 3, 3, 2, 2, 2, 2, 2, 2, 2, 3, 1, 1, 1, 0, 0,        // 60-79
    1, 1, 2, 1, 1, 1, 1, 2, 3, 0, 2, 3, 3, 1, 1, 1, 1, 1, 1, 2,        // 80-99
    1, 1, 1, 1, 1, 0, 1, 1, 0, 2, 1, 1, 1, 1, 2, 1, 2, 1, 2, 1,        // 100-119
    1, 0, 1, 0, 0, 0, 2, 0};                                           // 120-127

int functionText(int op) {
    switch (op) {
    case 60: return 42;   // "СтрСлева" and "СтрСправа" swap their texts
    case 61: return 41;
    case 93: return 0;    // "СПАТЬ", the same in both modes
    case 97: return 535;
    case 98: return 553;
    case 99: return 557;
    case 127: return 411;
    default: return op - 19;  // 38 -> 19 ... 126 -> 107
    }
}

void setEntry(int op, const std::string& name, int classByte, int formal) {
    SymbolEntry& e = symbolTable[op];
    std::memset(&e, 0, sizeof e);
    std::strncpy(e.name, name.c_str(), sizeof e.name - 1);
    e.classByte = static_cast<std::uint8_t>(classByte);
    e.formalCount = static_cast<std::int8_t>(formal);
}

}  // namespace

void addHandlerInstaller(HandlerInstaller installer) {
    for (HandlerInstaller i : installers())
        if (i == installer) return;
    installers().push_back(installer);
}

bool resetSymbolTable() {
    symbolTable.reset();
    if (!symbolTable.reserve(400)) return false;
    std::memset(symbolTable.data(), 0, sizeof(SymbolEntry) * 400);
    symbolTable.count = kFirstUserAction - 1;
    parameterList.assign(1, 0);
    return true;
}

int newActionEntry() {
    std::uint32_t next = symbolTable.count + 1;
    if (next + 100 > symbolTable.capacity && !symbolTable.reserve(symbolTable.capacity + 200)) {
        if (next >= symbolTable.capacity) {
            reportTableFull("Таблица действий", symbolTable.limit() - kFirstUserAction);
            return 0;
        }
    }
    symbolTable.count = next;
    std::memset(&symbolTable[next], 0, sizeof(SymbolEntry));
    return static_cast<int>(next);
}

void registerBuiltins() {
    for (int op = 0; op < kBuiltinCount; ++op) setEntry(op, "", 0, 0);
    for (const BuiltinRow& r : kCoreRows)
        setEntry(r.op, r.fixedName ? std::string(r.fixedName) : word(r.text), r.classByte, r.formal);
    for (int op = 38; op < kBuiltinCount; ++op) {
        int text = functionText(op);
        setEntry(op, text ? word(text) : cp("СПАТЬ"), 251, kFunctionFormals[op - 38]);
    }
    for (auto& h : operationTable) h = nullptr;
    for (auto& d : dispatcherTable) d = nullptr;
    registerCoreHandlers(operationTable);
    for (HandlerInstaller install : installers()) install(operationTable, dispatcherTable);
}

int findBuiltin(std::string_view name) {
    if (name.empty()) return -1;
    for (int j = 10; j < kBuiltinCount; ++j)
        if (symbolTable[j].name[0] && equalsNoCase(symbolTable[j].name, name)) return j;
    return -1;
}

int findUserAction(std::string_view name, int scope) {
    if (name.empty()) return 0;
    for (std::uint32_t i = kFirstUserAction; i <= symbolTable.count; ++i) {
        const SymbolEntry& e = symbolTable[i];
        if (e.name[0] != name[0] || !equalsNoCase(e.name, name)) continue;
        if (e.scope == scope || e.scope == 0) return static_cast<int>(i);
    }
    return 0;
}

}  // namespace tivar
