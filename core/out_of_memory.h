// An allocation that failed where no code was ready for it. The operation it
// interrupted cannot be finished or undone, so the program does not go on:
// the memory report is shown and the program ends, whatever the answer.
#pragma once

namespace tivar {

// Shows "Недостаточно памяти." (unless the program is already ending) and
// ends the program once control is back in the message loop. Never throws:
// false when even the box could not be made (the program's exit code is then 1).
bool reportOutOfMemory();

// Runs the executor from its current position; an allocation that fails
// inside ends the run with the report above, the executor's run depth
// restored, instead of leaving the run by an exception.
int executeOrReportMemory();

}  // namespace tivar
