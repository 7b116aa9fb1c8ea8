// The interaction seam on POSIX (see platform/system.h): the input dialog
// reads standard input, processes are started with posix_spawnp (never
// through a shell), and what needs a desktop (sounds, documents) does nothing.
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <iostream>
#include <thread>
#include <vector>

#include "codepage/cp1251.h"
#include "platform/platform.h"
#include "platform/sandbox.h"
#include "platform/system.h"

extern char** environ;

namespace tivar::platform {

void (*routeWaitingMessage)(const void* msg) = nullptr;

namespace {

// Children started here that have not been reaped yet: they are collected
// whenever a process is started or ended, so that none stays a zombie for
// long and an identifier is not reused while the program may still end it.
std::vector<pid_t> children;

void reapChildren() {
    for (std::size_t i = 0; i < children.size();) {
        int status = 0;
        pid_t r = waitpid(children[i], &status, WNOHANG);
        if (r == children[i] || (r < 0 && errno == ECHILD)) {
            children[i] = children.back();
            children.pop_back();
        } else {
            ++i;
        }
    }
}

// The words of a command line: runs of characters other than spaces and
// tabs; double quotes group words with their spaces and are removed.
std::vector<std::string> splitCommandLine(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (char c : line) {
        if (c == '\0') break;  // the line ends at its first zero byte, as the system's would
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

}  // namespace

// There are no windows here, so no messages either.
void pumpWaitingMessages() {}

std::string runInputDialog(const std::string& title, const std::string& prompt) {
    // The dialog is shown (and logged) like an information box; the answer is
    // the next line of standard input.
    showInfoBox(title, prompt);
    if (sandboxed()) return {};
    return readInputLine(std::cin);
}

void beep() {
    if (isatty(STDERR_FILENO)) {
        std::fputc('\a', stderr);
        std::fflush(stderr);
    }
}

unsigned long startProcess(const std::string& commandLine) {
    if (sandboxed()) return 0;
    reapChildren();
    std::vector<std::string> words = splitCommandLine(commandLine);
    if (words.empty() || words[0].empty()) return 0;
    for (std::string& w : words) w = cp1251ToUtf8(w);
    // The program may be written as Windows programs write paths.
    for (char& c : words[0])
        if (c == '\\') c = '/';
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return 0;
    children.push_back(pid);
    return static_cast<unsigned long>(pid);
}

bool terminateProcess(long long id) {
    // 0 and negative identifiers would name process groups: never.
    if (id <= 0 || id > INT_MAX || sandboxed()) return false;
    pid_t pid = static_cast<pid_t>(id);
    if (kill(pid, 0) != 0) return false;
    kill(pid, SIGKILL);
    reapChildren();
    return true;
}

void playSound(const std::string&) {}

void sleepMilliseconds(std::int32_t ms) {
    if (ms > 0 && !sandboxed()) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// No document is opened: the native runner has no desktop to open it on
// (and does not hand outside text to an opener). The answer is the system's
// "no program is associated with it".
long long openDocument(const std::string&) { return 31; }

}  // namespace tivar::platform
