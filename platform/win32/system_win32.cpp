// The interaction seam on Windows (see platform/system.h): the message pump
// of waiting, the beep, processes, sounds and documents, all through the
// wide API (the input dialog is in input_dialog_win32.cpp).
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "codepage/cp1251.h"
#include "platform/platform.h"
#include "platform/system.h"

namespace tivar::platform {

void (*routeWaitingMessage)(const void* msg) = nullptr;

namespace {

std::wstring wide(const std::string& cp1251) {
    std::u16string u = cp1251ToUtf16(cp1251);
    std::wstring w(u.begin(), u.end());
    // A text reaches the system up to its first zero character.
    std::size_t nul = w.find(L'\0');
    if (nul != std::wstring::npos) w.resize(nul);
    return w;
}

}  // namespace

void pumpWaitingMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Taking the quit request away would keep the message loop
            // running for ever: it is posted again and the pause ends.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        if (routeWaitingMessage) routeWaitingMessage(&msg);
    }
}

void beep() { MessageBeep(0xFFFFFFFF); }

unsigned long startProcess(const std::string& commandLine) {
    // CreateProcessW may write into its command line: a buffer of our own.
    std::wstring line = wide(commandLine);
    std::vector<wchar_t> buffer(line.begin(), line.end());
    buffer.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return 0;
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return info.dwProcessId;
}

bool terminateProcess(long long id) {
    if (id < 0 || id > 0xFFFFFFFFLL) return false;
    HANDLE h = OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(id));
    if (!h) return false;
    TerminateProcess(h, 0xFFFFFFFF);
    CloseHandle(h);
    return true;
}

void sleepMilliseconds(std::int32_t ms) {
    if (ms > 0) Sleep(static_cast<DWORD>(ms));
}

void playSound(const std::string& sound) {
    // The multimedia library is loaded when the first sound plays.
    using PlaySoundFn = BOOL(WINAPI*)(LPCWSTR, HMODULE, DWORD);
    static PlaySoundFn play = [] {
        HMODULE winmm = LoadLibraryW(L"winmm.dll");
        return winmm ? reinterpret_cast<PlaySoundFn>(reinterpret_cast<void*>(GetProcAddress(winmm, "PlaySoundW")))
                     : nullptr;
    }();
    constexpr DWORD kSynchronous = 0;  // SND_SYNC
    if (play) play(wide(sound).c_str(), nullptr, kSynchronous);
}

long long openDocument(const std::string& document) {
    HINSTANCE r = ShellExecuteW(nullptr, L"open", wide(document).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return static_cast<long long>(reinterpret_cast<INT_PTR>(r));
}

}  // namespace tivar::platform
