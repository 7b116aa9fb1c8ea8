// The drawing module's colour arithmetic (ARGB values from components and
// from Win32 colours, components taken modulo 256) and the areas its shapes
// add to the bounds.
#include <gtest/gtest.h>

#include "drawing/bounds.h"
#include "drawing/colour.h"

using namespace tivar;

namespace {

TEST(DrawingColour, ArgbFromComponents) {
    struct Case {
        std::int32_t a, r, g, b;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {255, 255, 0, 0, 4294901760u},  // opaque red
        {255, 0, 0, 255, 4278190335u},  // opaque blue
        {128, 255, 0, 0, 2164195328u},  // half-transparent red
        {0, 0, 0, 0, 0u},
        {0, 18, 52, 86, 0x00123456u},      // each component in its own byte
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
        {128, 255, 2164195328u},         // red of "КЗС"(255; 0; 0), half transparent
        {255, 0x00332211, 0xFF112233u},  // red in the low byte becomes the third byte
        {255, 0x00FF0000, 0xFF0000FFu},  // blue
        {384, 0x7F00FF00, 0x8000FF00u},  // alpha modulo 256; the colour's top byte ignored
    };
    for (const Case& c : cases) EXPECT_EQ(colour::fromColorRef(c.alpha, c.colorRef), c.expected) << c.colorRef;
}

TEST(DrawingBounds, TheBoxOfAllPointsWidenedByThePen) {
    auto same = [](const Rect32& a, const Rect32& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    auto text = [](const Rect32& a) {
        return std::to_string(a.left) + "," + std::to_string(a.top) + "," + std::to_string(a.right) + "," +
               std::to_string(a.bottom);
    };
    struct Case {
        const char* what;
        Rect32 got, expected;
    };
    const Case cases[] = {
        // A line drawn right to left and upwards.
        {"line", bounds::around({{110, 50}, {10, 5}}, 3), {7, 2, 113, 53}},
        {"fractional box, pen 0", bounds::ofBox({10.5f, 20.25f, 5.5f, 1.5f}, 0), {9, 19, 17, 23}},
        // A polygon whose first point lies beyond the second and third.
        {"polygon", bounds::ofPoints({{300, 100}, {100, 50}, {120, 80}}, 1), {99, 49, 301, 101}},
        // No width or coordinate overflows: all within a billion pixels.
        {"huge pen",
         bounds::around({{10, 10}, {20, 20}}, 2000000000),
         {-1000000000, -1000000000, 1000000000, 1000000000}},
        {"far points",
         bounds::ofPoints({{-2147483647 - 1, 0}, {2147483647, 5}}, 2147483647),
         {-1000000000, -1000000000, 1000000000, 1000000000}},
        {"infinite box", bounds::ofBox({0, 0, 1e30f * 1e30f, 1}, 1), {-1, -1, 1000000000, 2}},
    };
    for (const Case& c : cases) EXPECT_TRUE(same(c.got, c.expected)) << c.what << ": " << text(c.got);
}

}  // namespace
