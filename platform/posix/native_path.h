// Program paths on POSIX: programs write Windows paths («data\t.txt»), and
// Windows names files without regard to case. nativePath turns such a path
// (CP1251) into the UTF-8 path of the disk, with backslashes as separators
// and every part that does not exist as written matched against the names
// of its folder without regard to case (CP1251 case rules, Cyrillic
// included). A part that matches nothing is kept as written, so a new file
// is created under the name the program gave.
#pragma once
#include <dirent.h>

#include <memory>
#include <string>

namespace tivar::platform {

std::string nativePath(const std::string& path);

// An open folder listing, closed however its reader is left.
struct FolderCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};
using FolderListing = std::unique_ptr<DIR, FolderCloser>;

}  // namespace tivar::platform
