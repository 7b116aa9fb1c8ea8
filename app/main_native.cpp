// The native runner: runs a program that opens no windows, printing its
// boxes on standard error. Options of this runner only:
//   --answer=yes|no   how error boxes are answered (default no: the program ends)
//   --boxes=FILE      also append every box to FILE (UTF-8)
//   --dump            print the program's compiled code, action by action,
//                     and end without running it
//   --check           check the program without running it: its findings on
//                     standard output, one «FILE:LINE: message» a line; exit
//                     code 0 when there are none, 1 otherwise
// A report made in a Sentence of a file is also printed as «FILE:LINE: message».
// An allocation that fails before the interpreter runs is told on standard
// error (exit code 1); once it runs, the interpreter reports its own.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "app/install_library.h"
#include "core/code_dump.h"
#include "core/checker.h"
#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/startup.h"
#include "platform/console_boxes.h"

namespace {

// A report made in a Sentence of a file, as editors read it: «FILE:LINE: message».
void printPlacedReport(const std::string& path, unsigned line, const std::string& message) {
    std::fprintf(stderr, "%s:%u: %s\n", tivar::cp1251ToUtf8(path).c_str(), line, tivar::cp1251ToUtf8(message).c_str());
}

// --check: the checker's findings on standard output, nothing else.
void printCheckerList(const std::string& list) { std::fputs(tivar::cp1251ToUtf8(list).c_str(), stdout); }

// --dump: the listing on standard output; 1 when the program could not be
// read, or preparing it made a report (the reports are on standard error).
int dumpProgram(const std::string& utf8Path) {
    std::string listing;
    bool ok = tivar::listProgramFile(tivar::utf8ToCp1251(utf8Path), listing);
    std::fputs(listing.c_str(), stdout);
    return ok ? 0 : 1;
}

int runNative(int argc, char** argv) {
    tivar::platform::ConsoleBoxOptions options;
    std::string commandLine;
    bool dump = false, check = false;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--answer=yes") == 0) {
            options.answerYes = true;
        } else if (std::strcmp(a, "--answer=no") == 0) {
            options.answerYes = false;
        } else if (std::strncmp(a, "--boxes=", 8) == 0) {
            options.logPath = a + 8;
        } else if (std::strcmp(a, "--dump") == 0) {
            dump = true;
        } else if (std::strcmp(a, "--check") == 0) {
            check = true;
        } else if (std::strcmp(a, "--help") == 0) {
            std::printf("usage: tivar [--answer=yes|no] [--boxes=FILE] [--dump | --check] PROGRAM.v [-t]\n");
            return 0;
        } else {
            // The rest is the interpreter's own command line, as tivar.exe gets it.
            if (!commandLine.empty()) commandLine += ' ';
            commandLine += a;
        }
    }
    tivar::platform::setConsoleBoxOptions(options);
    tivar::printReportPlace = printPlacedReport;
    tivar::installLibrary();
    if (dump) return dumpProgram(commandLine);
    if (check) {
        if (commandLine.empty()) {
            std::fputs("usage: tivar --check PROGRAM.v\n", stderr);
            return 2;
        }
        tivar::showCheckerList = printCheckerList;
        return tivar::runInterpreter(tivar::utf8ToCp1251(commandLine) + " -c");
    }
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
