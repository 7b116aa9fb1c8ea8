// Interaction and system calls: the error checking switch (and, later, the
// dialogs, waiting, running programs and text as code).
#pragma once
#include "core/symbols.h"

namespace tivar {

void installInteractionHandlers(OperationHandler* table, ModuleDispatcher* dispatchers);

}  // namespace tivar
