// Scrambled texts: a fixed 19-byte header followed by the text with every
// byte negated ((256 - b) mod 256; 0 and 128 stay). Negation is its own
// inverse. Used by "Прочитать" / "ReadFile" and by the loading of scrambled
// program and module files.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace tivar {

// "!RNKZIipcade", six spaces, "!".
constexpr std::string_view kScrambleHeader = "!RNKZIipcade      !";
constexpr std::size_t kScrambleHeaderSize = 19;
// The first 12 characters identify a scrambled text, without regard to case
// (isScrambledText, core/loader.h).
constexpr std::size_t kScrambleMagicSize = 12;

// Negates every byte of data[0..n), in place.
void negateBytes(char* data, std::size_t n);

// The text held by scrambled bytes: everything after the 19-byte header,
// each byte negated, so the result is exactly scrambled.size() - 19 bytes
// long (empty when the input is not longer than the header). The header itself
// is not checked (isScrambledText does that). Zero bytes stay zero bytes: a
// caller that takes the text as a NUL-terminated string cuts it there.
std::string unscrambleText(std::string_view scrambled);

// The scrambled form of a text: the header, then every byte negated.
std::string scrambleText(std::string_view text);

}  // namespace tivar
