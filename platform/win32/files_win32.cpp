// The file seam on Win32 (see platform/files.h): the wide calls, with every
// path converted from CP1251 to UTF-16 and every name back.
#include <windows.h>

#include <functional>
#include <map>
#include <vector>

#include "codepage/cp1251.h"
#include "platform/files.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_text.h"

namespace tivar::platform::fs {
namespace {

// A path reaches the system up to its first zero byte: the suffixes
// appended to it («.lck», «.new») and the check for an empty name see
// what the system sees.
std::wstring widePath(const std::string& path) { return wideText(upToZero(path)); }

// Undoes the cast in open() and hold(): a FileHandle carries the HANDLE's own bits, so kNoFile has
// to be ruled out before calling this.
HANDLE handle(FileHandle f) { return reinterpret_cast<HANDLE>(f); }

// If either conversion fails, the answer is a default LocalTime. Fractions of a second are
// dropped.
LocalTime localTime(const FILETIME& utc) {
    LocalTime t;
    FILETIME local;
    SYSTEMTIME st;
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &st)) return t;
    t.year = st.wYear;
    t.month = st.wMonth;
    t.day = st.wDay;
    t.hour = st.wHour;
    t.minute = st.wMinute;
    t.second = st.wSecond;
    return t;
}

}  // namespace

// One running search: findFirst() allocates it, and the caller owns it until findClose().
struct Search {
    HANDLE h = INVALID_HANDLE_VALUE;
};

FileHandle open(const std::string& path, const OpenMode& mode) {
    std::wstring w = widePath(path);
    if (w.empty()) return kNoFile;
    DWORD access = mode.access == Access::ReadWrite ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
    DWORD share = mode.share == Share::None   ? 0
                  : mode.share == Share::Read ? FILE_SHARE_READ
                                              : FILE_SHARE_READ | FILE_SHARE_WRITE;
    // This value stands only if mode.disposition holds none of the listed cases.
    DWORD disposition = OPEN_EXISTING;
    switch (mode.disposition) {
    case Disposition::OpenExisting: disposition = OPEN_EXISTING; break;
    case Disposition::OpenAlways: disposition = OPEN_ALWAYS; break;
    case Disposition::CreateNew: disposition = CREATE_NEW; break;
    case Disposition::CreateAlways: disposition = CREATE_ALWAYS; break;
    }
    DWORD flags = FILE_ATTRIBUTE_NORMAL | (mode.writeThrough ? FILE_FLAG_WRITE_THROUGH : 0);
    HANDLE h = CreateFileW(w.c_str(), access, share, nullptr, disposition, flags, nullptr);
    // CreateFileW reports failure as INVALID_HANDLE_VALUE, not null; callers test for kNoFile
    // alone.
    if (h == INVALID_HANDLE_VALUE) return kNoFile;
    return reinterpret_cast<FileHandle>(h);
}

void close(FileHandle f) {
    if (f != kNoFile) CloseHandle(handle(f));
}

// Loops until `bytes` are read or the file ends, so a count below `bytes` means the end or an
// error on the way.
long long read(FileHandle f, void* buffer, std::size_t bytes) {
    if (f == kNoFile) return -1;
    std::size_t done = 0;
    while (done < bytes) {
        // ReadFile counts in a DWORD, so large requests go in pieces of at most 0x10000000 bytes
        // (256 MiB): 600 MiB are read as 256, 256 and 88.
        DWORD want = static_cast<DWORD>(bytes - done > 0x10000000 ? 0x10000000 : bytes - done), got = 0;
        // An error after some data gives the count so far; -1 is kept for an error before the
        // first byte.
        if (!ReadFile(handle(f), static_cast<char*>(buffer) + done, want, &got, nullptr))
            return done ? static_cast<long long>(done) : -1;
        if (got == 0) break;
        done += got;
    }
    return static_cast<long long>(done);
}

long long write(FileHandle f, const void* data, std::size_t bytes) {
    if (f == kNoFile) return -1;
    std::size_t done = 0;
    while (done < bytes) {
        DWORD want = static_cast<DWORD>(bytes - done > 0x10000000 ? 0x10000000 : bytes - done), put = 0;
        // A successful call that wrote nothing counts as an error, or the loop would never end.
        if (!WriteFile(handle(f), static_cast<const char*>(data) + done, want, &put, nullptr) || put == 0)
            return done ? static_cast<long long>(done) : -1;
        done += put;
    }
    return static_cast<long long>(done);
}

// A position beyond the end is accepted; the file grows only at a later write() or setEnd().
bool seek(FileHandle f, long long position) {
    if (f == kNoFile || position < 0) return false;
    LARGE_INTEGER to;
    to.QuadPart = position;
    return SetFilePointerEx(handle(f), to, nullptr, FILE_BEGIN) != 0;
}

// Cuts or extends the file at its current position, so seek() comes first.
bool setEnd(FileHandle f) { return f != kNoFile && SetEndOfFile(handle(f)) != 0; }

bool flush(FileHandle f) { return f != kNoFile && FlushFileBuffers(handle(f)) != 0; }

long long size(FileHandle f) {
    LARGE_INTEGER n;
    if (f == kNoFile || !GetFileSizeEx(handle(f), &n)) return -1;
    return n.QuadPart;
}

// `out` is left as it was when the times cannot be read.
bool times(FileHandle f, FileTimes& out) {
    FILETIME c, a, w;
    if (f == kNoFile || !GetFileTime(handle(f), &c, &a, &w)) return false;
    out.creation = localTime(c);
    out.access = localTime(a);
    out.write = localTime(w);
    return true;
}

std::uint32_t attributes(const std::string& path) {
    std::wstring w = widePath(path);
    if (w.empty()) return kInvalidAttributes;
    return GetFileAttributesW(w.c_str());
}

bool setAttributes(const std::string& path, std::uint32_t attributes) {
    std::wstring w = widePath(path);
    return !w.empty() && SetFileAttributesW(w.c_str(), attributes) != 0;
}

// The last argument of CopyFileW means "fail if the target exists", the reverse of `overwrite`.
bool copy(const std::string& source, const std::string& target, bool overwrite) {
    std::wstring from = widePath(source), to = widePath(target);
    return !from.empty() && !to.empty() && CopyFileW(from.c_str(), to.c_str(), overwrite ? FALSE : TRUE) != 0;
}

bool remove(const std::string& path) {
    std::wstring w = widePath(path);
    return !w.empty() && DeleteFileW(w.c_str()) != 0;
}

bool makeDirectory(const std::string& path) {
    std::wstring w = widePath(path);
    return !w.empty() && CreateDirectoryW(w.c_str(), nullptr) != 0;
}

bool removeDirectory(const std::string& path) {
    std::wstring w = widePath(path);
    return !w.empty() && RemoveDirectoryW(w.c_str()) != 0;
}

// The folder belongs to the whole process: relative paths given to the other calls are resolved
// against it from here on.
bool changeDirectory(const std::string& path) {
    std::wstring w = widePath(path);
    return !w.empty() && SetCurrentDirectoryW(w.c_str()) != 0;
}

std::string currentFolder() {
    std::vector<wchar_t> buf(MAX_PATH + 1);
    // Tried again because the folder may change to a longer one between two calls.
    for (int tries = 0; tries < 4; ++tries) {
        DWORD n = GetCurrentDirectoryW(static_cast<DWORD>(buf.size()), buf.data());
        if (n == 0) return {};
        // On success n is the length without the terminator, hence below the buffer size. A folder
        // of 300 characters gives 301 for the first buffer of 261, then 300 for one of 302.
        if (n < buf.size()) return narrowText(buf.data());
        buf.resize(n + 1);  // n is the size needed, terminator included
    }
    return {};
}

std::string programForm(const std::string& path) { return path; }

std::string executablePath() {
    std::vector<wchar_t> buf(MAX_PATH + 1);
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0) return {};
        // GetModuleFileNameW does not tell the size it needs: it cuts the name and returns the
        // buffer size. So n equal to the size means "too small", and the buffer doubles from 261
        // up to 33408 before giving up.
        if (n < buf.size()) return narrowText(buf.data());
        if (buf.size() > 32768) return {};
        buf.resize(buf.size() * 2);
    }
}

// The first match is already delivered here, so callers use `name` before asking findNext(). On
// null, `name` is unchanged and there is nothing to close.
Search* findFirst(const std::string& pattern, std::string& name) {
    std::wstring w = widePath(pattern);
    if (w.empty()) return nullptr;
    WIN32_FIND_DATAW data;
    win32::ScopedFind h(FindFirstFileW(w.c_str(), &data));
    if (!h) return nullptr;
    name = narrowText(data.cFileName);
    auto* s = new Search;
    s->h = h.release();  // closed by findClose()
    return s;
}

// False at the end of the matches and on an error alike, with `name` unchanged.
bool findNext(Search* search, std::string& name) {
    if (!search || search->h == INVALID_HANDLE_VALUE) return false;
    WIN32_FIND_DATAW data;
    if (!FindNextFileW(search->h, &data)) return false;
    name = narrowText(data.cFileName);
    return true;
}

void findClose(Search* search) {
    if (!search) return;
    // Search handles are closed with FindClose, not CloseHandle.
    if (search->h != INVALID_HANDLE_VALUE) FindClose(search->h);
    delete search;
}

// Holding on Win32: the held file is open without sharing, and beside it
// a lock file («t.txt.lck», hidden, deleted when closed, also by the system
// when the process dies) is held without sharing too. The lock file is what
// holders and replacing writers take first: while a held file is replaced
// (which needs its handle closed for a moment), no other holder can step in.
namespace {

// hold() adds entries, release() removes them, and replace() moves an entry to the handle it
// reopens.
std::map<HANDLE, HANDLE>& lockFiles() {
    static std::map<HANDLE, HANDLE> held;  // held file -> its lock file
    return held;
}

// Zero sharing makes a second taker fail while the first has the file open. OPEN_ALWAYS lets a
// lock file that is already there but not open be taken as well.
HANDLE takeLockFile(const std::wstring& path) {
    return CreateFileW((path + L".lck").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

// OPEN_EXISTING: a file that has vanished is not created anew by holding it.
HANDLE openHeld(const std::wstring& path) {
    return CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

// A reader may have the file open for a moment: a few tries before giving up.
bool retried(const std::function<bool()>& attempt) {
    // 300 tries with 10 ms between them: about three seconds at the least before giving up.
    for (int i = 0; i < 300; ++i) {
        if (attempt()) return true;
        DWORD e = GetLastError();
        // Only errors that another user of the file can cause are worth waiting for. The code is
        // read straight after the attempt, so an attempt must end with the call whose error
        // counts.
        if (e != ERROR_SHARING_VIOLATION && e != ERROR_ACCESS_DENIED && e != ERROR_LOCK_VIOLATION) return false;
        Sleep(10);
    }
    return false;
}

// Unlike write(), a partial result is a plain failure, as replace() must not install half a file.
bool writeAll(HANDLE h, const void* data, std::size_t bytes) {
    std::size_t done = 0;
    while (done < bytes) {
        DWORD want = static_cast<DWORD>(bytes - done > 0x10000000 ? 0x10000000 : bytes - done), put = 0;
        if (!WriteFile(h, static_cast<const char*>(data) + done, want, &put, nullptr) || put == 0) return false;
        done += put;
    }
    return true;
}

}  // namespace

// Fails for a missing file, a folder or a read-only file. The lock file is taken before the file
// itself, in the order replace() uses, so the two cannot both get hold of one path.
FileHandle hold(const std::string& path) {
    std::wstring w = widePath(path);
    if (w.empty()) return kNoFile;
    DWORD attributes = GetFileAttributesW(w.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
        return kNoFile;
    win32::ScopedFile lock(takeLockFile(w));
    if (!lock) return kNoFile;
    HANDLE h = openHeld(w);
    if (h == INVALID_HANDLE_VALUE) return kNoFile;
    // The entry is made first: should the insertion throw, `lock` still owns the lock file.
    HANDLE& lockOfHeld = lockFiles()[h];
    lockOfHeld = lock.release();  // closed by release()
    return reinterpret_cast<FileHandle>(h);
}

// The entry has to go along with the handle: Windows reuses handle values, and a stale entry would
// pair a later file with a closed lock. A handle without an entry is just closed.
void release(FileHandle held) {
    if (held == kNoFile) return;
    auto it = lockFiles().find(handle(held));
    if (it != lockFiles().end()) {
        CloseHandle(it->second);
        lockFiles().erase(it);
    }
    CloseHandle(handle(held));
}

// Writes the data to a new file beside the target and moves it over the target, so the old content
// stays whole until the new one is complete. A non-null `held` other than kNoFile must come from
// hold() for the same path; it is closed for the move and then receives a new handle, or kNoFile
// if the file cannot be reopened.
Replaced replace(const std::string& path, const void* data, std::size_t bytes, FileHandle* held) {
    std::wstring w = widePath(path);
    if (w.empty()) return Replaced::NoPlace;
    DWORD attributes = GetFileAttributesW(w.c_str());
    bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return Replaced::NoPlace;
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY)) return Replaced::ReadOnly;
    bool holding = held && *held != kNoFile;
    win32::ScopedFile lock;  // this call's own lock file, held to its end
    // A caller that holds the file already has the lock file; taking it again would fail against
    // its own handle.
    if (!holding) {
        lock.reset(takeLockFile(w));
        // ERROR_PATH_NOT_FOUND means the folder is missing; other failures are answered as Held.
        if (!lock) return GetLastError() == ERROR_PATH_NOT_FOUND ? Replaced::NoPlace : Replaced::Held;
        // Held without sharing by some other program.
        if (exists) {
            // Opened only to see whether it can be, with the widest read and write sharing, and
            // closed at once.
            win32::ScopedFile probe(CreateFileW(w.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
            if (!probe && GetLastError() == ERROR_SHARING_VIOLATION) return Replaced::Held;
        }
    }
    // For «t.txt» in process 1234 this is «t.txt.1234.new»: the identifier keeps processes apart,
    // and the same folder keeps the move within one volume, since MoveFileExW is not allowed to
    // copy here.
    std::wstring made = w + L"." + std::to_wstring(GetCurrentProcessId()) + L".new";
    bool ok = false;
    {
        // The inner block closes this handle before the move, which an unshared open handle would
        // block.
        win32::ScopedFile out(CreateFileW(made.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                          FILE_ATTRIBUTE_HIDDEN, nullptr));
        if (!out) return Replaced::NoPlace;
        // Flushed before the move, so that the name does not come to stand for data not yet on
        // disk.
        ok = writeAll(out.get(), data, bytes) && FlushFileBuffers(out.get());
    }
    // The moved file keeps its own attributes, so the old ones are copied to it without the hidden
    // bit: 0x22 (archive, hidden) becomes 0x20.
    if (ok && exists)
        SetFileAttributesW(made.c_str(), attributes & ~FILE_ATTRIBUTE_HIDDEN);
    else if (ok)
        SetFileAttributesW(made.c_str(), FILE_ATTRIBUTE_NORMAL);
    // Nothing has touched the target or the caller's hold yet.
    if (!ok) {
        DeleteFileW(made.c_str());
        return Replaced::WriteFailed;
    }
    // The held file's handle is closed for the move; its lock file stays held.
    HANDLE lockOfHeld = INVALID_HANDLE_VALUE;
    if (holding) {
        auto it = lockFiles().find(handle(*held));
        if (it != lockFiles().end()) {
            lockOfHeld = it->second;
            // The handle value is about to become invalid; the lock file lives on in lockOfHeld,
            // which still keeps other holders out.
            lockFiles().erase(it);
        }
        CloseHandle(handle(*held));
        *held = kNoFile;
    }
    ok = retried(
        [&] { return MoveFileExW(made.c_str(), w.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0; });
    if (!ok) DeleteFileW(made.c_str());
    // Reopened whether or not the move succeeded: after a failure the old file is still there to
    // be held.
    if (holding) {
        HANDLE h = INVALID_HANDLE_VALUE;
        retried([&] { return (h = openHeld(w)) != INVALID_HANDLE_VALUE; });
        if (h != INVALID_HANDLE_VALUE) {
            lockFiles()[h] = lockOfHeld;
            *held = reinterpret_cast<FileHandle>(h);
        } else if (lockOfHeld != INVALID_HANDLE_VALUE) {
            CloseHandle(lockOfHeld);  // the hold is lost; the next save is refused
        }
    }
    // The answer concerns the content alone; whether the hold survived is seen from *held.
    return ok ? Replaced::Done : Replaced::WriteFailed;
}

}  // namespace tivar::platform::fs
