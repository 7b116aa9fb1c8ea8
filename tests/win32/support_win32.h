// Support of the Win32 tests.
#pragma once
#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The first visible dialog window (class "#32770": message boxes, the input
// dialog, common dialogs) of this process, or null. Dialogs are matched by
// process and class, never by title (titles follow the system's language).
HWND ownVisibleDialog();

// Answers every message box and dialog of this process (No, else OK) from a
// thread of its own while it lives, and keeps the texts they showed.
class BoxAnswerer {
public:
    BoxAnswerer() : thread_([this] { run(); }) {}
    ~BoxAnswerer() {
        stop_ = true;
        thread_.join();
    }
    void clear();
    std::vector<std::wstring> seen();

private:
    void run();
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::wstring> seen_;
    std::thread thread_;
};

// A UTF-8 literal of the sources as the UTF-16 text windows show.
std::wstring w(const char* utf8);

// Takes and handles the thread's messages for `ms` milliseconds, as the main
// loop does; a quit message sets quitSeen and is not handled.
extern bool quitSeen;
void pump(int ms);
