// The native runner: runs a program that opens no windows, printing its
// boxes on standard error. Options of this runner only:
//   --answer=yes|no   how error boxes are answered (default no: the program ends)
//   --boxes=FILE      also append every box to FILE (UTF-8)
// An allocation that fails before the interpreter runs is told on standard
// error (exit code 1); once it runs, the interpreter reports its own.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "core/cp1251.h"
#include "core/startup.h"
#include "platform/console_boxes.h"

namespace tivar {
void installLibrary();
}

namespace {

int runNative(int argc, char** argv) {
    tivar::platform::ConsoleBoxOptions options;
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--answer=yes") == 0) {
            options.answerYes = true;
        } else if (std::strcmp(a, "--answer=no") == 0) {
            options.answerYes = false;
        } else if (std::strncmp(a, "--boxes=", 8) == 0) {
            options.logPath = a + 8;
        } else if (std::strcmp(a, "--help") == 0) {
            std::printf("usage: tivar [--answer=yes|no] [--boxes=FILE] PROGRAM.v [-t]\n");
            return 0;
        } else {
            // The rest is the interpreter's own command line, as tivar.exe gets it.
            if (!commandLine.empty()) commandLine += ' ';
            commandLine += a;
        }
    }
    tivar::platform::setConsoleBoxOptions(options);
    tivar::installLibrary();
    return tivar::runInterpreter(tivar::utf8ToCp1251(commandLine));
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return runNative(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("tivar: недостаточно памяти\n", stderr);
        return 1;
    }
}
