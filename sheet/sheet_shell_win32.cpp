// The sheet's system services with Win32 (see sheet_shell.h).
#include "sheet/sheet_shell.h"

#include <windows.h>
#include <shellapi.h>

#include "codepage/cp1251.h"

namespace tivar::sheetos {

namespace {
std::wstring wide(const std::string& s) {
    std::u16string u = cp1251ToUtf16(s);
    return std::wstring(u.begin(), u.end());
}
std::string narrow(const wchar_t* w, UINT n) {
    return utf16ToCp1251(std::u16string_view(reinterpret_cast<const char16_t*>(w), n));
}
}  // namespace

std::string systemDirectory() {
    wchar_t buffer[MAX_PATH + 1];
    UINT n = GetSystemDirectoryW(buffer, MAX_PATH + 1);
    if (n == 0 || n > MAX_PATH) return {};
    return narrow(buffer, n);
}

std::string temporaryFolder() {
    wchar_t buffer[MAX_PATH + 2];
    DWORD n = GetTempPathW(MAX_PATH + 1, buffer);
    if (n == 0 || n > MAX_PATH + 1) return {};
    std::string folder = narrow(buffer, n);
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder;
}

void openWithShell(const std::string& file, const std::string& parameters) {
    std::wstring f = wide(file), p = wide(parameters);
    ShellExecuteW(nullptr, L"open", f.c_str(), p.c_str(), nullptr, SW_SHOWNORMAL);
}

bool replaceFile(const std::string& from, const std::string& to) {
    std::wstring f = wide(from), t = wide(to);
    return MoveFileExW(f.c_str(), t.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace tivar::sheetos
