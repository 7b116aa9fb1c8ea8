// How the native runner shows boxes: printed to standard error (UTF-8) and,
// when asked, logged to a file; error boxes are answered as its --answer
// option says.
#pragma once
#include <functional>
#include <string>

namespace tivar::platform {

struct ConsoleBoxOptions {
    bool answerYes = false;  // --answer=yes: continue after an error box
    std::string logPath;     // --boxes=FILE: every box appended there
    // Tests: sees every box first (CP1251 texts); its answer replaces answerYes.
    std::function<bool(const std::string& title, const std::string& text)> observer;
};

void setConsoleBoxOptions(const ConsoleBoxOptions& options);

// The log record of a box: "== title" then the text, CR LF turned into LF (UTF-8).
std::string formatBoxRecord(const std::string& titleUtf8, const std::string& textUtf8);

}  // namespace tivar::platform
