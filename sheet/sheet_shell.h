// The few system services the sheet's files and export need beyond the
// file seam: the folders of the export, opening the export script with the
// shell, and replacing a file by a newly written one. sheet_shell_win32.cpp
// does them with Win32; sheet_shell_stub.cpp gives the native runner their
// nearest meaning.
#pragma once
#include <string>

namespace tivar::sheetos {

// The Windows system folder, without a trailing backslash (native: the
// current folder).
std::string systemDirectory();
// The user's temporary folder, with a trailing separator.
std::string temporaryFolder();
// Opens `file` with the shell's "open" verb and `parameters`, shown
// normally, no working folder, no owner window. Native: nothing is opened.
void openWithShell(const std::string& file, const std::string& parameters);
// Puts the file `from` in the place of `to` (replacing it) in one step;
// false when it cannot (both files are then as they were).
bool replaceFile(const std::string& from, const std::string& to);

}  // namespace tivar::sheetos
