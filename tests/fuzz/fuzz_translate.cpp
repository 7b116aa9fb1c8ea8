// Fuzz target: any bytes as a program file, loaded and translated as the
// loader does (comments, actions, Sentences, the translator); nothing runs.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/errors.h"
#include "core/loader.h"
#include "platform/console_boxes.h"
#include "platform/platform.h"

namespace tivar {
void installLibrary();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = [] {
        tivar::installLibrary();
        tivar::reserveArena();
        tivar::platform::ConsoleBoxOptions quiet;
        quiet.observer = [](const std::string&, const std::string&) { return true; };
        tivar::platform::setConsoleBoxOptions(quiet);
        return true;
    }();
    (void)ready;
    if (size > 512 * 1024) return 0;
    tivar::errorChecking = 1;
    tivar::platform::clearQuit();
    tivar::programPath = "fuzz.v";
    tivar::programText.assign(reinterpret_cast<const char*>(data), size);
    tivar::buildProgram();
    return 0;
}
