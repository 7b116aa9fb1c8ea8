// Texts at the Win32 boundary (tivar.exe only): the one conversion of the
// program's CP1251 texts to the UTF-16 of the wide API, and back.
//
// The rule, both ways: character for character, zero characters included.
// wideText() gives exactly one UTF-16 unit for each CP1251 byte, so the
// result is as long as the text; a call that takes a zero-terminated string
// (c_str()) therefore sees the text up to its first zero, and a call that
// takes a length (a BSTR, a double-zero list, a drawn run) sees all of it.
// A text that must end at its first zero before anything is appended to it
// (a path that gets a suffix, a name checked for being empty) is cut first:
// wideText(upToZero(path)).
// narrowText() turns every UTF-16 character into its CP1251 byte; a
// character the code page lacks becomes '?', a surrogate pair one '?'.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "codepage/cp1251.h"

namespace tivar {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "the wide API's characters are UTF-16 units");

// The text up to its first zero byte (all of it when it has none).
inline std::string_view upToZero(std::string_view text) { return text.substr(0, text.find('\0')); }

inline std::wstring wideText(std::string_view cp1251) {
    std::wstring out;
    out.reserve(cp1251.size());
    for (char c : cp1251) out += static_cast<wchar_t>(cp1251ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

inline std::string narrowText(std::wstring_view text) {
    return utf16ToCp1251(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

inline std::string narrowText(const wchar_t* text, std::size_t length) {
    return narrowText(std::wstring_view(text, length));
}

// A zero-terminated wide text (a buffer the system filled).
inline std::string narrowText(const wchar_t* text) {
    return text ? narrowText(std::wstring_view(text)) : std::string();
}

}  // namespace tivar
