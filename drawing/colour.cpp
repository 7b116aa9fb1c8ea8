// Colour arithmetic of the drawing module (see colour.h).
#include "drawing/colour.h"

namespace tivar::colour {

namespace {
// Packs colour components into one 32-bit value; fromColorRef splits a colour with red in the low
// byte and passes the parts to argb. The mask stops a component spilling into its neighbour: 256
// becomes 0, -1 becomes 255.
std::uint32_t byteOf(std::int32_t component) { return static_cast<std::uint32_t>(component) & 0xFFu; }
}  // namespace

std::uint32_t argb(std::int32_t alpha, std::int32_t red, std::int32_t green, std::int32_t blue) {
    return byteOf(alpha) << 24 | byteOf(red) << 16 | byteOf(green) << 8 | byteOf(blue);
}

std::uint32_t fromColorRef(std::int32_t alpha, std::int32_t colorRef) {
    std::uint32_t c = static_cast<std::uint32_t>(colorRef);
    return argb(alpha, static_cast<std::int32_t>(c & 0xFF), static_cast<std::int32_t>(c >> 8 & 0xFF),
                static_cast<std::int32_t>(c >> 16 & 0xFF));
}

}  // namespace tivar::colour
