// Table files through the Win32 calls: a file held by a table is refused
// to another table and to another process (this test program started again)
// until the table lets it go; saves through the hold and saves that cannot
// be written; Cyrillic file names.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/install_library.h"
#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/loader.h"
#include "platform/win32/win32_text.h"
#include "table/data_table.h"
#include "table/table_file.h"

using namespace tivar;

namespace {

// Tells the child process which outcome to check, "free" or "refused". It is plain ASCII, so
// std::getenv can read it; the path, which may be Cyrillic, goes through the wide calls.
const char* kChildExpects = "TIVAR_TABLE_CHILD_EXPECTS";

// Takes code page 1251, so Cyrillic literals pass through cp() first.
std::wstring w(const std::string& cp1251) { return wideText(cp1251); }

std::string readAll(const std::string& path) {
    // The sharing flags put up with other readers and writers, so an existing file is refused here
    // when its holder does not share it. A missing file gives the same "<held>".
    HANDLE h = CreateFileW(w(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) return "<held>";
    // At most 65536 bytes are read, far more than the files of these tests; the text is then cut
    // to what arrived.
    std::string s(65536, '\0');
    DWORD got = 0;
    ReadFile(h, &s[0], static_cast<DWORD>(s.size()), &got, nullptr);
    CloseHandle(h);
    s.resize(got);
    return s;
}

// Returns nothing because ASSERT_NE may only leave a void function. An existing file is emptied
// first.
void writeAll(const std::string& path, const std::string& bytes) {
    HANDLE h = CreateFileW(w(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD put = 0;
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
    CloseHandle(h);
}

class TableWin32 : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override {
        installLibrary();
        reserveArena();
        errorChecking = 0;  // failures are seen by the report count
        resetTableRecords();
        wchar_t tmp[MAX_PATH];
        GetTempPathW(MAX_PATH, tmp);
        std::u16string t(reinterpret_cast<const char16_t*>(tmp));
        // Kept in code page 1251 and ending with a backslash, so the tests simply append a file
        // name.
        dir = utf16ToCp1251(t) + cp("таблицы_") + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryW(w(dir).c_str(), nullptr);
    }
    void TearDown() override {
        resetTableRecords();
        WIN32_FIND_DATAW d;
        HANDLE h = FindFirstFileW((w(dir) + L"*").c_str(), &d);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                std::wstring full = w(dir) + d.cFileName;
                // DeleteFileW refuses read-only files, and one test leaves such a file behind. The
                // "." and ".." entries also come by here; deleting them just fails.
                SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(full.c_str());
            } while (FindNextFileW(h, &d));
            FindClose(h);
        }
        RemoveDirectoryW(w(dir).c_str());
        errorChecking = 1;
    }
    // Runs this program again for the child test; its exit code.
    DWORD runChild(const std::string& path, const char* expects) {
        // The child gets a copy of this environment when it starts, so both variables must be set
        // before CreateProcessW.
        SetEnvironmentVariableW(L"TIVAR_TABLE_CHILD_PATH", w(path).c_str());
        SetEnvironmentVariableA(kChildExpects, expects);
        wchar_t exe[MAX_PATH];
        GetModuleFileNameW(nullptr, exe, MAX_PATH);
        // The filter lets the new process run only the child test and not start children of its
        // own.
        std::wstring command = L"\"" + std::wstring(exe) + L"\" --gtest_filter=TableLockChild.*";
        STARTUPINFOW si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        if (!CreateProcessW(exe, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return 1000;
        // The child exits with 0 when its checks hold. 1000 means it did not start, and 1001
        // remains when it had to be ended after a minute.
        DWORD code = 1001;
        if (WaitForSingleObject(pi.hProcess, 60000) == WAIT_OBJECT_0)
            GetExitCodeProcess(pi.hProcess, &code);
        else
            TerminateProcess(pi.hProcess, 1002);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        // Without the path the child test skips itself when its turn comes in this process.
        SetEnvironmentVariableW(L"TIVAR_TABLE_CHILD_PATH", nullptr);
        return code;
    }
};

TEST_F(TableWin32, AHeldFileIsRefusedToAnotherTable) {
    std::string path = dir + cp("данные.txt");
    writeAll(path, cp("Имя\r\nИванов\r\n"));
    DataTable& a = *makeTableRecord(0, 1);
    DataTable& b = *makeTableRecord(0, 2);
    ASSERT_EQ(tableLock(a, path), 1);
    // The first line of the file names the columns, so only the second one counts as a row.
    EXPECT_EQ(a.rows, 1);
    unsigned before = reportCount;
    EXPECT_EQ(tableLock(b, path), -1);
    EXPECT_EQ(tableOpen(b, path), -1);
    // One report for each refusal, the lock and the plain open.
    EXPECT_EQ(reportCount, before + 2);
    EXPECT_FALSE(b.hasText());
    EXPECT_EQ(readAll(path), "<held>");
    // The holder saves through its hold, and writes back when it lets go.
    tableSetField(a, 1, 1, cp("Петров"));
    EXPECT_EQ(tableSave(a, "", false), 3);
    tableNewRow(a);
    tableSetField(a, 2, 1, cp("Сидоров"));
    // The row added after the save is not in the file yet; letting go writes it, as the contents
    // read next show.
    EXPECT_EQ(tableUnlock(a), 3);
    EXPECT_EQ(readAll(path), cp("Имя\r\nПетров\r\nСидоров\r\n"));
    EXPECT_EQ(tableOpen(b, path), 1);
    EXPECT_EQ(b.rows, 2);
}

TEST_F(TableWin32, AHeldFileIsRefusedToAnotherProcess) {
    std::string path = dir + cp("общий.txt");
    writeAll(path, "a\r\n1\r\n");
    // Also shows that a lock taken by the child ends with its process, since this table can lock
    // the file right after.
    EXPECT_EQ(runChild(path, "free"), 0u);
    DataTable& t = *makeTableRecord(0, 1);
    ASSERT_EQ(tableLock(t, path), 1);
    EXPECT_EQ(runChild(path, "refused"), 0u);
    EXPECT_EQ(tableUnlock(t), 3);
    EXPECT_EQ(runChild(path, "free"), 0u);
    // A table that only read the file holds nothing.
    ASSERT_EQ(tableOpen(t, path), 1);
    EXPECT_EQ(runChild(path, "free"), 0u);
}

// The other process of the test above (skipped when run on its own).
TEST(TableLockChild, OpensOrIsRefused) {
    wchar_t buf[MAX_PATH];
    const char* expects = std::getenv(kChildExpects);
    // Both variables must be there, so a normal run of all the tests skips this one.
    if (!GetEnvironmentVariableW(L"TIVAR_TABLE_CHILD_PATH", buf, MAX_PATH) || !expects) GTEST_SKIP();
    installLibrary();
    reserveArena();
    errorChecking = 0;
    std::string path = utf16ToCp1251(std::u16string(reinterpret_cast<const char16_t*>(buf)));
    DataTable& t = *makeTableRecord(0, 1);
    bool free = std::string(expects) == "free";
    // Opening and locking must agree: 1 for both when the file is free, -1 for both when another
    // process holds it.
    EXPECT_EQ(tableOpen(t, path), free ? 1 : -1);
    EXPECT_EQ(tableLock(t, path), free ? 1 : -1);
    resetTableRecords();
}

TEST_F(TableWin32, SavesThatCannotBeWrittenAreReported) {
    DataTable& t = *makeTableRecord(0, 1);
    tableNewColumn(t, "a");
    unsigned before = reportCount;
    // The folder "none" does not exist, so the file cannot be created: the result is 2, with one
    // report.
    EXPECT_EQ(tableSave(t, dir + "none\\t.txt", true), 2);
    EXPECT_EQ(reportCount, before + 1);

    std::string path = dir + "ro.txt";
    writeAll(path, "x\r\n1\r\n");
    ASSERT_TRUE(SetFileAttributesW(w(path).c_str(), FILE_ATTRIBUTE_READONLY));
    // Tries a real write open instead of trusting the attribute, since some systems ignore it.
    HANDLE probe = CreateFileW(w(path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        CloseHandle(probe);
        GTEST_SKIP() << "this system lets a read-only file be written (Wine run by the superuser)";
    }
    DataTable& r = *makeTableRecord(0, 2);
    ASSERT_EQ(tableOpen(r, path), 1);  // reading needs no write access
    tableSetField(r, 1, 1, "2");
    before = reportCount;
    EXPECT_EQ(tableSave(r, "", false), 2);
    // A table that never read this file is refused in the same way, and the file must still hold
    // its old bytes after both attempts.
    EXPECT_EQ(tableSave(t, path, true), 2);
    EXPECT_EQ(reportCount, before + 2);
    EXPECT_EQ(readAll(path), "x\r\n1\r\n");
}

TEST_F(TableWin32, SaveInPlaceAndToANewName) {
    std::string path = dir + "t.txt";
    writeAll(path, "a\tb\r\n1\t2\r\n3\t4\r\n");
    DataTable& t = *makeTableRecord(0, 1);
    ASSERT_EQ(tableOpen(t, path), 1);
    tableRemoveRow(t, 1);
    // The name "0" saves to the file the table was opened from, as the empty name does in the
    // tests above.
    EXPECT_EQ(tableSave(t, "0", true), 3);
    // Removing row 1 takes away the line with 1 and 2; the column names stay.
    EXPECT_EQ(readAll(path), "a\tb\r\n3\t4\r\n");
    std::string other = dir + cp("копия.txt");
    EXPECT_EQ(tableSave(t, other, true), 3);
    EXPECT_EQ(readAll(other), "a\tb\r\n3\t4\r\n");
}

}  // namespace
