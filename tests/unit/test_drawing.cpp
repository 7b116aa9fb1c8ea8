// The drawing module's colour arithmetic: ARGB values from components and
// from Win32 colours, components taken modulo 256.
#include <gtest/gtest.h>

#include "drawing/colour.h"

using namespace tivar;

namespace {

TEST(DrawingColour, ArgbFromComponents) {
    struct Case {
        std::int32_t a, r, g, b;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {255, 255, 0, 0, 4294901760u},   // opaque red
        {255, 0, 0, 255, 4278190335u},   // opaque blue
        {128, 255, 0, 0, 2164195328u},   // half-transparent red
        {0, 0, 0, 0, 0u},
        {0, 18, 52, 86, 0x00123456u},    // each component in its own byte
        {256, 257, -1, 511, 0x0001FFFFu},  // modulo 256: 0, 1, 255, 255
        {-1, 0, 0, 0, 0xFF000000u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(colour::argb(c.a, c.r, c.g, c.b), c.expected) << c.a << "," << c.r << "," << c.g << "," << c.b;
}

TEST(DrawingColour, ArgbFromAWin32Colour) {
    struct Case {
        std::int32_t alpha, colorRef;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {128, 255, 2164195328u},             // red of "КЗС"(255; 0; 0), half transparent
        {255, 0x00332211, 0xFF112233u},      // red in the low byte becomes the third byte
        {255, 0x00FF0000, 0xFF0000FFu},      // blue
        {384, 0x7F00FF00, 0x8000FF00u},      // alpha modulo 256; the colour's top byte ignored
    };
    for (const Case& c : cases) EXPECT_EQ(colour::fromColorRef(c.alpha, c.colorRef), c.expected) << c.colorRef;
}

}  // namespace
