// Program paths as disk paths, matched without regard to case (see native_path.h).
#include "platform/posix/native_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "codepage/cp1251.h"
#include "platform/sandbox.h"

namespace tivar::platform {
namespace {

bool exists(const std::string& p) {
    struct stat st;
    return lstat(p.c_str(), &st) == 0;
}

// The name in `folder` equal to `part` without regard to case; empty if none
// (of several, the first in byte order, so that the choice is always the same).
std::string nameWithoutCase(const std::string& folder, const std::string& part) {
    FolderListing dir(opendir(folder.empty() ? "." : folder.c_str()));
    if (!dir) return {};
    const std::string wanted = utf8ToCp1251(part);
    std::vector<std::string> found;
    while (const dirent* e = readdir(dir.get()))
        if (equalsNoCase(utf8ToCp1251(e->d_name), wanted)) found.emplace_back(e->d_name);
    dir.reset();
    if (found.empty()) return {};
    return *std::min_element(found.begin(), found.end());
}

// Walks the path part by part, replacing each missing part by the name that
// differs from it only in case.
std::string matchCase(const std::string& p) {
    std::string out;
    std::size_t i = 0;
    if (p[0] == '/') {
        out = "/";
        i = 1;
    }
    bool lost = false;  // a folder that does not exist: nothing below it to match
    while (i <= p.size()) {
        std::size_t j = p.find('/', i);
        if (j == std::string::npos) j = p.size();
        std::string part = p.substr(i, j - i);
        if (!lost && !part.empty() && part != "." && part != ".." && !exists(out + part)) {
            std::string found = nameWithoutCase(out, part);
            if (found.empty())
                lost = true;
            else
                part = found;
        }
        out += part;
        if (j < p.size()) out += '/';
        i = j + 1;
    }
    return out;
}

}  // namespace

std::string nativePath(const std::string& path) {
    if (!pathAllowed(path)) return {};  // refused inside the fuzzers' sandbox: no call takes ""
    std::string p = cp1251ToUtf8(std::string_view(path.c_str()));  // up to a zero byte
    for (char& c : p)
        if (c == '\\') c = '/';
    if (p.empty() || exists(p)) return p;
    return matchCase(p);
}

}  // namespace tivar::platform
