// The interpreter's start-up: GDI+ and the table arena, the command line,
// the start-up messages, the program folder and the random seed, the window
// classes and the back buffer, then loading and the message loop.
#pragma once
#include <string>

namespace tivar {

// Runs the interpreter with its command line (CP1251, without the program
// name): runs the program, or with "-t" translates it and saves its image, or
// with "-c" checks it (core/checker.h); returns the process exit code.
int runInterpreter(const std::string& commandLine);

// Splits the command line into the program path and the start option.
void parseCommandLine(const std::string& line, const std::string& currentDirectory, std::string& path,
                      std::string& option);

// Seeds the library's random generator; set by the library.
extern void (*seedRandomGenerator)(unsigned seed);
// The translate-and-save mode ("-t"); set by the program-file code.
extern int (*translateAndSave)(const std::string& path);
// Whether a window of the program is shown; set by the window module.
extern bool (*programHasShownWindow)();

}  // namespace tivar
