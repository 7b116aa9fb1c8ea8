// The file seam on Win32 (see platform/files.h): the wide calls, with every
// path converted from CP1251 to UTF-16 and every name back.
#include <windows.h>

#include <vector>

#include "core/cp1251.h"
#include "platform/files.h"

namespace tivar::platform::fs {
namespace {

std::wstring wide(const std::string& path) {
    std::u16string w = cp1251ToUtf16(std::string_view(path.c_str()));  // up to a zero byte
    return std::wstring(w.begin(), w.end());
}

std::string narrow(const wchar_t* s) {
    return utf16ToCp1251(std::u16string_view(reinterpret_cast<const char16_t*>(s)));
}

HANDLE handle(FileHandle f) { return reinterpret_cast<HANDLE>(f); }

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

struct Search {
    HANDLE h = INVALID_HANDLE_VALUE;
};

FileHandle open(const std::string& path, const OpenMode& mode) {
    std::wstring w = wide(path);
    if (w.empty()) return kNoFile;
    DWORD access = mode.access == Access::ReadWrite ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
    DWORD share = mode.share == Share::None ? 0
                  : mode.share == Share::Read ? FILE_SHARE_READ
                                              : FILE_SHARE_READ | FILE_SHARE_WRITE;
    DWORD disposition = OPEN_EXISTING;
    switch (mode.disposition) {
        case Disposition::OpenExisting: disposition = OPEN_EXISTING; break;
        case Disposition::OpenAlways: disposition = OPEN_ALWAYS; break;
        case Disposition::CreateNew: disposition = CREATE_NEW; break;
        case Disposition::CreateAlways: disposition = CREATE_ALWAYS; break;
    }
    DWORD flags = FILE_ATTRIBUTE_NORMAL | (mode.writeThrough ? FILE_FLAG_WRITE_THROUGH : 0);
    HANDLE h = CreateFileW(w.c_str(), access, share, nullptr, disposition, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE) return kNoFile;
    return reinterpret_cast<FileHandle>(h);
}

void close(FileHandle f) {
    if (f != kNoFile) CloseHandle(handle(f));
}

long long read(FileHandle f, void* buffer, std::size_t bytes) {
    if (f == kNoFile) return -1;
    std::size_t done = 0;
    while (done < bytes) {
        DWORD want = static_cast<DWORD>(bytes - done > 0x10000000 ? 0x10000000 : bytes - done), got = 0;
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
        if (!WriteFile(handle(f), static_cast<const char*>(data) + done, want, &put, nullptr) || put == 0)
            return done ? static_cast<long long>(done) : -1;
        done += put;
    }
    return static_cast<long long>(done);
}

bool seek(FileHandle f, long long position) {
    if (f == kNoFile || position < 0) return false;
    LARGE_INTEGER to;
    to.QuadPart = position;
    return SetFilePointerEx(handle(f), to, nullptr, FILE_BEGIN) != 0;
}

bool setEnd(FileHandle f) { return f != kNoFile && SetEndOfFile(handle(f)) != 0; }

bool flush(FileHandle f) { return f != kNoFile && FlushFileBuffers(handle(f)) != 0; }

long long size(FileHandle f) {
    LARGE_INTEGER n;
    if (f == kNoFile || !GetFileSizeEx(handle(f), &n)) return -1;
    return n.QuadPart;
}

bool times(FileHandle f, FileTimes& out) {
    FILETIME c, a, w;
    if (f == kNoFile || !GetFileTime(handle(f), &c, &a, &w)) return false;
    out.creation = localTime(c);
    out.access = localTime(a);
    out.write = localTime(w);
    return true;
}

std::uint32_t attributes(const std::string& path) {
    std::wstring w = wide(path);
    if (w.empty()) return kInvalidAttributes;
    return GetFileAttributesW(w.c_str());
}

bool setAttributes(const std::string& path, std::uint32_t attributes) {
    std::wstring w = wide(path);
    return !w.empty() && SetFileAttributesW(w.c_str(), attributes) != 0;
}

bool copy(const std::string& source, const std::string& target, bool overwrite) {
    std::wstring from = wide(source), to = wide(target);
    return !from.empty() && !to.empty() && CopyFileW(from.c_str(), to.c_str(), overwrite ? FALSE : TRUE) != 0;
}

bool remove(const std::string& path) {
    std::wstring w = wide(path);
    return !w.empty() && DeleteFileW(w.c_str()) != 0;
}

bool makeDirectory(const std::string& path) {
    std::wstring w = wide(path);
    return !w.empty() && CreateDirectoryW(w.c_str(), nullptr) != 0;
}

bool removeDirectory(const std::string& path) {
    std::wstring w = wide(path);
    return !w.empty() && RemoveDirectoryW(w.c_str()) != 0;
}

bool changeDirectory(const std::string& path) {
    std::wstring w = wide(path);
    return !w.empty() && SetCurrentDirectoryW(w.c_str()) != 0;
}

std::string currentFolder() {
    std::vector<wchar_t> buf(MAX_PATH + 1);
    for (int tries = 0; tries < 4; ++tries) {
        DWORD n = GetCurrentDirectoryW(static_cast<DWORD>(buf.size()), buf.data());
        if (n == 0) return {};
        if (n < buf.size()) return narrow(buf.data());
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
        if (n < buf.size()) return narrow(buf.data());
        if (buf.size() > 32768) return {};
        buf.resize(buf.size() * 2);
    }
}

Search* findFirst(const std::string& pattern, std::string& name) {
    std::wstring w = wide(pattern);
    if (w.empty()) return nullptr;
    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileW(w.c_str(), &data);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    name = narrow(data.cFileName);
    auto* s = new Search;
    s->h = h;
    return s;
}

bool findNext(Search* search, std::string& name) {
    if (!search || search->h == INVALID_HANDLE_VALUE) return false;
    WIN32_FIND_DATAW data;
    if (!FindNextFileW(search->h, &data)) return false;
    name = narrow(data.cFileName);
    return true;
}

void findClose(Search* search) {
    if (!search) return;
    if (search->h != INVALID_HANDLE_VALUE) FindClose(search->h);
    delete search;
}

}  // namespace tivar::platform::fs
