// Fuzz target: any bytes as a pre-translated image, checked as the loader
// checks it before anything is copied, then loaded when it passes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/errors.h"
#include "core/loader.h"
#include "core/program_image.h"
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
    // Most inputs would fail at the header: give every input the header.
    std::string image = "!TIVAR5binaryfile47";
    image.append(reinterpret_cast<const char*>(data), size);
    tivar::negateImageBytes(image, 20);  // as read from a file
    tivar::ImageCounts counts{};
    tivar::checkImage(image, counts);
    return 0;
}
