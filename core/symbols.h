// The SymbolTable (built-in operations 0-127, user actions from 200), the
// ParameterList, the OperationTable and the ModuleDispatcher table.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/arena.h"
#include "core/codes.h"
#include "core/operations.h"
#include "core/records.h"

namespace tivar {

constexpr int kFirstUserAction = 200;
constexpr int kBuiltinCount = 128;
constexpr int kModuleTypeCount = mt::kLast + 1;  // dispatchers by type, 0 unused

extern ArenaTable<SymbolEntry> symbolTable;      // count = index of the last user action
extern std::vector<std::int32_t> parameterList;  // index from 1; entry 0 unused

using OperationHandler = int (*)();
using ModuleDispatcher = int (*)();
extern OperationHandler operationTable[kBuiltinCount];
extern ModuleDispatcher dispatcherTable[kModuleTypeCount];

// Subsystems (the library, the modules) add their handlers through
// installers, which registerBuiltins runs after the core's own.
using HandlerInstaller = void (*)(OperationHandler* table, ModuleDispatcher* dispatchers);
void addHandlerInstaller(HandlerInstaller installer);

// Commits the first 400 entries and clears the table.
bool resetSymbolTable();
// Takes the next user-action index; 0 when the table cannot grow (reported).
int newActionEntry();

// Names, formal counts and class bytes of 0-127 (from operations.def),
// then every handler.
void registerBuiltins();

// Built-in operation j (10-127) of that name, case-insensitive; -1 if none.
int findBuiltin(std::string_view name);
// User action of that name in the scope (or scope 0): first character
// compared exactly, the rest without regard to case; 0 if none.
int findUserAction(std::string_view name, int scope);

inline const char* symbolName(int i) { return symbolTable[i].name; }

}  // namespace tivar
