// The memory report of a failed allocation (see out_of_memory.h).
#include "core/out_of_memory.h"

#include <new>

#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/executor.h"
#include "core/vocabulary.h"
#include "platform/platform.h"

namespace tivar {

bool reportOutOfMemory() {
    ++reportCount;
    bool shown = true;
    if (!platform::quitPosted()) {
        try {
            platform::showInfoBox(cp("ТИВАР-5"), errorText(5));
        } catch (const std::bad_alloc&) {
            shown = false;  // the memory is still short: the program just ends
        }
    }
    // Without its box the exit code is left to tell of the failure.
    platform::postQuit(shown ? 0 : 1);
    return shown;
}

int executeOrReportMemory() {
    const int depth = executor.runDepth;
    try {
        return execute();
    } catch (const std::bad_alloc&) {
        executor.runDepth = depth;
        reportOutOfMemory();
        return -1;
    }
}

}  // namespace tivar
