// The system module ("СИСТЕМА" / "SYSTEM", module type mt::kSystem): a new GUID, the CD
// door, system colours and folders, the computer's name, shortcut files, the
// registry and web requests. Its instances keep no state of their own (there
// is no record); the dispatcher (system_module.cpp) reads the arguments,
// checks them and reports, the services (system_services.h) talk to the
// operating system.
#pragma once
#include "core/symbols.h"

namespace tivar {

// Registers the dispatcher of the system module and closes the internet handle
// an earlier program left open.
void installSystemModule(OperationHandler* table, ModuleDispatcher* dispatchers);

int systemDispatcher();

}  // namespace tivar
