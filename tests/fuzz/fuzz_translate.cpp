// Fuzz target: any bytes as a program file, loaded and translated as the
// loader does (comments, actions, Sentences, the translator); nothing runs.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/errors.h"
#include "core/loader.h"
#include "tests/fuzz/fuzz_support.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tivar::prepareFuzzing();
    if (size > 512 * 1024) return 0;
    tivar::errorChecking = 1;
    tivar::platform::clearQuit();
    tivar::programPath = "fuzz.v";
    tivar::programText.assign(reinterpret_cast<const char*>(data), size);
    tivar::buildProgram();
    return 0;
}
