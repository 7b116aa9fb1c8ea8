// tivar.exe: the interpreter's process entry. Its command line is the
// program path, optionally followed by one separating character and "-t".
// An allocation that fails before the interpreter runs is told in a box.
#include <windows.h>

#include <new>
#include <string>

#include "app/install_library.h"
#include "codepage/cp1251.h"
#include "core/startup.h"
#include "platform/win32/win32_text.h"

namespace {

// The command line after the program's own name and the blanks after it.
std::string argumentsOfCommandLine() {
    const wchar_t* p = GetCommandLineW();
    if (*p == L'"') {
        ++p;
        while (*p && *p != L'"') ++p;
        if (*p) ++p;
    } else {
        while (*p && *p != L' ' && *p != L'\t') ++p;
    }
    while (*p == L' ' || *p == L'\t') ++p;
    return tivar::narrowText(p);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    try {
        tivar::installLibrary();
        return tivar::runInterpreter(argumentsOfCommandLine());
    } catch (const std::bad_alloc&) {
        // Before the interpreter runs (it reports its own): a box that
        // needs no memory of ours, and exit code 1.
        MessageBoxW(nullptr, L"Недостаточно памяти.", L"ТИВАР-5", MB_OK | MB_ICONERROR | MB_TASKMODAL);
        return 1;
    }
}
