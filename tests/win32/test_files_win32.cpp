// Files and folders through the Win32 calls: the CurrentFile's share mode,
// attributes, file search, Cyrillic names and Windows paths.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "codepage/cp1251.h"
#include "core/handler_api.h"
#include "core/symbols.h"
#include "core/loader.h"
#include "library/files.h"
#include "library/scramble.h"
#include "platform/files.h"
#include "platform/win32/win32_text.h"

namespace tivar {
namespace {

// An argument: a text (UTF-8) or a number.
struct A {
    // Each constructor converts implicitly, so a braced list such as {"a.txt", 0} can mix texts
    // and numbers; the text forms leave isNumber at its default of false.
    A(const char* t) : text(t) {}
    A(std::string t) : text(std::move(t)) {}
    A(double n) : isNumber(true), number(n) {}
    // A bare 0 needs this exact match: with only the double and pointer forms, it would convert
    // equally well to a number and to a null pointer, and the call would be ambiguous.
    A(int n) : isNumber(true), number(n) {}
    bool isNumber = false;
    std::string text;
    double number = 0;
};

std::wstring w(const std::string& utf8) { return wideText(cp(utf8)); }

// Empties the folder depth first, because RemoveDirectoryW takes only an empty one.
void removeTree(const std::wstring& dir) {
    WIN32_FIND_DATAW d;
    HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &d);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = d.cFileName;
            // Every listing holds these two entries; following them would recurse without end or
            // climb out into the parent.
            if (name == L"." || name == L"..") continue;
            std::wstring full = dir + L"\\" + name;
            // DeleteFileW refuses a read-only file, and the attribute test leaves such files
            // behind when it stops early.
            SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                removeTree(full);
            else
                DeleteFileW(full.c_str());
        } while (FindNextFileW(h, &d));
        // The search handle goes first, since an open one can keep the folder from being removed.
        FindClose(h);
    }
    RemoveDirectoryW(dir.c_str());
}

// Gives each test a folder of its own as the current directory, so tests use short relative names,
// and a handler table through which operations are called directly, without running a program.
class FilesWin32 : public ::testing::Test {
protected:
    void SetUp() override {
        // The value stack is shared by the whole process, so a test must not start with what
        // another left on it.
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
        // wchar_t is 16 bits wide on Windows, so the path copies over unit by unit. It then passes
        // through code page 1251, as the results of text() do, which makes the two comparable.
        std::u16string d(dir_.begin(), dir_.end());
        dirText_ = cp1251ToUtf8(utf16ToCp1251(d));
    }
    void TearDown() override {
        // Order matters: the open file and the search are let go and the current directory is
        // moved away first, because Windows will not remove a folder that is still in use.
        closeCurrentFile();
        endFileSearch();
        programPath.clear();
        SetCurrentDirectoryW(saved_.c_str());
        removeTree(dir_);
    }

    // Calls op as the executor does; the result is left in the registers.
    int call(int op, std::initializer_list<A> args = {}) {
        // Arguments go on from left to right, so the last one ends on top; top is the index of the
        // last filled slot, hence the increment before the store.
        for (const A& a : args) {
            valueStack.ensureRoom();
            if (a.isNumber)
                valueStack[++valueStack.top].setNumber(a.number, kNumber);
            else
                valueStack[++valueStack.top].setText(cp(a.text));
        }
        // The count comes from the operation's own table row, not from the list, so a test that
        // passes too few or too many arguments is reported.
        currentArgCount = operationRow(op)->formal;
        EXPECT_EQ(static_cast<int>(args.size()), currentArgCount) << "op " << op;
        int code = table_[op]();
        // The caller drops the arguments, not the handler: FileCopy pushes two, and top falls by 2
        // here. The result is unaffected, as it is not on the stack.
        valueStack.top -= currentArgCount;
        return code;
    }
    std::string text(int op, std::initializer_list<A> args = {}) {
        EXPECT_EQ(call(op, args), rc::kText) << "op " << op;
        // The conversion makes a copy, so a later operation that overwrites textResult cannot
        // change what the test holds.
        return cp1251ToUtf8(textResult);
    }
    double number(int op, std::initializer_list<A> args = {}) {
        int code = call(op, args);
        // Checks the result code even where a test ignores the value, as most calls made only for
        // their effect do.
        EXPECT_TRUE(code == rc::kInstanceNumber || code == rc::kNumber) << "op " << op << " code " << code;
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
        // Tells a file that is missing or held by someone else from one that is merely empty.
        if (h == INVALID_HANDLE_VALUE) return "<none>";
        std::string s(1 << 16, '\0');
        DWORD n = 0;
        ReadFile(h, s.data(), static_cast<DWORD>(s.size()), &n, nullptr);
        CloseHandle(h);
        // Cuts the 65536-byte buffer to what was read; a longer file would come back shortened.
        s.resize(n);
        return s;
    }
    static bool exists(const std::string& name) {
        // Asks for attributes instead of opening the file, so it also answers for a file held
        // without sharing.
        return GetFileAttributesW(w(name).c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    // Every name of a search, in the order found.
    std::vector<std::string> findAll(const std::string& pattern) {
        std::vector<std::string> names;
        for (std::string n = text(Op::FirstFile, {pattern}); !n.empty(); n = text(Op::NextFile)) {
            names.push_back(n);
            // Stops after 101 names, so a search that never reports its end fails the test instead
            // of hanging it.
            if (names.size() > 100) break;
        }
        return names;
    }

    // Indexed by operation number; slots that installFileHandlers does not fill stay empty, so
    // call() may be given only operations it installs.
    OperationHandler table_[kBuiltinCount] = {};
    ModuleDispatcher dispatchers_[kModuleTypeCount] = {};
    std::wstring dir_, saved_;
    std::string dirText_;  // UTF-8
};

TEST_F(FilesWin32, CurrentFileIsHeldWithoutSharing) {
    put("a.txt", "abcdef");
    number(Op::OpenFile, {"a.txt", 0});
    ASSERT_NE(currentFile(), platform::kNoFile);

    // This open offers every kind of sharing, so a refusal can come only from the mode in which
    // the CurrentFile is held.
    HANDLE other = CreateFileW(L"a.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(other, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(number(Op::FileSize, {"a.txt"}), -1);
    number(Op::FileCopy, {"a.txt", "b.txt"});
    EXPECT_FALSE(exists("b.txt"));
    number(Op::FileDelete, {"a.txt"});
    EXPECT_TRUE(exists("a.txt"));

    // The write goes to position 0 and closes the file.
    number(Op::WriteFile, {0, "xy"});
    EXPECT_EQ(currentFile(), platform::kNoFile);
    // Two bytes replace "ab" and the rest stays: the write does not shorten the file, and its size
    // remains 6.
    EXPECT_EQ(get("a.txt"), "xycdef");
    EXPECT_EQ(number(Op::FileSize, {"a.txt"}), 6);

    // A file someone else holds cannot become the CurrentFile.
    HANDLE held = CreateFileW(L"a.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    number(Op::OpenFile, {"a.txt", 0});
    EXPECT_EQ(currentFile(), platform::kNoFile);
    number(Op::WriteFile, {0, "zz"});
    EXPECT_EQ(number(Op::FileSize, {"a.txt"}), -1);  // it opens without sharing too
    CloseHandle(held);
    EXPECT_EQ(get("a.txt"), "xycdef");
}

TEST_F(FilesWin32, ReadBackPlainAndScrambled) {
    number(Op::OpenFile, {"Отчёт.txt", 0});
    number(Op::WriteFile, {0, "Привет, мир"});
    // The name is spelled in UTF-16 escapes, which checks the name on disk without relying on the
    // conversion helpers. OpenFile has created the file, as nothing put it there before.
    EXPECT_NE(GetFileAttributesW(L"\u041e\u0442\u0447\u0451\u0442.txt"), INVALID_FILE_ATTRIBUTES);
    number(Op::OpenFile, {"Отчёт.txt", 0});
    EXPECT_EQ(text(Op::ReadFile, {0}), "Привет, мир");

    // The file holds scrambled bytes, yet the same ReadFile call must return plain text.
    put("s.txt", scrambleText(cp("Действие Начало(). КонецДействия.")));
    number(Op::OpenFile, {"s.txt", 0});
    EXPECT_EQ(text(Op::ReadFile, {0}), "Действие Начало(). КонецДействия.");

    // A folder is not a file: nothing to read.
    number(Op::CreateDir, {"d"});
    number(Op::OpenFile, {"d", 0});
    EXPECT_EQ(currentFile(), platform::kNoFile);
    EXPECT_EQ(text(Op::ReadFile, {0}), "");
    EXPECT_EQ(number(Op::FileSize, {"d"}), -1);
}

TEST_F(FilesWin32, Attributes) {
    // This is INVALID_FILE_ATTRIBUTES, 0xFFFFFFFF, taken as an unsigned number and therefore not
    // -1.
    EXPECT_EQ(number(Op::GetAttr, {"missing"}), 4294967295.0);
    put("a.txt", "abc");
    number(Op::SetAttr, {"a.txt", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN});
    DWORD a = GetFileAttributesW(L"a.txt");
    EXPECT_EQ(a & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN),
              static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(number(Op::GetAttr, {"a.txt"}), static_cast<double>(a));

    // Read-only: not opened for writing, not deleted, not overwritten. (Wine
    // run by the superuser lets every writer in; the operations must then
    // do what the system does.)
    HANDLE probe =
        CreateFileW(L"a.txt", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    bool honoured = probe == INVALID_HANDLE_VALUE;
    // The probe must be closed before OpenFile, which needs the file to itself.
    if (!honoured) CloseHandle(probe);
    number(Op::OpenFile, {"a.txt", 0});
    EXPECT_EQ(currentFile() == platform::kNoFile, honoured);
    closeCurrentFile();
    number(Op::FileDelete, {"a.txt"});
    EXPECT_TRUE(exists("a.txt"));
    put("b.txt", "new");
    if (honoured) {
        number(Op::FileCopy, {"b.txt", "a.txt"});
        EXPECT_EQ(get("a.txt"), "abc");
    }

    // Clears the read-only mark, after which the same copy and delete must succeed; this ties the
    // earlier refusals to the attribute.
    number(Op::SetAttr, {"a.txt", FILE_ATTRIBUTE_NORMAL});
    EXPECT_EQ(GetFileAttributesW(L"a.txt") & FILE_ATTRIBUTE_READONLY, 0u);
    number(Op::FileCopy, {"b.txt", "a.txt"});
    EXPECT_EQ(get("a.txt"), "new");
    number(Op::FileDelete, {"a.txt"});
    EXPECT_FALSE(exists("a.txt"));

    number(Op::CreateDir, {"d"});
    EXPECT_NE(static_cast<DWORD>(number(Op::GetAttr, {"d"})) & FILE_ATTRIBUTE_DIRECTORY, 0u);
}

TEST_F(FilesWin32, FindFirstAndNext) {
    number(Op::CreateDir, {"data"});
    put("data\\b.txt", "");
    put("data\\Ёлка.txt", "");
    put("data\\c.doc", "");

    const std::string prefix = dirText_ + "\\data\\";
    std::vector<std::string> names = findAll(prefix + "*.txt");
    // The system promises no order of names, so they are sorted. Comparison is by UTF-8 bytes,
    // which puts Cyrillic names after Latin ones.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{prefix + "b.txt", prefix + "Ёлка.txt"}));
    EXPECT_EQ(text(Op::NextFile), "");

    names = findAll("data\\*");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"data\\.", "data\\..", "data\\b.txt", "data\\c.doc", "data\\Ёлка.txt"}));

    number(Op::ChangeDir, {"data"});
    // Names come back with the folder part of the pattern, so a bare pattern gives a bare name.
    EXPECT_EQ(text(Op::FirstFile, {"*.doc"}), "c.doc");
    EXPECT_EQ(text(Op::NextFile), "");
    EXPECT_EQ(text(Op::FirstFile, {"*.none"}), "");
    EXPECT_EQ(text(Op::NextFile), "");
}

TEST_F(FilesWin32, WindowsPaths) {
    std::string here = text(Op::CurrentPath);
    EXPECT_EQ(here, dirText_);
    EXPECT_EQ(here.find('/'), std::string::npos);

    number(Op::CreateDir, {"Папка"});
    // Uses call() to pin the exact result code, where number() would accept either of two.
    EXPECT_EQ(call(Op::ChangeDir, {"Папка"}), rc::kInstanceNumber);
    EXPECT_EQ(text(Op::CurrentPath), here + "\\Папка");
    number(Op::ChangeDisk, {"C:\\"});
    EXPECT_EQ(text(Op::CurrentPath), "C:\\");
    // The absolute path leads back from the disk's root; the MyDisk check below depends on being
    // here.
    number(Op::ChangeDir, {here});
    EXPECT_EQ(text(Op::CurrentPath), here);

    programPath = cp("C:\\Мои программы\\a.v");
    EXPECT_EQ(text(Op::MyFolder), "C:\\Мои программы\\");
    EXPECT_EQ(text(Op::MyDisk), "C:\\");
    // Without a folder in programPath, MyFolder is empty and MyDisk falls back to the current
    // directory's disk, the first three characters of its path.
    programPath = "a.v";
    EXPECT_EQ(text(Op::MyFolder), "");
    EXPECT_EQ(text(Op::MyDisk), here.substr(0, 3));

    // Over-long names fail quietly.
    const std::string longName(300, 'n');
    // Two limits are crossed: 300 characters are too many for one name, and 2000 and more for a
    // whole path under MAX_PATH.
    const std::string longPath = std::string(2000, 'p') + "\\x.txt";
    for (const std::string& p : {longName, longPath}) {
        EXPECT_EQ(number(Op::FileSize, {p}), -1);
        EXPECT_EQ(number(Op::GetAttr, {p}), 4294967295.0);
        number(Op::OpenFile, {p, 0});
        EXPECT_EQ(currentFile(), platform::kNoFile);
        EXPECT_EQ(text(Op::FirstFile, {p + "\\*"}), "");
        number(Op::CreateDir, {p});
        number(Op::ChangeDir, {p});
    }
    // None of the failed ChangeDir calls has moved the current directory.
    EXPECT_EQ(text(Op::CurrentPath), here);
}

TEST_F(FilesWin32, FileDate) {
    EXPECT_EQ(text(Op::FileDate, {0}), "");
    // OpenFile creates the missing file, so its date must be today's.
    number(Op::OpenFile, {"a.txt", 0});
    SYSTEMTIME now;
    GetLocalTime(&now);
    char today[16];
    wsprintfA(today, "%02d.%02d.%04d", now.wDay, now.wMonth, now.wYear);
    EXPECT_EQ(text(Op::FileDate, {0}), today);
    // Asking for the date leaves the CurrentFile open, unlike WriteFile.
    EXPECT_NE(currentFile(), platform::kNoFile);
}

}  // namespace
}  // namespace tivar
