// The allocation-failure injector's switch (see failing_new.cpp).
#pragma once

namespace tivar::test {

// Starts counting allocations; reads which one fails from the environment.
void armAllocationFailure();
// Stops counting: later allocations never fail.
void disarmAllocationFailure();

}  // namespace tivar::test
