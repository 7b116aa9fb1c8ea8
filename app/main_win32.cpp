// tivar.exe: the interpreter's process entry. Its command line is the
// program path, optionally followed by one separating character and "-t".
#include <windows.h>

#include <string>

#include "core/cp1251.h"
#include "core/startup.h"

namespace tivar {
void installLibrary();
}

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
    std::u16string rest(reinterpret_cast<const char16_t*>(p));
    return tivar::utf16ToCp1251(rest);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    tivar::installLibrary();
    return tivar::runInterpreter(argumentsOfCommandLine());
}
