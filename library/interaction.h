// Interaction and system calls: the error checking switch, message boxes,
// waiting, the input dialog, the beep, starting and ending processes, sounds,
// documents, and running a text as program code ("ВыполнитьТекст").
#pragma once
#include <cstddef>

#include "core/symbols.h"

namespace tivar {

// The longest command line "Запустить" starts (program, a space, arguments).
constexpr std::size_t kCommandLineLimit = 1023;
// The most different texts (per scope) "ВыполнитьТекст" runs in one program.
constexpr std::size_t kExecutedTextLimit = 1023;

void installInteractionHandlers(OperationHandler* table, ModuleDispatcher* dispatchers);

}  // namespace tivar
