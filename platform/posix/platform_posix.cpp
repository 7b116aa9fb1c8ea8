// The seam on POSIX: memory, files, time, resources and console boxes for
// the native runner.
#include <csignal>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "codepage/cp1251.h"
#include "platform/posix/native_path.h"
#include "platform/console_boxes.h"
#include "platform/platform.h"
#include "platform/sandbox.h"
#include "resources/string_table.h"

namespace tivar::platform {
namespace {

ConsoleBoxOptions boxOptions;
bool quitRequested = false;
int quitCode = 0;

void logBox(const std::string& title, const std::string& text, const char* answer) {
    std::string record = formatBoxRecord(cp1251ToUtf8(title), cp1251ToUtf8(text));
    if (!boxOptions.observer) std::fprintf(stderr, "%s%s", record.c_str(), answer);
    if (!boxOptions.logPath.empty()) {
        if (FILE* f = std::fopen(boxOptions.logPath.c_str(), "ab")) {
            std::fwrite(record.data(), 1, record.size(), f);
            std::fclose(f);
        }
    }
}

}  // namespace

void setConsoleBoxOptions(const ConsoleBoxOptions& options) { boxOptions = options; }

std::string formatBoxRecord(const std::string& titleUtf8, const std::string& textUtf8) {
    std::string out = "== " + titleUtf8 + "\n";
    for (std::size_t i = 0; i < textUtf8.size(); ++i) {
        if (textUtf8[i] == '\r') continue;  // CR LF (and LF CR) end a line as LF does
        out += textUtf8[i];
    }
    return out + "\n";
}

void* reserveAddressSpace(std::size_t bytes) {
    void* p = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

bool commitMemory(void* at, std::size_t bytes) { return mprotect(at, bytes, PROT_READ | PROT_WRITE) == 0; }

void prefaultMemory(void* at, std::size_t bytes) {
#ifdef __linux__
    constexpr int kPopulateWrite = 23;  // MADV_POPULATE_WRITE, where the headers are older than the kernel
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = (reinterpret_cast<std::uintptr_t>(at) + page - 1) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(at) + bytes) / page * page;
    // (Kernels without it answer EINVAL: the pages then come one fault at a time.)
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, kPopulateWrite);
#else
    (void)at;
    (void)bytes;
#endif
}

FileHandle openForRead(const std::string& path) {
    int fd = open(nativePath(path).c_str(), O_RDONLY);
    if (fd < 0) return kNoFile;
    struct stat st;
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        close(fd);
        return kNoFile;
    }
    return fd;
}

long long fileSize(FileHandle f) {
    struct stat st;
    return fstat(static_cast<int>(f), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

long long readFile(FileHandle f, void* buffer, std::size_t bytes) {
    std::size_t done = 0;
    while (done < bytes) {
        ssize_t n = read(static_cast<int>(f), static_cast<char*>(buffer) + done, bytes - done);
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long long>(done);
}

void closeFile(FileHandle f) { close(static_cast<int>(f)); }

std::string currentDirectory() {
    char buf[1025];
    if (!getcwd(buf, sizeof buf)) return {};
    return utf8ToCp1251(buf);
}

void utcMinuteAndMillisecond(int& minute, int& millisecond) {
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    std::tm tm{};
    time_t secs = tv.tv_sec;
    gmtime_r(&secs, &tm);
    minute = tm.tm_min;
    millisecond = static_cast<int>(tv.tv_usec / 1000);
}

std::string loadResourceString(int n) {
    const char* s = findResourceString(n);
    return s ? utf8ToCp1251(s) : std::string();
}

bool showErrorBox(const std::string& title, const std::string& text) {
    bool yes = boxOptions.observer ? boxOptions.observer(title, text) : boxOptions.answerYes;
    logBox(title, text, yes ? "-> Да\n" : "-> Нет\n");
    return yes;
}

void showInfoBox(const std::string& title, const std::string& text) {
    if (boxOptions.observer) boxOptions.observer(title, text);
    logBox(title, text, "-> OK\n");
}

int showMessageBox(const std::string& title, const std::string& text, unsigned style) {
    // The buttons of each style, the affirmative one first.
    static const int kButtons[][2] = {{1, 1}, {1, 2}, {3, 5}, {6, 2}, {6, 7}, {4, 2}, {11, 2}};
    unsigned kind = style & 0xF;
    bool yes = boxOptions.observer ? boxOptions.observer(title, text) : boxOptions.answerYes;
    int answer = kind < 7 ? kButtons[kind][yes ? 0 : 1] : 1;
    logBox(title, text, ("-> " + std::to_string(answer) + "\n").c_str());
    return answer;
}

void postQuit(int exitCode) {
    if (!quitRequested) quitCode = exitCode;
    quitRequested = true;
}

bool quitPosted() { return quitRequested; }
void (*reportFailedAllocation)() = nullptr;
void clearQuit() {
    quitRequested = false;
    quitCode = 0;
}

// There are no windows here: once the start action is over nothing can
// happen any more, so the loop ends at once.
int runMessageLoop() { return quitRequested ? quitCode : 0; }

// The process-wide set-up of the native runner: a write beyond the
// file-size limit fails (and is reported) instead of killing the process.
void startGraphics() { std::signal(SIGXFSZ, SIG_IGN); }
void stopGraphics() {}
void registerWindowClasses() {}
bool createBackBuffer() { return true; }

}  // namespace tivar::platform
