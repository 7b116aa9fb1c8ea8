// What every fuzz target does once: the library installed, the table arena
// reserved, and boxes answered "Yes" without being printed. The targets
// that run programs also work in a scratch folder of their own inside the
// sandbox (no file outside it, no process, no input, no pause) and give
// every run a budget of executor steps.
#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/install_library.h"
#include "core/arena.h"
#include "core/errors.h"
#include "core/executor.h"
#include "platform/console_boxes.h"
#include "platform/platform.h"
#include "platform/sandbox.h"
#include "table/data_table.h"

namespace tivar {

inline void prepareFuzzing() {
    static const bool ready = [] {
        installLibrary();
        reserveArena();
        platform::ConsoleBoxOptions quiet;
        quiet.observer = [](const std::string&, const std::string&) { return true; };
        platform::setConsoleBoxOptions(quiet);
        return true;
    }();
    (void)ready;
}

constexpr std::int64_t kFuzzStepBudget = 20000;
constexpr std::size_t kFuzzWriteAllowance = 8u << 20;

// Before a program runs: the scratch folder made (once) and emptied, the
// sandbox's allowance and the step budget renewed, reports on, no quit.
inline void prepareRun() {
    prepareFuzzing();
    namespace fs = std::filesystem;
    static const fs::path scratch = [] {
        // In memory where there is such a folder: table saves flush to the disk.
        const char* tmp = std::getenv("TMPDIR");
        std::string folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : tmp && *tmp ? tmp : "/tmp";
        std::string pattern = folder + "/tivar-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0) std::abort();
        static const std::string made = pattern;
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(made, ignored);
        });
        return fs::path(pattern);
    }();
    std::error_code ignored;
    for (const fs::directory_entry& e : fs::directory_iterator(scratch, ignored)) {
        fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(e.path(), ignored);
    }
    platform::enterSandbox(kFuzzWriteAllowance);
    stepBudget = kFuzzStepBudget;
    errorChecking = 1;
    platform::clearQuit();
}

// After a run: the tables let their files go; no budget outside a run.
inline void finishRun() {
    resetTableRecords();
    stepBudget = -1;
    platform::clearQuit();
}

// The fuzzer's bytes read as a program generator's choices: each next()
// takes one byte (0 once they are used up), pick() one of a list's words.
struct Choices {
    const std::uint8_t* data;
    std::size_t size, at = 0;
    unsigned next() { return at < size ? data[at++] : 0; }
    bool done() const { return at >= size; }
    template <std::size_t N>
    const char* pick(const char* const (&from)[N]) {
        return from[next() % N];
    }
};

}  // namespace tivar
