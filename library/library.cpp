// The built-in function library: hands the handlers of its parts to the
// core's registration of built-ins.
#include "core/symbols.h"

namespace tivar {

void installLibrary() {}

}  // namespace tivar
