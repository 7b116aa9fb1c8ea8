// Fuzz target: any bytes as a pre-translated image, checked as the loader
// checks it before anything is copied; an image that passes is loaded and
// run (in the sandbox, with a step budget).
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/loader.h"
#include "core/program_image.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tivar::prepareFuzzing();
    // Most inputs would fail at the header: give every input the header.
    std::string image = "!TIVAR5binaryfile47";
    image.append(reinterpret_cast<const char*>(data), size);
    tivar::negateImageBytes(image, 20);  // as read from a file
    tivar::ImageCounts counts{};
    if (tivar::checkImage(image, counts) != tivar::ImageFault::None) return 0;
    tivar::prepareRun();
    tivar::programPath = "fuzz.+";
    tivar::runImage(image, tivar::programPath);
    tivar::finishRun();
    return 0;
}
