// The interaction seam on Windows (see platform/system.h): the message pump
// of waiting, the beep, processes, sounds and documents, all through the
// wide API (the input dialog is in input_dialog_win32.cpp).
#include <windows.h>
#include <mmsystem.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "codepage/cp1251.h"
#include "platform/platform.h"
#include "platform/system.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_text.h"

namespace tivar::platform {

void (*routeWaitingMessage)(const void* msg) = nullptr;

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

// The simple beep of MessageBeep (a value without a name of its own).
constexpr UINT kSimpleBeep = 0xFFFFFFFF;

void beep() { MessageBeep(kSimpleBeep); }

unsigned long startProcess(const std::string& commandLine) {
    // CreateProcessW may write into its command line: a buffer of our own,
    // the line up to its first zero.
    std::wstring line = wideText(upToZero(commandLine));
    std::vector<wchar_t> buffer(line.begin(), line.end());
    buffer.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return 0;
    win32::ScopedKernelObject thread(info.hThread), process(info.hProcess);
    return info.dwProcessId;
}

bool terminateProcess(long long id) {
    if (id < 0 || id > 0xFFFFFFFFLL) return false;
    win32::ScopedKernelObject process(OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(id)));
    if (!process) return false;
    TerminateProcess(process.get(), 0xFFFFFFFF);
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
    if (play) play(wideText(sound).c_str(), nullptr, SND_SYNC);
}

long long openDocument(const std::string& document) {
    HINSTANCE r = ShellExecuteW(nullptr, L"open", wideText(document).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return static_cast<long long>(reinterpret_cast<INT_PTR>(r));
}

}  // namespace tivar::platform
