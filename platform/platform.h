// The seam between the interpreter and the operating system.
// Portable code calls only these; platform/win32 implements them with Win32,
// platform/posix with POSIX calls and console I/O. Every text crossing the
// seam is CP1251 bytes (paths included), as everywhere in the interpreter.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace tivar::platform {

// --- address space for the table arena ---------------------------------
void* reserveAddressSpace(std::size_t bytes);    // nullptr on failure
bool commitMemory(void* at, std::size_t bytes);  // read-write pages
// Makes the whole pages of committed memory in [at, at + bytes) resident at
// once, where the system can (a large block about to be written: one call
// in place of a fault for every page); only a hint.
void prefaultMemory(void* at, std::size_t bytes);

// --- files ---------------------------------------------------------------
using FileHandle = std::intptr_t;
constexpr FileHandle kNoFile = -1;

FileHandle openForRead(const std::string& path);                    // kNoFile on failure
long long fileSize(FileHandle f);                                   // -1 on failure
long long readFile(FileHandle f, void* buffer, std::size_t bytes);  // -1 on failure
void closeFile(FileHandle f);

std::string currentDirectory();  // without trailing separator

// --- time ------------------------------------------------------------------
// Minute and millisecond fields of the current UTC time.
void utcMinuteAndMillisecond(int& minute, int& millisecond);

// --- resources ---------------------------------------------------------------
// Text n of the string table; empty when there is none.
std::string loadResourceString(int n);

// --- boxes and the message loop --------------------------------------------------
// The error box: task-modal, Yes/No, error icon. Returns true for "Yes".
bool showErrorBox(const std::string& title, const std::string& text);
// An information box with an OK button.
void showInfoBox(const std::string& title, const std::string& text);
// A message box of the program: Win32 style bits (MB_TASKMODAL added);
// returns the identifier of the button pressed (1 OK, 2 Cancel, 6 Yes, 7 No...).
int showMessageBox(const std::string& title, const std::string& text, unsigned style);

// Posts the quit request to the thread's message loop.
void postQuit(int exitCode);
// Runs the message loop until the quit request; returns its exit code.
int runMessageLoop();
// Whether a quit request has been posted since the last clearQuit.
bool quitPosted();
void clearQuit();
// Called when an allocation fails inside a window procedure, where no
// exception may go back into the system; set by the interpreter's start-up.
extern void (*reportFailedAllocation)();

// Set by the event routing: every message "Подождать" takes from the queue
// (a const MSG* on Windows) is also handed here after it has been dispatched,
// so that the program's events are processed during the pause. Null until set.
extern void (*routeWaitingMessage)(const void* msg);

// --- graphical start-up (no-ops where there are no windows) -------------------
void startGraphics();  // GDI+, common controls
void stopGraphics();
void registerWindowClasses();  // "Window" and "SHEET"
bool createBackBuffer();       // the screen-sized bitmap; false on failure

}  // namespace tivar::platform
