// tivar.exe with the allocation-failure injector armed: the same program
// (its WinMain is compiled in as tivarWinMain), counting every allocation
// from its start on.
#include <windows.h>

#include "tests/oom/failing_new.h"

// (C linkage: the system headers declare WinMain so.)
extern "C" int WINAPI tivarWinMain(HINSTANCE, HINSTANCE, LPSTR, int);

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR line, int show) {
    tivar::test::armAllocationFailure();
    int code = tivarWinMain(instance, previous, line, show);
    tivar::test::disarmAllocationFailure();
    return code;
}
