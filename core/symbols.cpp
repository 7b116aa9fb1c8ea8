// SymbolTable and operation registration (see symbols.h).
#include "core/symbols.h"

#include <cstring>

#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/limits.h"
#include "core/vocabulary.h"

namespace tivar {

// Keeps built-in operations and user actions in one table, where an entry's index is also its
// operation number, along with the handler arrays. resetSymbolTable has to run before
// registerBuiltins, which writes the built-in entries and then fills the handler arrays, the
// core's handlers first and the installers' after them. newActionEntry then appends user actions,
// and the two find functions search each part by name.
ArenaTable<SymbolEntry> symbolTable{Region::SymbolTable};
std::vector<std::int32_t> parameterList;
OperationHandler operationTable[kBuiltinCount];
ModuleDispatcher dispatcherTable[kModuleTypeCount];

void registerCoreHandlers(OperationHandler* table);

namespace {

// A function-local static is built on first use, so an installer can be added even from another
// file's static initializer.
std::vector<HandlerInstaller>& installers() {
    static std::vector<HandlerInstaller> list;
    return list;
}

void setEntry(int op, const std::string& name, int classByte, int formal) {
    SymbolEntry& e = symbolTable[op];
    // Clearing first also zeroes the last byte of name, which strncpy never writes here, so an
    // overlong name is cut but stays terminated.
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
    // With count at 199, the first newActionEntry returns 200.
    symbolTable.count = kFirstUserAction - 1;
    parameterList.assign(1, 0);
    return true;
}

int newActionEntry() {
    std::uint32_t next = symbolTable.count + 1;
    // The table grows early, while fewer than 100 entries are spare; a failed growth matters only
    // once next has reached capacity.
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
    for (const OperationRow& r : operationRows())
        setEntry(r.number, r.russianWord ? word(r.russianWord) : cp(r.fixedName), r.classByte, r.formal);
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
    // The lowest matching index wins, even if it has scope 0 and a later entry has the exact
    // scope.
    for (std::uint32_t i = kFirstUserAction; i <= symbolTable.count; ++i) {
        const SymbolEntry& e = symbolTable[i];
        if (e.name[0] != name[0] || !equalsNoCase(e.name, name)) continue;
        if (e.scope == scope || e.scope == 0) return static_cast<int>(i);
    }
    return 0;
}

}  // namespace tivar
