// The sheet's system services in the native runner: the "system folder" is
// the current folder, the temporary folder is TMPDIR (or /tmp), the shell
// opens nothing, and a file is replaced with rename().
#include "sheet/sheet_shell.h"

#include <cstdio>
#include <cstdlib>

#include "platform/files.h"

namespace tivar::sheetos {

namespace {
std::string posixPath(std::string p) {
    for (char& c : p)
        if (c == '\\') c = '/';
    return p;
}
}  // namespace

std::string systemDirectory() { return platform::fs::currentFolder(); }

std::string temporaryFolder() {
    const char* t = std::getenv("TMPDIR");
    std::string folder = t && *t ? t : "/tmp";
    if (folder.back() != '/') folder += '/';
    return folder;
}

void openWithShell(const std::string&, const std::string&) {}

bool replaceFile(const std::string& from, const std::string& to) {
    return std::rename(posixPath(from).c_str(), posixPath(to).c_str()) == 0;
}

}  // namespace tivar::sheetos
