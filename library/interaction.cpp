// Interaction and system calls of the library.
#include "library/interaction.h"

#include <cstdlib>
#include <string>

#include "core/cp1251.h"
#include "core/handler_api.h"
#include "core/numbers.h"
#include "platform/platform.h"

namespace tivar {
namespace {

// "КонтрольОшибок"(switch): reports are shown while the low 8 bits of the
// stored integer are not all 0.
int opCheckError() {
    errorChecking = static_cast<int>(std::strtol(std::string(argText(1)).c_str(), nullptr, 10));
    return 1;
}

// "Сообщить"(text; style; caption): the button pressed.
int opMessage() {
    unsigned style = static_cast<unsigned>(truncToInt32(argNumber(2)));
    return returnNumber(platform::showMessageBox(std::string(argText(3)), std::string(argText(1)), style));
}

// "сбщ"(text): an OK box titled "ТИВАР-5".
int opMsg() {
    platform::showMessageBox(cp("ТИВАР-5"), std::string(argText(1)), 0);
    return returnNumber(1);
}

}  // namespace

void installInteractionHandlers(OperationHandler* table, ModuleDispatcher*) {
    table[88] = opMessage;
    table[96] = opMsg;
    table[97] = opCheckError;
}

}  // namespace tivar
