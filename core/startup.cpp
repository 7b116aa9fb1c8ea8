// Start-up (see startup.h).
#include "core/startup.h"

#include <new>

#include "core/checker.h"
#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/loader.h"
#include "core/out_of_memory.h"
#include "platform/platform.h"

namespace tivar {

void (*seedRandomGenerator)(unsigned seed) = nullptr;
int (*translateAndSave)(const std::string& path) = nullptr;
bool (*programHasShownWindow)() = nullptr;

namespace {

const char* const kTitle = "ТИВАР-5";

void startupMessage(const std::string& utf8Text) { platform::showInfoBox(cp(kTitle), cp(utf8Text)); }

}  // namespace

void parseCommandLine(const std::string& line, const std::string& currentDirectory, std::string& path,
                      std::string& option) {
    option.clear();
    if (line.empty()) {
        path = currentDirectory + "\\start.v";
        return;
    }
    path = line;
    // No quoting: the path ends one character before the first dash.
    std::size_t dash = line.find('-');
    if (dash != std::string::npos && dash > 0) {
        option = line.substr(dash + 1);
        path = line.substr(0, dash - 1);
    }
}

int runInterpreter(const std::string& line) {
    platform::reportFailedAllocation = [] { reportOutOfMemory(); };
    platform::startGraphics();
    if (!reserveArena()) {
        startupMessage("Недостаточно памяти.");
        platform::stopGraphics();
        return 0;
    }
    std::string cwd = platform::currentDirectory();
    if (cwd.size() > 1024) cwd.resize(1024);
    commandLine = line;
    parseCommandLine(line, cwd, programPath, startOption);
    if (programPath.size() > kPathLimit) programPath.resize(kPathLimit);

    if (equalsNoCase(startOption, "c")) {
        // The checker: exit code 1 when it found anything, or could not finish.
        int found = 1;
        try {
            found = runChecker(programPath);
        } catch (const std::bad_alloc&) {
            reportOutOfMemory();
        }
        platform::stopGraphics();
        return found;
    }

    const std::string base = "Для запуска ТИВАР-программ неободимо указать исполняемый файл!";
    if (programPath.empty()) {
        startupMessage(base);
        platform::stopGraphics();
        return 0;
    }
    platform::FileHandle probe = platform::openForRead(programPath);
    if (probe == platform::kNoFile) {
        // Started without a program and with no start.v beside it: say how
        // a program is run.
        const char* usage = line.empty() ? "\n\rЗапуск программы: tivar.exe ПРОГРАММА.v"
                                           "\n\rTo run a program: tivar.exe PROGRAM.v"
                                         : "";
        platform::showInfoBox(cp(kTitle),
                              cp(base + "\n\rНевозможно открыть файл программы:\n\r") + programPath + cp(usage));
        platform::stopGraphics();
        return 0;
    }
    platform::closeFile(probe);

    std::size_t slash = programPath.rfind('\\');
    programFolder = slash == std::string::npos ? std::string() : programPath.substr(0, slash + 1);
    int minute = 0, millisecond = 0;
    platform::utcMinuteAndMillisecond(minute, millisecond);
    if (seedRandomGenerator) seedRandomGenerator(static_cast<unsigned>(minute * millisecond));

    platform::registerWindowClasses();
    if (!platform::createBackBuffer()) reportText("CreateCompatibleBitmap failed");

    const bool translateOnly = equalsNoCase(startOption, "t");
    int code = translateOnly ? 1 : 0;
    try {
        if (translateOnly) {
            if (translateAndSave) translateAndSave(programPath);
            platform::stopGraphics();
            return code;
        }
        loadProgram(programPath);
        // The start action has returned: a program with no window left has
        // nothing to wait for, and ends (it would stay an invisible process).
        if (!platform::quitPosted() && !(programHasShownWindow && programHasShownWindow())) platform::postQuit(0);
        code = platform::runMessageLoop();
    } catch (const std::bad_alloc&) {
        // Exit code 1 when not even the report could be shown.
        if (!reportOutOfMemory()) code = 1;
    }
    platform::stopGraphics();
    return code;
}

}  // namespace tivar
