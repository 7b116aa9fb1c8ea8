// The sheet's system services with Win32 (see sheet_shell.h).
#include "sheet/sheet_shell.h"

#include <windows.h>
#include <shellapi.h>

#include "codepage/cp1251.h"
#include "platform/win32/win32_text.h"

namespace tivar::sheetos {

// Serves the export with its folders, the shell launch and the file replacement through
// wide-character Win32 calls: paths go in through wideText and come back through narrowText, and a
// folder that cannot be read comes back empty.
std::string systemDirectory() {
    wchar_t buffer[MAX_PATH + 1];
    UINT n = GetSystemDirectoryW(buffer, MAX_PATH + 1);
    if (n == 0 || n > MAX_PATH) return {};
    return narrowText(buffer, n);
}

std::string temporaryFolder() {
    wchar_t buffer[MAX_PATH + 2];
    DWORD n = GetTempPathW(MAX_PATH + 1, buffer);
    // 0 means failure; a result above the buffer size is the room needed, not a length written.
    if (n == 0 || n > MAX_PATH + 1) return {};
    std::string folder = narrowText(buffer, n);
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder;
}

void openWithShell(const std::string& file, const std::string& parameters) {
    std::wstring f = wideText(file), p = wideText(parameters);
    ShellExecuteW(nullptr, L"open", f.c_str(), p.c_str(), nullptr, SW_SHOWNORMAL);
}

bool replaceFile(const std::string& from, const std::string& to) {
    std::wstring f = wideText(from), t = wideText(to);
    return MoveFileExW(f.c_str(), t.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace tivar::sheetos
