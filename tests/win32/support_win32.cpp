// Support of the Win32 tests: a watchdog so that no test run waits for ever,
// and a GoogleTest main.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/win32/support_win32.h"

namespace {

BOOL CALLBACK findOwnDialog(HWND w, LPARAM found) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    wchar_t cls[64];
    GetClassNameW(w, cls, 64);
    if (pid == GetCurrentProcessId() && IsWindowVisible(w) && std::wstring(cls) == L"#32770") {
        *reinterpret_cast<HWND*>(found) = w;
        return FALSE;
    }
    return TRUE;
}

DWORD WINAPI watchdog(void*) {
    Sleep(120000);
    TerminateProcess(GetCurrentProcess(), 99);
    return 0;
}

}  // namespace

HWND ownVisibleDialog() {
    HWND found = nullptr;
    EnumWindows(findOwnDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

int main(int argc, char** argv) {
    CreateThread(nullptr, 0, watchdog, nullptr, 0, nullptr);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
