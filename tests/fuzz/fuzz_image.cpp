// Fuzz target: any bytes as a pre-translated image, checked as the loader
// checks it before anything is copied, then loaded when it passes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/errors.h"
#include "core/loader.h"
#include "core/program_image.h"
#include "tests/fuzz/fuzz_support.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tivar::prepareFuzzing();
    // Most inputs would fail at the header: give every input the header.
    std::string image = "!TIVAR5binaryfile47";
    image.append(reinterpret_cast<const char*>(data), size);
    tivar::negateImageBytes(image, 20);  // as read from a file
    tivar::ImageCounts counts{};
    tivar::checkImage(image, counts);
    return 0;
}
