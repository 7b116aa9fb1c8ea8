// The sandbox of the run-time fuzz targets (see platform/sandbox.h).
#include "platform/sandbox.h"

#include <string_view>

namespace tivar::platform {
namespace {

bool inSandbox = false;
std::size_t allowance = 0;

bool isSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

void enterSandbox(std::size_t writeAllowance) {
    inSandbox = true;
    allowance = writeAllowance;
}

bool sandboxed() { return inSandbox; }

bool pathAllowed(const std::string& given) {
    if (!inSandbox) return true;
    std::string_view path(given.c_str());  // up to a zero byte, as the system takes it
    if (path.empty() || isSeparator(path[0]) || path.find(':') != std::string_view::npos || path[0] == '~')
        return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = start;
        while (end < path.size() && !isSeparator(path[end])) ++end;
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

bool takeWriteAllowance(std::size_t bytes) {
    if (!inSandbox) return true;
    if (bytes > allowance) return false;
    allowance -= bytes;
    return true;
}

}  // namespace tivar::platform
