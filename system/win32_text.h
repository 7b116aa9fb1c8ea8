// Texts at the Win32 boundary of the system module (tivar.exe only): CP1251
// to UTF-16 for the wide API and back.
#pragma once
#include <windows.h>

#include <string>

#include "codepage/cp1251.h"

namespace tivar::sys {

inline std::wstring wide(const std::string& cp1251) {
    std::u16string u = cp1251ToUtf16(cp1251);
    return std::wstring(u.begin(), u.end());
}

inline std::string narrow(const wchar_t* text, std::size_t length) {
    return utf16ToCp1251(std::u16string_view(reinterpret_cast<const char16_t*>(text), length));
}

inline std::string narrow(const std::wstring& text) { return narrow(text.data(), text.size()); }

}  // namespace tivar::sys
