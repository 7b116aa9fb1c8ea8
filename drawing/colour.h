// Colours of the drawing module: 32-bit ARGB values (alpha in the top byte,
// then red, green and blue), made from components or from a Win32 colour
// (red in the low byte). Programs see them as non-negative numbers up to
// 4294967295; read back as integer arguments they keep their bit pattern.
#pragma once
#include <cstdint>

namespace tivar::colour {

constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;

// alpha × 2^24 + red × 2^16 + green × 2^8 + blue, each component modulo 256.
std::uint32_t argb(std::int32_t alpha, std::int32_t red, std::int32_t green, std::int32_t blue);
// The ARGB value of a Win32 colour (red + 256 × green + 65536 × blue) with an alpha.
std::uint32_t fromColorRef(std::int32_t alpha, std::int32_t colorRef);

}  // namespace tivar::colour
