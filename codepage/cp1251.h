// CP1251, the code page of every text inside the interpreter: the fixed case
// table (what a Russian Windows gives, on every machine), case-insensitive
// comparison, the Russian alphabetical order, and conversions to and from
// UTF-8 and UTF-16 for the edges of the system.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tivar {

unsigned char upperChar(unsigned char c);
unsigned char lowerChar(unsigned char c);
std::string toUpper(std::string_view s);
std::string toLower(std::string_view s);

bool equalsNoCase(std::string_view a, std::string_view b);
// Alphabetical order without regard to case: <0, 0, >0. Punctuation sorts
// before digits, digits before Latin letters, Latin before Cyrillic; ё sorts
// right after е.
int compareAlphabetic(std::string_view a, std::string_view b);

char16_t cp1251ToUnicode(unsigned char c);
// The CP1251 byte of a code point, or '?' when it has none.
unsigned char unicodeToCp1251(char32_t cp);

bool isValidUtf8(std::string_view s);
std::string utf8ToCp1251(std::string_view s);
std::string cp1251ToUtf8(std::string_view s);
std::u16string cp1251ToUtf16(std::string_view s);
std::string utf16ToCp1251(std::u16string_view s);

// A Russian literal of the sources (UTF-8) as CP1251: cp("Готово").
std::string cp(std::string_view utf8);

}  // namespace tivar
