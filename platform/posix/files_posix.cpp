// The file seam on POSIX (see platform/files.h): backslashes are path
// separators, names are UTF-8 on the disk and CP1251 in the interpreter,
// share modes are flock() locks and "read-only" is a file without write bits.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <memory>
#include <vector>

#include "codepage/cp1251.h"
#include "platform/posix/native_path.h"
#include "platform/files.h"
#include "platform/sandbox.h"

namespace tivar::platform::fs {
namespace {

// Carries out file and folder operations on descriptors and native path names, with the sharing
// rules laid on top as advisory locks. An opened file is a descriptor passed around as a
// FileHandle, and its lock lasts until that descriptor is closed. Replacing a file swaps in a new
// inode by rename, which is why opening checks, once it has the lock, that the path still names
// the locked file. A search reads its whole folder at the start and afterwards hands out names
// from memory until it is closed.
bool readOnly(const struct stat& st) { return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

int fd(FileHandle f) { return static_cast<int>(f); }

// Opens without blocking on a FIFO or device; only regular files are kept.
int openRegular(const std::string& native, int flags, mode_t create = 0666) {
    // O_CLOEXEC keeps the descriptor, and the lock that goes with it, out of programs started by
    // exec. O_NOCTTY stops a terminal from becoming the controlling one before the type check
    // below turns it away.
    int d = ::open(native.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, create);
    if (d < 0) return -1;
    struct stat st;
    if (fstat(d, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(d);
        return -1;
    }
    // O_NONBLOCK was wanted for the opening alone, so the kept file goes back to ordinary blocking
    // mode.
    int fl = fcntl(d, F_GETFL);
    if (fl != -1) fcntl(d, F_SETFL, fl & ~O_NONBLOCK);
    return d;
}

// Takes over the descriptor on failure: it is closed here and the caller must not close it again.
// LOCK_NB makes a conflict fail at once instead of waiting. The lock belongs to the opening, not
// to the process, so two openings within this process conflict as well.
bool lockOrClose(int d, int lock) {
    for (;;) {
        if (flock(d, lock | LOCK_NB) == 0) return true;
        if (errno != EINTR) break;
    }
    ::close(d);
    return false;
}

// umask() tells the old mask only while setting a new one, so a second call puts it back.
mode_t currentUmask() {
    mode_t m = umask(0);
    umask(m);
    return m;
}

// An inode number is unique only within its device, so both must agree.
bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Opens and locks a file. A file replaced (by replace()) between the open
// and the lock is no longer the path's file: it is let go and the path's
// present file is taken instead, so that a lock always guards the file the
// path names.
int openLocked(const std::string& native, int flags, int lock) {
    // Only a file swapped during the opening leads to another round; a lock refused by another
    // holder ends the attempt at once.
    for (int attempt = 0; attempt < 16; ++attempt) {
        int d = openRegular(native, flags);
        if (d < 0 || !lockOrClose(d, lock)) return -1;
        struct stat mine, now;
        // The descriptor is compared with what the path names now. If replace() renamed a new file
        // onto the path after the open, the inodes differ, and a lock on the old one would keep
        // nobody away from the new one.
        if (fstat(d, &mine) == 0 && stat(native.c_str(), &now) == 0 && sameFile(mine, now)) return d;
        ::close(d);
        if (flags & O_CREAT) return -1;
    }
    return -1;
}

LocalTime localTime(time_t secs) {
    // tm counts years from 1900 and months from 0, so tm_year 125 and tm_mon 0 become January
    // 2025. A time that cannot be converted gives zero in every field.
    std::tm tm{};
    LocalTime t;
    if (!localtime_r(&secs, &tm)) return t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    return t;
}

// The wildcard rules of file search: * any run of characters, ? any one
// character, letters compared without regard to case.
bool wildcardMatch(std::string_view pattern, std::string_view name) {
    // star is the place of the last * met and resume the name position its run currently ends at.
    // For "a*b" and "acb", the * is noted with resume 1, 'c' does not match 'b', so the run grows
    // to take 'c', and 'b' then matches.
    std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || upperChar(static_cast<unsigned char>(pattern[p])) ==
                                                                   upperChar(static_cast<unsigned char>(name[n])))) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            // A mismatch after a * lets that * take one more character and tries the rest of the
            // pattern again from there. Going back to the last * is enough, as an earlier one
            // could gain nothing by a longer run.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The name is used up; only stars, which may stand for nothing, could be left over, so "ab*"
    // matches "ab" but "ab?" does not.
    return p == pattern.size();
}

// "*.*" finds every name, and "name.*" also the name without an extension.
bool searchMatch(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*") return true;
    if (wildcardMatch(pattern, name)) return true;
    // "readme.*" does not match "README" directly for want of a dot; with the last two characters
    // cut off, "readme" does. Names with a dot do not get this second try.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" && name.find('.') == std::string_view::npos)
        return wildcardMatch(pattern.substr(0, pattern.size() - 2), name);
    return false;
}

}  // namespace

// The names are a snapshot taken by findFirst, so files made or deleted later do not change a
// running search. next is the index findNext will hand out.
struct Search {
    std::vector<std::string> names;
    std::size_t next = 0;
};

FileHandle open(const std::string& path, const OpenMode& mode) {
    std::string native = nativePath(path);
    if (native.empty()) return kNoFile;
    bool writing = mode.access == Access::ReadWrite;
    if (writing) {
        // The permission bits are looked at here because the system would let the superuser open
        // such a file for writing. A missing file passes on to the disposition below.
        struct stat st;
        if (stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode) && readOnly(st)) return kNoFile;
    }
    int flags = writing ? O_RDWR : O_RDONLY;
    // With O_DSYNC each write returns only after its data has reached the disk.
    if (mode.writeThrough) flags |= O_DSYNC;
    switch (mode.disposition) {
    case Disposition::OpenExisting: break;
    case Disposition::OpenAlways:
    case Disposition::CreateAlways: flags |= O_CREAT; break;
    case Disposition::CreateNew: flags |= O_CREAT | O_EXCL; break;
    }
    // flock knows only shared and exclusive, so a writer that admits readers only has to take the
    // exclusive lock. ReadWrite with Share::Read gives LOCK_EX, Read with Share::Read gives
    // LOCK_SH, and ReadWrite with Share::ReadWrite gives LOCK_SH.
    bool exclusive = mode.share == Share::None || (mode.share == Share::Read && writing);
    int d = openLocked(native, flags, exclusive ? LOCK_EX : LOCK_SH);
    if (d < 0) return kNoFile;
    // The file is emptied only once the lock is held. O_TRUNC in the open would wipe a file that
    // another opener holds before the refusal came.
    if (mode.disposition == Disposition::CreateAlways && ftruncate(d, 0) != 0) {
        ::close(d);
        return kNoFile;
    }
    return d;
}

void close(FileHandle f) {
    if (f != kNoFile) ::close(fd(f));
}

// Repeats short reads, so a count below the request means the end of the file or an error after
// some bytes. An error is reported as -1 only when nothing was read before it.
long long read(FileHandle f, void* buffer, std::size_t bytes) {
    if (f == kNoFile) return -1;
    std::size_t done = 0;
    while (done < bytes) {
        ssize_t n = ::read(fd(f), static_cast<char*>(buffer) + done, bytes - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return done ? static_cast<long long>(done) : -1;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long long>(done);
}

long long write(FileHandle f, const void* data, std::size_t bytes) {
    // The allowance is asked for the whole amount before the first byte goes out, so a refusal
    // leaves the file untouched.
    if (f == kNoFile || !takeWriteAllowance(bytes)) return -1;
    std::size_t done = 0;
    while (done < bytes) {
        ssize_t n = ::write(fd(f), static_cast<const char*>(data) + done, bytes - done);
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 ends the loop too, since repeating it might never finish.
        if (n <= 0) return done ? static_cast<long long>(done) : -1;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long long>(done);
}

// A position past the end is accepted and does not itself lengthen the file; a later write there
// does.
bool seek(FileHandle f, long long position) {
    if (f == kNoFile || position < 0) return false;
    return lseek(fd(f), static_cast<off_t>(position), SEEK_SET) == static_cast<off_t>(position);
}

// Works in both directions: at position 10 a file of 100 bytes keeps its first 10, and at position
// 100 a file of 10 bytes grows with zero bytes.
bool setEnd(FileHandle f) {
    if (f == kNoFile) return false;
    off_t at = lseek(fd(f), 0, SEEK_CUR);
    return at >= 0 && ftruncate(fd(f), at) == 0;
}

bool flush(FileHandle f) { return f != kNoFile && fsync(fd(f)) == 0; }

long long size(FileHandle f) {
    struct stat st;
    if (f == kNoFile || fstat(fd(f), &st) != 0) return -1;
    return static_cast<long long>(st.st_size);
}

bool times(FileHandle f, FileTimes& out) {
    struct stat st;
    if (f == kNoFile || fstat(fd(f), &st) != 0) return false;
    out.access = localTime(st.st_atime);
    out.write = localTime(st.st_mtime);
    // st_ctime is the last change of the inode and serves as creation time only where no birth
    // time is to be had.
    out.creation = localTime(st.st_ctime);
#ifdef STATX_BTIME
    struct statx sx;
    // The mask must be tested as well as the result: statx succeeds on file systems that record no
    // birth time. AT_EMPTY_PATH with an empty name makes it ask about the descriptor itself.
    if (statx(fd(f), "", AT_EMPTY_PATH, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME))
        out.creation = localTime(static_cast<time_t>(sx.stx_btime.tv_sec));
#endif
    return true;
}

std::uint32_t attributes(const std::string& path) {
    std::string native = nativePath(path);
    struct stat st;
    if (native.empty() || stat(native.c_str(), &st) != 0) return kInvalidAttributes;
    // The bits are composed, not stored: a read-only ".profile" gives 0x20 | 0x1 | 0x2 = 0x23.
    std::uint32_t a = S_ISDIR(st.st_mode) ? kAttrDirectory : kAttrArchive;
    if (readOnly(st)) a |= kAttrReadOnly;
    std::size_t slash = native.find_last_of('/');
    std::string_view name = std::string_view(native).substr(slash == std::string::npos ? 0 : slash + 1);
    // A leading dot marks a hidden name, but "." and ".." are the folders themselves.
    if (name.size() > 1 && name[0] == '.' && name != "..") a |= kAttrHidden;
    return a;
}

// Only the read-only bit has an effect; the others are accepted and ignored. Clearing it gives
// write permission to the owner alone, so a 0664 file set read-only (0444) and cleared again ends
// as 0644.
bool setAttributes(const std::string& path, std::uint32_t attributes) {
    std::string native = nativePath(path);
    struct stat st;
    if (native.empty() || stat(native.c_str(), &st) != 0) return false;
    if (!S_ISREG(st.st_mode)) return true;  // a folder's read-only mark protects nothing
    mode_t m = st.st_mode & 07777;
    if (attributes & kAttrReadOnly)
        m &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else if (readOnly(st))
        m |= S_IWUSR;
    // An unchanged mode skips chmod, which would fail for a file of another owner.
    return m == (st.st_mode & 07777) || chmod(native.c_str(), m) == 0;
}

bool copy(const std::string& source, const std::string& target, bool overwrite) {
    std::string from = nativePath(source), to = nativePath(target);
    if (from.empty() || to.empty()) return false;
    int in = openRegular(from, O_RDONLY);
    // The shared lock is refused while someone holds the source exclusively, and keeps exclusive
    // openers out during the copy.
    if (in < 0 || !lockOrClose(in, LOCK_SH)) return false;
    struct stat src, dst;
    bool ok = fstat(in, &src) == 0;
    if (ok && stat(to.c_str(), &dst) == 0) {
        // Never onto itself, a folder or a read-only file.
        ok = overwrite && S_ISREG(dst.st_mode) && !readOnly(dst) &&
             !(dst.st_dev == src.st_dev && dst.st_ino == src.st_ino);
    }
    // O_TRUNC is left out on purpose: the target is emptied below, after its lock has been won.
    // Without overwrite, O_EXCL also refuses a target that appeared since the check above.
    int out = ok ? openRegular(to, O_WRONLY | O_CREAT | (overwrite ? 0 : O_EXCL)) : -1;
    if (out < 0 || !lockOrClose(out, LOCK_EX)) {
        ::close(in);
        return false;
    }
    ok = ftruncate(out, 0) == 0 && takeWriteAllowance(static_cast<std::size_t>(src.st_size));
    std::vector<char> buf(65536);
    while (ok) {
        ssize_t n = ::read(in, buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        // A block written only in part makes the copy fail.
        ok = write(out, buf.data(), static_cast<std::size_t>(n)) == n;
    }
    // The copy keeps the source's permissions (its read-only mark) and times.
    if (ok) {
        // The times are set after the last write, which would otherwise move the modification time
        // again.
        struct timespec when[2] = {src.st_atim, src.st_mtim};
        futimens(out, when);
        fchmod(out, src.st_mode & 07777);
    }
    ::close(out);
    ::close(in);
    return ok;
}

bool remove(const std::string& path) {
    std::string native = nativePath(path);
    struct stat st;
    // lstat looks at a symbolic link itself, so deleting a link removes the link and leaves its
    // target.
    if (native.empty() || lstat(native.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    if (S_ISREG(st.st_mode)) {
        if (readOnly(st)) return false;
        // A file held open by another opener is not deleted.
        int d = openRegular(native, O_RDONLY);
        if (d >= 0) {
            // An exclusive lock can be had only when no other opener has a lock on the file. It is
            // kept until after unlink, so nobody can lock the file in between.
            if (!lockOrClose(d, LOCK_EX)) return false;
            bool ok = unlink(native.c_str()) == 0;
            ::close(d);
            return ok;
        }
    }
    // Reached by links and other special files, and by regular files that cannot be opened for
    // reading: deleting depends on the rights to the folder, not to the file.
    return unlink(native.c_str()) == 0;
}

bool makeDirectory(const std::string& path) {
    std::string native = nativePath(path);
    // The umask trims the 0777, and missing parent folders are not made.
    return !native.empty() && mkdir(native.c_str(), 0777) == 0;
}

bool removeDirectory(const std::string& path) {
    std::string native = nativePath(path);
    return !native.empty() && rmdir(native.c_str()) == 0;
}

bool changeDirectory(const std::string& path) {
    if (sandboxed()) return false;
    std::string native = nativePath(path);
    // The current folder belongs to the whole process, so every relative path used afterwards
    // starts from the new one.
    return !native.empty() && chdir(native.c_str()) == 0;
}

std::string currentFolder() {
    std::vector<char> buf(1024);
    while (!getcwd(buf.data(), buf.size())) {
        // ERANGE means the buffer was too small; it doubles from 1024 bytes, and any other error,
        // or a buffer already over 1 MiB, ends in an empty result.
        if (errno != ERANGE || buf.size() > (1u << 20)) return {};
        buf.resize(buf.size() * 2);
    }
    return programForm(utf8ToCp1251(buf.data()));
}

std::string programForm(const std::string& path) {
    std::string p = path;
    std::replace(p.begin(), p.end(), '/', '\\');
    return p;
}

std::string executablePath() {
    std::vector<char> buf(1024);
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return {};
        // readlink cuts a long path without an error and adds no terminator, so a completely
        // filled buffer counts as cut and is tried again at twice the size.
        if (static_cast<std::size_t>(n) < buf.size()) return programForm(utf8ToCp1251(std::string_view(buf.data(), n)));
        if (buf.size() > (1u << 20)) return {};
        buf.resize(buf.size() * 2);
    }
}

Search* findFirst(const std::string& pattern, std::string& name) {
    std::string pat(pattern.c_str());  // up to a zero byte
    std::size_t sep = pat.find_last_of("\\/");
    // "data\*.txt" searches "data", "\*.txt" searches the root and "*.txt" the current folder.
    std::string folder = sep == std::string::npos ? "." : sep == 0 ? "/" : pat.substr(0, sep);
    std::string last = sep == std::string::npos ? pat : pat.substr(sep + 1);
    // A pattern ending in a separator has no last part and finds nothing.
    if (last.empty()) return nullptr;
    FolderListing dir(opendir(nativePath(folder).c_str()));
    if (!dir) return nullptr;
    auto s = std::make_unique<Search>();
    while (struct dirent* e = readdir(dir.get())) {
        // Names are converted before matching, so pattern and name are compared in the same CP1251
        // form, which is also what the caller gets.
        std::string found = utf8ToCp1251(e->d_name);
        if (searchMatch(last, found)) s->names.push_back(std::move(found));
    }
    dir.reset();
    if (s->names.empty()) return nullptr;
    // A stable order: "." and ".." first, then without regard to case.
    auto rank = [](const std::string& n) { return n == "." ? 0 : n == ".." ? 1 : 2; };
    // readdir promises no order. Names equal apart from case are decided by their bytes, so
    // "A.txt" always comes before "a.txt".
    std::sort(s->names.begin(), s->names.end(), [&](const std::string& a, const std::string& b) {
        if (rank(a) != rank(b)) return rank(a) < rank(b);
        std::string ua = toUpper(a), ub = toUpper(b);
        return ua != ub ? ua < ub : a < b;
    });
    name = s->names[0];
    // The first name has been given out already, so findNext goes on from index 1. The caller now
    // owns the search and frees it with findClose.
    s->next = 1;
    return s.release();
}

// At the end name is left as it was.
bool findNext(Search* search, std::string& name) {
    if (!search || search->next >= search->names.size()) return false;
    name = search->names[search->next++];
    return true;
}

void findClose(Search* search) { delete search; }

// Write access with no sharing makes open() take the exclusive lock and refuse a read-only file.
FileHandle hold(const std::string& path) {
    OpenMode mode;
    mode.access = Access::ReadWrite;
    mode.share = Share::None;
    mode.disposition = Disposition::OpenExisting;
    return open(path, mode);
}

void release(FileHandle held) { close(held); }

namespace {

// The folder part of a native path ("." for a bare name).
std::string folderOf(const std::string& native) {
    std::size_t slash = native.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : native.substr(0, slash);
}

// A new (hidden) file in the folder of `native`, named after this process; -1
// on failure.
int createBeside(const std::string& native, mode_t permissions, std::string& made) {
    // The process number and the running serial keep names apart between processes and within one.
    // The file must be in the target's own folder, because rename cannot cross file systems.
    static unsigned serial = 0;
    std::size_t slash = native.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string() : native.substr(0, slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        made = folder + ".tivar-" + std::to_string(getpid()) + "-" + std::to_string(++serial) + ".new";
        int d = ::open(made.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, permissions);
        if (d >= 0) {
            fchmod(d, permissions);  // as the old file, whatever the umask
            return d;
        }
        // A name already taken, such as a leftover of an earlier process with the same number,
        // just moves on to the next serial; other errors would not go away with another name.
        if (errno != EEXIST) return -1;
    }
    return -1;
}

// Unlike write(), it reports anything short of the full amount as failure, since a part of the
// data must never take the path's place.
bool writeAll(int d, const void* data, std::size_t bytes) {
    if (!takeWriteAllowance(bytes)) return false;
    std::size_t done = 0;
    while (done < bytes) {
        ssize_t n = ::write(d, static_cast<const char*>(data) + done, bytes - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The rename is a change to the folder, so the folder is flushed too for it to last through a
// power cut. A failure is passed over: the new file is in place by then.
void syncFolder(const std::string& native) {
    int d = ::open(folderOf(native).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d < 0) return;
    fsync(d);
    ::close(d);
}

}  // namespace

Replaced replace(const std::string& path, const void* data, std::size_t bytes, FileHandle* held) {
    std::string native = nativePath(path);
    if (native.empty()) return Replaced::NoPlace;
    struct stat old;
    bool exists = stat(native.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) return Replaced::NoPlace;
    if (exists && readOnly(old)) return Replaced::ReadOnly;
    // Without a hold of its own the writer shares the file with readers for
    // as long as it writes, and so is refused while another holds it.
    int guard = -1;
    if (exists && (!held || *held == kNoFile)) {
        // The guard stays open until after the rename, so nobody can take the file exclusively
        // while it is being replaced.
        guard = openLocked(native, O_RDONLY, LOCK_SH);
        if (guard < 0) return Replaced::Held;
    }
    std::string made;
    // createBeside sets the permissions past the umask, so for a file that did not exist the mask
    // is applied here: 0666 with umask 022 gives 0644.
    int d = createBeside(native, exists ? (old.st_mode & 07777) : 0666 & ~currentUmask(), made);
    if (d < 0) {
        if (guard >= 0) ::close(guard);
        return Replaced::NoPlace;
    }
    // The holder holds the new file before it takes the path's place.
    if (held && *held != kNoFile) flock(d, LOCK_EX | LOCK_NB);
    // The order matters: the data is on the disk before the rename gives it the name, so a crash
    // cannot leave the path naming a half-written file.
    bool ok = writeAll(d, data, bytes) && fsync(d) == 0 && rename(made.c_str(), native.c_str()) == 0;
    if (!ok) {
        // The path still names the old file, and only the new one beside it is cleaned away.
        unlink(made.c_str());
        ::close(d);
        if (guard >= 0) ::close(guard);
        return Replaced::WriteFailed;
    }
    syncFolder(native);
    // The old hold ends only after the new file, already locked, has the path. The caller must go
    // on with the new value of *held, whose position is just after the written data.
    if (held && *held != kNoFile) {
        ::close(fd(*held));
        *held = d;
    } else {
        ::close(d);
    }
    if (guard >= 0) ::close(guard);
    return Replaced::Done;
}

}  // namespace tivar::platform::fs
