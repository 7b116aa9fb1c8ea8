// The seam for files and folders used by the built-in file operations (and
// by everything else that needs more than reading a whole file): opening
// with share modes, reading and writing at the file position, sizes, times,
// attributes, copying, deleting, folders, the current folder and file search.
//
// Every path is CP1251 text in the form programs write it. platform/win32
// passes it to the wide Win32 calls; platform/posix gives every call its
// nearest POSIX meaning: a backslash is a path separator, share modes are
// flock() locks (so a file held without sharing is refused to every other
// opener of this process and of other interpreters), and the read-only
// attribute is a file without any write permission bit, which is honoured
// even for the superuser. A path is taken up to its first zero byte, as the
// system calls would take it.
#pragma once
#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace tivar::platform::fs {

enum class Access { Read, ReadWrite };
// Who else may open the file while this handle is open.
enum class Share { None, Read, ReadWrite };
enum class Disposition {
    OpenExisting,  // fails when the file does not exist
    OpenAlways,    // creates the file when it does not exist
    CreateNew,     // fails when the file exists
    CreateAlways,  // creates, or empties an existing file
};

struct OpenMode {
    Access access = Access::Read;
    Share share = Share::ReadWrite;
    Disposition disposition = Disposition::OpenExisting;
    bool writeThrough = false;
};

// An open file at position 0, or kNoFile. Folders are never opened (and on
// POSIX nothing but regular files, so that no open can block).
FileHandle open(const std::string& path, const OpenMode& mode);
void close(FileHandle f);
// Read or write at the file position, which moves on; the number of bytes
// done, -1 on failure (also for kNoFile).
long long read(FileHandle f, void* buffer, std::size_t bytes);
long long write(FileHandle f, const void* data, std::size_t bytes);
// Moves the file position (from the start); false for a negative position
// or a failure.
bool seek(FileHandle f, long long position);
// Ends the file at the file position.
bool setEnd(FileHandle f);
bool flush(FileHandle f);
long long size(FileHandle f);  // -1 on failure

// Holding a file: this process alone has it open until it lets it go;
// every other opener (of this process or another) is refused, and the hold
// survives replace(). The handle reads and writes the held file. kNoFile
// when the file is missing, read-only or open elsewhere.
FileHandle hold(const std::string& path);
void release(FileHandle held);  // accepts kNoFile

// Puts `bytes` of `data` in place of the file at `path` in one step: they
// are written to a new file beside it and flushed to the disk, and that file
// then takes the path's place, so that the path names the whole old file or
// the whole new one at every moment, whatever happens to the process or the
// disk. A failure leaves the old file as it was. `held` is this process's
// hold of `path` (it then holds the new file); without it the file must not
// be held by anyone.
enum class Replaced {
    Done,
    Held,         // held by another
    ReadOnly,     // the file is read-only
    NoPlace,      // the new file cannot be made beside it (no such folder, no right)
    WriteFailed,  // writing or flushing failed (full disk, size limit)
};
Replaced replace(const std::string& path, const void* data, std::size_t bytes, FileHandle* held);

// A moment in local time.
struct LocalTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
struct FileTimes {
    LocalTime creation, access, write;
};
bool times(FileHandle f, FileTimes& out);

// Windows attribute bits as the system defines them.
constexpr std::uint32_t kAttrReadOnly = 0x1, kAttrHidden = 0x2, kAttrSystem = 0x4, kAttrDirectory = 0x10,
                        kAttrArchive = 0x20, kAttrNormal = 0x80;
constexpr std::uint32_t kInvalidAttributes = 0xFFFFFFFFu;
std::uint32_t attributes(const std::string& path);  // kInvalidAttributes on failure
bool setAttributes(const std::string& path, std::uint32_t attributes);

// Copies a file; an existing target is overwritten only when `overwrite`.
// Fails for a source held without sharing and for a read-only target.
bool copy(const std::string& source, const std::string& target, bool overwrite);
// Deletes a file (not a folder); fails for a read-only file or one held open.
bool remove(const std::string& path);
bool makeDirectory(const std::string& path);
bool removeDirectory(const std::string& path);  // only an empty folder
bool changeDirectory(const std::string& path);
// The current folder in the Windows form (backslashes, no trailing one
// except for a root); empty on failure.
std::string currentFolder();
// A path the system gave (the current folder, the program's path) in the
// form programs see: on POSIX slashes become backslashes; unchanged on Win32.
std::string programForm(const std::string& path);
// The full path of the running executable; empty on failure.
std::string executablePath();

// File search: the names matching a pattern (a folder part and a last
// part with the wildcards * and ?, compared without regard to case);
// folders, "." and ".." are found like files.
struct Search;
// Starts a search; nullptr when nothing matches. `name` gets the first name.
Search* findFirst(const std::string& pattern, std::string& name);
// The next name; false when there are no more (or for nullptr).
bool findNext(Search* search, std::string& name);
void findClose(Search* search);  // accepts nullptr

}  // namespace tivar::platform::fs
