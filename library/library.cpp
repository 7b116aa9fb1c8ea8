// The built-in function library: hands the handlers of its parts to the
// core's registration of built-ins, and its random generator to start-up.
#include "core/startup.h"
#include "core/symbols.h"
#include "library/interaction.h"
#include "library/math.h"
#include "library/texts.h"

namespace tivar {

void installLibrary() {
    addHandlerInstaller(installMathHandlers);
    addHandlerInstaller(installTextHandlers);
    addHandlerInstaller(installInteractionHandlers);
    seedRandomGenerator = seedRandom;
}

}  // namespace tivar
