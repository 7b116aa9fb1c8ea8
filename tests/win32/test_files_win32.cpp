// Files and folders through the Win32 calls: the CurrentFile's share mode,
// attributes, file search, Cyrillic names and Windows paths.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/cp1251.h"
#include "core/handler_api.h"
#include "core/symbols.h"
#include "core/loader.h"
#include "library/files.h"
#include "library/scramble.h"
#include "platform/files.h"
#include "platform/win32/win32_text.h"

namespace tivar {
namespace {

enum Op {
    kChangeDir = 106, kChangeDisk, kCurrentPath, kCopy, kFileSize, kDelete, kDeleteDir, kCreateDir,
    kOpenFile, kCloseFile, kWrite, kRead, kSetAttr, kGetAttr, kFindFirst, kFindNext, kFileDate,
    kMyFolder, kMyDisk, kCommandLine
};

// Formal parameter counts of operations 106-125.
constexpr int kFormal[] = {1, 1, 0, 2, 1, 1, 1, 1, 2, 1, 2, 1, 2, 1, 1, 0, 1, 0, 0, 0};

// An argument: a text (UTF-8) or a number.
struct A {
    A(const char* t) : text(t) {}
    A(std::string t) : text(std::move(t)) {}
    A(double n) : isNumber(true), number(n) {}
    A(int n) : isNumber(true), number(n) {}
    bool isNumber = false;
    std::string text;
    double number = 0;
};

std::wstring w(const std::string& utf8) { return wideText(cp(utf8)); }

void removeTree(const std::wstring& dir) {
    WIN32_FIND_DATAW d;
    HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &d);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = d.cFileName;
            if (name == L"." || name == L"..") continue;
            std::wstring full = dir + L"\\" + name;
            SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) removeTree(full);
            else DeleteFileW(full.c_str());
        } while (FindNextFileW(h, &d));
        FindClose(h);
    }
    RemoveDirectoryW(dir.c_str());
}

class FilesWin32 : public ::testing::Test {
protected:
    void SetUp() override {
        valueStack.reset();
        installFileHandlers(table_, dispatchers_);
        wchar_t tmp[MAX_PATH + 1];
        ASSERT_NE(GetTempPathW(MAX_PATH + 1, tmp), 0u);
        wchar_t saved[MAX_PATH + 1];
        GetCurrentDirectoryW(MAX_PATH + 1, saved);
        saved_ = saved;
        dir_ = std::wstring(tmp) + L"tivar_files_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
               std::to_wstring(GetTickCount());
        ASSERT_TRUE(CreateDirectoryW(dir_.c_str(), nullptr));
        ASSERT_TRUE(SetCurrentDirectoryW(dir_.c_str()));
        std::u16string d(dir_.begin(), dir_.end());
        dirText_ = cp1251ToUtf8(utf16ToCp1251(d));
    }
    void TearDown() override {
        closeCurrentFile();
        endFileSearch();
        programPath.clear();
        SetCurrentDirectoryW(saved_.c_str());
        removeTree(dir_);
    }

    // Calls op as the executor does; the result is left in the registers.
    int call(int op, std::initializer_list<A> args = {}) {
        for (const A& a : args) {
            valueStack.ensureRoom();
            if (a.isNumber) valueStack[++valueStack.top].setNumber(a.number, kNumber);
            else valueStack[++valueStack.top].setText(cp(a.text));
        }
        currentArgCount = kFormal[op - 106];
        EXPECT_EQ(static_cast<int>(args.size()), currentArgCount) << "op " << op;
        int code = table_[op]();
        valueStack.top -= currentArgCount;
        return code;
    }
    std::string text(int op, std::initializer_list<A> args = {}) {
        EXPECT_EQ(call(op, args), 3) << "op " << op;
        return cp1251ToUtf8(textResult);
    }
    double number(int op, std::initializer_list<A> args = {}) {
        int code = call(op, args);
        EXPECT_TRUE(code == 1 || code == 2) << "op " << op << " code " << code;
        return numericResult;
    }
    static void put(const std::string& name, const std::string& bytes) {
        HANDLE h = CreateFileW(w(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        DWORD n;
        WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
        CloseHandle(h);
    }
    static std::string get(const std::string& name) {
        HANDLE h = CreateFileW(w(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) return "<none>";
        std::string s(1 << 16, '\0');
        DWORD n = 0;
        ReadFile(h, s.data(), static_cast<DWORD>(s.size()), &n, nullptr);
        CloseHandle(h);
        s.resize(n);
        return s;
    }
    static bool exists(const std::string& name) {
        return GetFileAttributesW(w(name).c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    // Every name of a search, in the order found.
    std::vector<std::string> findAll(const std::string& pattern) {
        std::vector<std::string> names;
        for (std::string n = text(kFindFirst, {pattern}); !n.empty(); n = text(kFindNext)) {
            names.push_back(n);
            if (names.size() > 100) break;
        }
        return names;
    }

    OperationHandler table_[kBuiltinCount] = {};
    ModuleDispatcher dispatchers_[kModuleTypeCount] = {};
    std::wstring dir_, saved_;
    std::string dirText_;  // UTF-8
};

TEST_F(FilesWin32, CurrentFileIsHeldWithoutSharing) {
    put("a.txt", "abcdef");
    number(kOpenFile, {"a.txt", 0});
    ASSERT_NE(currentFile(), platform::kNoFile);

    HANDLE other = CreateFileW(L"a.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(other, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(number(kFileSize, {"a.txt"}), -1);
    number(kCopy, {"a.txt", "b.txt"});
    EXPECT_FALSE(exists("b.txt"));
    number(kDelete, {"a.txt"});
    EXPECT_TRUE(exists("a.txt"));

    // The write goes to position 0 and closes the file.
    number(kWrite, {0, "xy"});
    EXPECT_EQ(currentFile(), platform::kNoFile);
    EXPECT_EQ(get("a.txt"), "xycdef");
    EXPECT_EQ(number(kFileSize, {"a.txt"}), 6);

    // A file someone else holds cannot become the CurrentFile.
    HANDLE held = CreateFileW(L"a.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    number(kOpenFile, {"a.txt", 0});
    EXPECT_EQ(currentFile(), platform::kNoFile);
    number(kWrite, {0, "zz"});
    EXPECT_EQ(number(kFileSize, {"a.txt"}), -1);  // it opens without sharing too
    CloseHandle(held);
    EXPECT_EQ(get("a.txt"), "xycdef");
}

TEST_F(FilesWin32, ReadBackPlainAndScrambled) {
    number(kOpenFile, {"Отчёт.txt", 0});
    number(kWrite, {0, "Привет, мир"});
    EXPECT_NE(GetFileAttributesW(L"\u041e\u0442\u0447\u0451\u0442.txt"), INVALID_FILE_ATTRIBUTES);
    number(kOpenFile, {"Отчёт.txt", 0});
    EXPECT_EQ(text(kRead, {0}), "Привет, мир");

    put("s.txt", scrambleText(cp("Действие Начало(). КонецДействия.")));
    number(kOpenFile, {"s.txt", 0});
    EXPECT_EQ(text(kRead, {0}), "Действие Начало(). КонецДействия.");

    // A folder is not a file: nothing to read.
    number(kCreateDir, {"d"});
    number(kOpenFile, {"d", 0});
    EXPECT_EQ(currentFile(), platform::kNoFile);
    EXPECT_EQ(text(kRead, {0}), "");
    EXPECT_EQ(number(kFileSize, {"d"}), -1);
}

TEST_F(FilesWin32, Attributes) {
    EXPECT_EQ(number(kGetAttr, {"missing"}), 4294967295.0);
    put("a.txt", "abc");
    number(kSetAttr, {"a.txt", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN});
    DWORD a = GetFileAttributesW(L"a.txt");
    EXPECT_EQ(a & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN),
              static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(number(kGetAttr, {"a.txt"}), static_cast<double>(a));

    // Read-only: not opened for writing, not deleted, not overwritten. (Wine
    // run by the superuser lets every writer in; the operations must then
    // do what the system does.)
    HANDLE probe = CreateFileW(L"a.txt", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    bool honoured = probe == INVALID_HANDLE_VALUE;
    if (!honoured) CloseHandle(probe);
    number(kOpenFile, {"a.txt", 0});
    EXPECT_EQ(currentFile() == platform::kNoFile, honoured);
    closeCurrentFile();
    number(kDelete, {"a.txt"});
    EXPECT_TRUE(exists("a.txt"));
    put("b.txt", "new");
    if (honoured) {
        number(kCopy, {"b.txt", "a.txt"});
        EXPECT_EQ(get("a.txt"), "abc");
    }

    number(kSetAttr, {"a.txt", FILE_ATTRIBUTE_NORMAL});
    EXPECT_EQ(GetFileAttributesW(L"a.txt") & FILE_ATTRIBUTE_READONLY, 0u);
    number(kCopy, {"b.txt", "a.txt"});
    EXPECT_EQ(get("a.txt"), "new");
    number(kDelete, {"a.txt"});
    EXPECT_FALSE(exists("a.txt"));

    number(kCreateDir, {"d"});
    EXPECT_NE(static_cast<DWORD>(number(kGetAttr, {"d"})) & FILE_ATTRIBUTE_DIRECTORY, 0u);
}

TEST_F(FilesWin32, FindFirstAndNext) {
    number(kCreateDir, {"data"});
    put("data\\b.txt", "");
    put("data\\Ёлка.txt", "");
    put("data\\c.doc", "");

    const std::string prefix = dirText_ + "\\data\\";
    std::vector<std::string> names = findAll(prefix + "*.txt");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{prefix + "b.txt", prefix + "Ёлка.txt"}));
    EXPECT_EQ(text(kFindNext), "");

    names = findAll("data\\*");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"data\\.", "data\\..", "data\\b.txt", "data\\c.doc",
                                               "data\\Ёлка.txt"}));

    number(kChangeDir, {"data"});
    EXPECT_EQ(text(kFindFirst, {"*.doc"}), "c.doc");
    EXPECT_EQ(text(kFindNext), "");
    EXPECT_EQ(text(kFindFirst, {"*.none"}), "");
    EXPECT_EQ(text(kFindNext), "");
}

TEST_F(FilesWin32, WindowsPaths) {
    std::string here = text(kCurrentPath);
    EXPECT_EQ(here, dirText_);
    EXPECT_EQ(here.find('/'), std::string::npos);

    number(kCreateDir, {"Папка"});
    EXPECT_EQ(call(kChangeDir, {"Папка"}), 1);
    EXPECT_EQ(text(kCurrentPath), here + "\\Папка");
    number(kChangeDisk, {"C:\\"});
    EXPECT_EQ(text(kCurrentPath), "C:\\");
    number(kChangeDir, {here});
    EXPECT_EQ(text(kCurrentPath), here);

    programPath = cp("C:\\Мои программы\\a.v");
    EXPECT_EQ(text(kMyFolder), "C:\\Мои программы\\");
    EXPECT_EQ(text(kMyDisk), "C:\\");
    programPath = "a.v";
    EXPECT_EQ(text(kMyFolder), "");
    EXPECT_EQ(text(kMyDisk), here.substr(0, 3));

    // Over-long names fail quietly.
    const std::string longName(300, 'n');
    const std::string longPath = std::string(2000, 'p') + "\\x.txt";
    for (const std::string& p : {longName, longPath}) {
        EXPECT_EQ(number(kFileSize, {p}), -1);
        EXPECT_EQ(number(kGetAttr, {p}), 4294967295.0);
        number(kOpenFile, {p, 0});
        EXPECT_EQ(currentFile(), platform::kNoFile);
        EXPECT_EQ(text(kFindFirst, {p + "\\*"}), "");
        number(kCreateDir, {p});
        number(kChangeDir, {p});
    }
    EXPECT_EQ(text(kCurrentPath), here);
}

TEST_F(FilesWin32, FileDate) {
    EXPECT_EQ(text(kFileDate, {0}), "");
    number(kOpenFile, {"a.txt", 0});
    SYSTEMTIME now;
    GetLocalTime(&now);
    char today[16];
    wsprintfA(today, "%02d.%02d.%04d", now.wDay, now.wMonth, now.wYear);
    EXPECT_EQ(text(kFileDate, {0}), today);
    EXPECT_NE(currentFile(), platform::kNoFile);
}

}  // namespace
}  // namespace tivar
