// The seam for the interaction operations: pumping the thread's messages
// while a program waits, the input dialog, the beep, starting and ending
// processes, playing sounds and opening documents.
//
// Every text is CP1251. platform/win32 calls the wide Win32 functions;
// platform/posix gives each call the nearest meaning a console runner can
// give it without a shell:
// - the input dialog shows its title and prompt like a box and reads one
//   line of standard input (UTF-8);
// - a command line is split into words at spaces (double quotes group words
//   and are removed) and the first word is started with posix_spawnp, the
//   others being its arguments; nothing passes through a shell;
// - sounds, documents and the beep open nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>

namespace tivar::platform {

// Takes every message waiting for the thread, translates and dispatches it
// and hands it to routeWaitingMessage (when set). A quit request met on the
// way is left for the message loop.
void pumpWaitingMessages();

// The characters the input dialog gives back at most.
constexpr std::size_t kInputLimit = 31;

// Shows the input dialog modally without owner: `title` as its caption,
// `prompt` above the edit box. Returns at most kInputLimit characters of the
// edit box when OK is pressed, the empty text on Cancel.
std::string runInputDialog(const std::string& title, const std::string& prompt);

// One line of `in` (UTF-8; CR LF or LF ends it) as CP1251, cut to
// kInputLimit characters; the rest of the line is read and dropped. Empty at
// the end of input.
inline std::string readInputLine(std::istream& in);

// The simple beep.
void beep();

// Starts a command line (program and arguments); returns the process
// identifier, 0 when it could not be started. Does not wait.
unsigned long startProcess(const std::string& commandLine);

// Ends process `id` at once; false when it cannot be reached (no such
// process, or no right to end it).
bool terminateProcess(long long id);

// Waits `ms` milliseconds (nothing for 0 or less).
void sleepMilliseconds(std::int32_t ms);

// Plays a sound (a file name or a system sound name) and waits for its end.
void playSound(const std::string& sound);

// Opens a document with the program the system associates with it; returns
// the system's answer (above 32 on success).
long long openDocument(const std::string& document);

}  // namespace tivar::platform

// --- inline definitions -------------------------------------------------------

#include "codepage/cp1251.h"

namespace tivar::platform {

inline std::string readInputLine(std::istream& in) {
    // The first kInputLimit characters take at most 4 bytes each in UTF-8.
    constexpr std::size_t kKeep = kInputLimit * 4;
    std::string bytes;
    for (int c; (c = in.get()) != std::char_traits<char>::eof() && c != '\n';)
        if (bytes.size() < kKeep) bytes += static_cast<char>(c);
    if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
    std::string text = utf8ToCp1251(bytes);
    if (text.size() > kInputLimit) text.resize(kInputLimit);
    return text;
}

}  // namespace tivar::platform
