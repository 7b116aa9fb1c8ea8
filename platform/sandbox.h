// The sandbox of the run-time fuzz targets (native only; the interpreter
// itself never enters it). Inside it the POSIX platform uses no path that
// is absolute, names a drive or climbs out with "..": such a path is
// refused as a missing file would be, and the current folder cannot be
// changed; writes and copies share an allowance of bytes; no process is
// started or ended, the input dialog reads nothing and pauses do not wait.
#pragma once
#include <cstddef>
#include <string>

namespace tivar::platform {

// Turns the sandbox on (for good) and gives a new allowance for writes.
void enterSandbox(std::size_t writeAllowance);
bool sandboxed();

// Whether `path` (CP1251, as programs write it) may be used: any path
// outside the sandbox; inside, only one below the current folder.
bool pathAllowed(const std::string& path);

// Takes `bytes` from the allowance; false, taking nothing, when it does not
// hold them. Always true outside the sandbox.
bool takeWriteAllowance(std::size_t bytes);

}  // namespace tivar::platform
