// Interaction and system calls of the library.
#include "library/interaction.h"

#include <cstdlib>
#include <string>

#include "core/handler_api.h"

namespace tivar {
namespace {

// "КонтрольОшибок"(switch): reports are shown while the low 8 bits of the
// stored integer are not all 0.
int opCheckError() {
    errorChecking = static_cast<int>(std::strtol(std::string(argText(1)).c_str(), nullptr, 10));
    return 1;
}

}  // namespace

void installInteractionHandlers(OperationHandler* table, ModuleDispatcher*) { table[97] = opCheckError; }

}  // namespace tivar
