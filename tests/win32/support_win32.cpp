// Support of the Win32 tests: a watchdog so that no test run waits for ever,
// and a GoogleTest main.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "codepage/cp1251.h"
#include "platform/platform.h"
#include "platform/win32/win32_text.h"
#include "platform/win32/window_hooks.h"
#include "tests/win32/support_win32.h"

namespace {

// Answers the dialogs of the test process and handles its messages. BoxAnswerer::run polls on a
// thread of its own through ownVisibleDialog, records a box's text under mutex_ and then posts the
// answer, so a test held up in a modal box goes on. pump plays the main loop on the test's thread
// and offers messages to loopMessageRouter before dispatch. main starts a watchdog that ends the
// process with code 99 after 120 seconds.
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

void BoxAnswerer::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    seen_.clear();
}

std::vector<std::wstring> BoxAnswerer::seen() {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
}

void BoxAnswerer::run() {
    while (!stop_) {
        if (HWND box = ownVisibleDialog()) {
            wchar_t text[1024] = L"";
            GetDlgItemTextW(box, 0xFFFF, text, 1024);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                seen_.push_back(text);
            }
            int button = GetDlgItem(box, IDNO) ? IDNO : IDOK;
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)GetDlgItem(box, button));
            // Gives the box time to close; otherwise the next pass could find it again and record
            // its text twice.
            Sleep(200);
        }
        Sleep(30);
    }
}

std::wstring w(const char* utf8) { return tivar::wideText(tivar::cp(utf8)); }

bool quitSeen = false;

void pump(int ms) {
    // The loop below takes the difference as signed, so a wrap of the tick count does not end it
    // early.
    DWORD end = GetTickCount() + static_cast<DWORD>(ms);
    MSG m;
    do {
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) {
                quitSeen = true;
                continue;
            }
            TranslateMessage(&m);
            // A router that returns false has consumed the message.
            if (!tivar::platform::loopMessageRouter || tivar::platform::loopMessageRouter(m)) DispatchMessageW(&m);
        }
        Sleep(10);
    } while (static_cast<int>(end - GetTickCount()) > 0);
}

int main(int argc, char** argv) {
    CreateThread(nullptr, 0, watchdog, nullptr, 0, nullptr);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
