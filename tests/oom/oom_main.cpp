// The native runner with the allocation-failure injector armed: the same
// runner (its main is compiled in as tivarNativeMain), counting every
// allocation from its start on.
#include "tests/oom/failing_new.h"

int tivarNativeMain(int argc, char** argv);

int main(int argc, char** argv) {
    tivar::test::armAllocationFailure();
    int code = tivarNativeMain(argc, argv);
    tivar::test::disarmAllocationFailure();
    return code;
}
