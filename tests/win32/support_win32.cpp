// Support of the Win32 tests: a watchdog so that no test run waits for ever,
// and a GoogleTest main.
#include <windows.h>

#include <gtest/gtest.h>

namespace {

DWORD WINAPI watchdog(void*) {
    Sleep(120000);
    TerminateProcess(GetCurrentProcess(), 99);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CreateThread(nullptr, 0, watchdog, nullptr, 0, nullptr);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
