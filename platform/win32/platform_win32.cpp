// The seam on Windows: memory, files, time, the string table, message boxes,
// the message loop and the graphical start-up, all through the wide API.
#include <windows.h>
#include <commctrl.h>
#include <objidl.h>
#include <gdiplus.h>

#include <new>

#include "codepage/cp1251.h"
#include "platform/platform.h"
#include "platform/win32/win32_text.h"
#include "platform/win32/window_hooks.h"
#include "resources/resource_ids.h"

namespace tivar::platform {
namespace {

ULONG_PTR gdiplusToken = 0;
HDC screenDc = nullptr;
HBITMAP backBuffer = nullptr;
bool quitRequested = false;

// The classes are registered with these: they call the procedures the
// window modules set, whenever those are installed. A failed allocation
// stops here (it cannot pass through the system's frames): it is reported
// and the message is taken as handled.
LRESULT guarded(WNDPROC procedure, HWND h, UINT m, WPARAM w, LPARAM l) {
    if (!procedure) return DefWindowProcW(h, m, w, l);
    try {
        return procedure(h, m, w, l);
    } catch (const std::bad_alloc&) {
        if (reportFailedAllocation) reportFailedAllocation();
        return 0;
    }
}
LRESULT CALLBACK windowClassTrampoline(HWND h, UINT m, WPARAM w, LPARAM l) {
    return guarded(windowClassProcedure, h, m, w, l);
}
LRESULT CALLBACK sheetClassTrampoline(HWND h, UINT m, WPARAM w, LPARAM l) {
    return guarded(sheetClassProcedure, h, m, w, l);
}

}  // namespace

WNDPROC windowClassProcedure = nullptr;
WNDPROC sheetClassProcedure = nullptr;
bool (*loopMessageRouter)(const MSG& msg) = nullptr;

void* reserveAddressSpace(std::size_t bytes) {
    return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_TOP_DOWN, PAGE_READWRITE);
}

bool commitMemory(void* at, std::size_t bytes) {
    return VirtualAlloc(at, bytes, MEM_COMMIT, PAGE_READWRITE) != nullptr;
}

// (Windows has no call that makes fresh pages resident for writing; they
// come as they are touched.)
void prefaultMemory(void*, std::size_t) {}

FileHandle openForRead(const std::string& path) {
    HANDLE h = CreateFileW(wideText(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    return h == INVALID_HANDLE_VALUE ? kNoFile : reinterpret_cast<FileHandle>(h);
}

long long fileSize(FileHandle f) {
    LARGE_INTEGER size;
    return GetFileSizeEx(reinterpret_cast<HANDLE>(f), &size) ? size.QuadPart : -1;
}

long long readFile(FileHandle f, void* buffer, std::size_t bytes) {
    DWORD got = 0;
    if (!ReadFile(reinterpret_cast<HANDLE>(f), buffer, static_cast<DWORD>(bytes), &got, nullptr)) return -1;
    return got;
}

void closeFile(FileHandle f) { CloseHandle(reinterpret_cast<HANDLE>(f)); }

std::string currentDirectory() {
    wchar_t buf[1025];
    DWORD n = GetCurrentDirectoryW(1025, buf);
    return n > 0 && n < 1025 ? narrowText(buf, n) : std::string();
}

void utcMinuteAndMillisecond(int& minute, int& millisecond) {
    SYSTEMTIME t;
    GetSystemTime(&t);
    minute = t.wMinute;
    millisecond = t.wMilliseconds;
}

std::string loadResourceString(int n) {
    const wchar_t* text = nullptr;
    int len = LoadStringW(GetModuleHandleW(nullptr), static_cast<UINT>(n), reinterpret_cast<LPWSTR>(&text), 0);
    return len > 0 && text ? narrowText(text, static_cast<std::size_t>(len)) : std::string();
}

bool showErrorBox(const std::string& title, const std::string& text) {
    return MessageBoxW(nullptr, wideText(text).c_str(), wideText(title).c_str(),
                       MB_YESNO | MB_ICONERROR | MB_TASKMODAL) == IDYES;
}

void showInfoBox(const std::string& title, const std::string& text) {
    MessageBoxW(nullptr, wideText(text).c_str(), wideText(title).c_str(), MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

int showMessageBox(const std::string& title, const std::string& text, unsigned style) {
    return MessageBoxW(nullptr, wideText(text).c_str(), wideText(title).c_str(), style | MB_TASKMODAL);
}

void postQuit(int exitCode) {
    quitRequested = true;
    PostQuitMessage(exitCode);
}

bool quitPosted() { return quitRequested; }
void (*reportFailedAllocation)() = nullptr;
void clearQuit() { quitRequested = false; }

int runMessageLoop() {
    MSG msg;
    BOOL got;
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) > 0) {
        TranslateMessage(&msg);
        if (loopMessageRouter && !loopMessageRouter(msg)) continue;
        DispatchMessageW(&msg);
    }
    return got == 0 ? static_cast<int>(msg.wParam) : 0;
}

void startGraphics() {
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&gdiplusToken, &input, nullptr);
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
}

void stopGraphics() {
    if (gdiplusToken) Gdiplus::GdiplusShutdown(gdiplusToken);
    gdiplusToken = 0;
}

void registerWindowClass(const WindowClass& c) {
    HINSTANCE inst = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = c.style;
    wc.lpfnWndProc = c.procedure;
    wc.hInstance = inst;
    wc.hIcon = c.programIcons ? LoadIconW(inst, MAKEINTRESOURCEW(IDI_PROGRAM)) : nullptr;
    wc.hIconSm = c.programIcons ? LoadIconW(inst, MAKEINTRESOURCEW(IDI_WINDOW)) : nullptr;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = c.faceBackground ? reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1) : nullptr;
    wc.lpszClassName = c.name;
    RegisterClassExW(&wc);
}

void registerWindowClasses() {
    // "Window": one display context per window, and no double clicks.
    registerWindowClass({L"Window", windowClassTrampoline, CS_OWNDC});
    // "SHEET": its own display context for its life, double clicks, no
    // background brush (every repaint fills the whole grid area).
    registerWindowClass({L"SHEET", sheetClassTrampoline, CS_OWNDC | CS_DBLCLKS, false, false});
}

HBITMAP sheetBackBuffer() {
    if (!backBuffer) createBackBuffer();
    return backBuffer;
}

bool createBackBuffer() {
    screenDc = GetDC(nullptr);
    if (!screenDc) return false;
    backBuffer = CreateCompatibleBitmap(screenDc, GetDeviceCaps(screenDc, HORZRES), GetDeviceCaps(screenDc, VERTRES));
    return backBuffer != nullptr;
}

}  // namespace tivar::platform
