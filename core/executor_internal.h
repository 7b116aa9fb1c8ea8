// What the executor's two files share: executor.cpp (the CallStack, the
// plain interpretation, a run's start and end) and compiled_run.cpp (the
// compiled form's loop, built with options of its own).
#pragma once
#include <cstdint>

#include "core/executor.h"

namespace tivar::executor_detail {

// Runs operation op; returns the handler's code (rc::kNone when it did not run).
int runOperation(int op);
// Runs the compiled form from the current position (compiled_run.cpp), with
// a step budget or without; as execute() runs, returns 1 or -1.
int runCompiledForm(bool budgeted);

}  // namespace tivar::executor_detail
