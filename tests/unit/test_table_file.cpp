// The table file: how texts are read into rows and columns, saving in place
// and to new files, saves that cannot be written, and holding a file
// against other processes. Files written by other programs and a file held
// by one table against another, as a program sees them, are held by the
// program tests table_files.v and table_lock.v.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <tuple>
#include <vector>

#include "platform/files.h"
#include "tests/unit/table_support.h"

using namespace tivar;
using namespace tivar::test;

namespace {

struct FormatCase {
    const char* what;
    std::string text;  // UTF-8
    int rows, columns;
    std::vector<std::tuple<int, int, std::string>> fields;  // row, column, read form
};

TEST(TableFormat, TextsReadIntoRowsAndColumns) {
    const FormatCase cases[] = {
        {"two columns, one row", "a\tb\r\n1\t2\r\n", 1, 2, {{1, 2, "2"}, {0, 1, "a"}, {1, 1, "1"}}},
        {"the last line without CR LF is no row", "a\tb\r\n1\t2", 0, 2, {{0, 2, "b"}}},
        {"no CR at all: a header, no rows", "a\tb\tc", 0, 3, {{0, 3, "c"}}},
        {"a header that starts with a TAB", "\tb\r\nx\ty\r\n", 1, 2, {{1, 2, "y"}, {0, 1, ""}}},
        {"an empty header line", "\r\n1\r\n", 1, 1, {{1, 1, "1"}}},
        {"a CR alone ends a line", "a\rb\r\n", 1, 1, {{1, 1, "b"}}},
        {"a short row never reads into the next line",
         "a\tb\tc\r\n1\r\n2\t3\t4\r\n",
         2,
         3,
         {{1, 1, "1"}, {1, 2, ""}, {1, 3, ""}, {2, 3, "4"}}},
        {"a long row: fields counted from its start", "a\tb\r\n1\t2\t3\r\n", 1, 2, {{1, 2, "2"}}},
        {"an LF inside a line belongs to its field", "a\tb\r\nx\ny\tz\r\n", 1, 2, {{1, 1, "x\ny"}, {1, 2, "z"}}},
        {"Cyrillic names", "Имя\tСумма\r\nИванов\t12,50\r\n", 1, 2, {{0, 2, "Сумма"}, {1, 2, "12.50"}}},
    };
    for (const FormatCase& c : cases) {
        freshInterpreter();
        DataTable& t = tableOf(1, c.text);
        EXPECT_EQ(t.rows, c.rows) << c.what;
        EXPECT_EQ(t.columns, c.columns) << c.what;
        for (auto& [r, col, want] : c.fields)
            EXPECT_EQ(field(t, r, col), want) << c.what << " (" << r << ", " << col << ")";
        EXPECT_TRUE(boxes().empty()) << c.what << ": " << boxTexts();
    }
}

TEST(TableFormat, AWrittenTextIsTheTextRead) {
    // Loading and writing back changes no byte (a CR alone gets its LF).
    for (const char* text : {"a\tb\r\n1\t2\r\n", "a\tb\r\n1\t2", "a\tb", "\r\n\r\n\t\r\n", "x\r\n\r\ny\r\n"}) {
        freshInterpreter();
        DataTable& t = tableOf(1, text);
        EXPECT_EQ(textOf(t), text);
    }
    freshInterpreter();
    EXPECT_EQ(textOf(tableOf(1, "a\rb\r\n")), "a\r\nb\r\n");
}

TEST(TableFormat, AnEmptyTextIsNoTable) {
    freshInterpreter();
    DataTable& t = *makeTableRecord(0, 1);
    EXPECT_EQ(tableFromText(t, ""), 0);
    EXPECT_FALSE(t.hasText());
    EXPECT_EQ(t.columns, 0);
}

class TableFiles : public ::testing::Test {
protected:
    ScratchFolder dir{"files"};
    void SetUp() override { freshInterpreter(); }
};

TEST_F(TableFiles, SaveWritesInPlaceOrCreates) {
    std::string path = dir / "t.txt";
    writeBytes(path, "a\tb\r\n1\t2\r\n3\t4\r\n");
    DataTable& t = *makeTableRecord(0, 1);
    ASSERT_EQ(tableOpen(t, path), 1);
    tableSetField(t, 1, 2, "two");
    EXPECT_EQ(tableSave(t, "", false), 3);  // no argument: its own file
    EXPECT_EQ(textResult, path);
    EXPECT_EQ(readBytes(path), "a\tb\r\n1\ttwo\r\n3\t4\r\n");
    tableRemoveRow(t, 2);
    EXPECT_EQ(tableSave(t, "0", true), 3);  // "0": the same; the file gets shorter
    EXPECT_EQ(readBytes(path), "a\tb\r\n1\ttwo\r\n");
    // Another name: the file is created, and the table belongs to it now.
    std::string other = dir / "u.txt";
    EXPECT_EQ(tableSave(t, other, true), 3);
    EXPECT_EQ(readBytes(other), "a\tb\r\n1\ttwo\r\n");
    EXPECT_EQ(t.fileName, other);
    EXPECT_FALSE(t.loadedFromFile);
    // A longer existing file saved over by a new table is replaced whole.
    DataTable& n = *makeTableRecord(0, 2);
    tableNewColumn(n, "x");
    tableNewRow(n);
    tableSetField(n, 1, 1, "y");
    writeBytes(dir / "long.txt", std::string(100, 'z'));
    EXPECT_EQ(tableSave(n, dir / "long.txt", true), 3);
    EXPECT_EQ(readBytes(dir / "long.txt"), "x\r\ny\r\n");
    EXPECT_TRUE(boxes().empty()) << boxTexts();
}

TEST_F(TableFiles, AMissingOrEmptyFileIsReported) {
    DataTable& t = *makeTableRecord(0, 1);
    EXPECT_EQ(tableOpen(t, dir / "none.txt"), -1);
    writeBytes(dir / "empty.txt", "");
    EXPECT_EQ(tableOpen(t, dir / "empty.txt"), -1);
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_NE(boxes()[0].text.find("Не найден файл таблицы."), std::string::npos);
    EXPECT_NE(boxes()[0].text.find("none.txt"), std::string::npos);
    EXPECT_FALSE(t.hasText());
}

TEST_F(TableFiles, AReadOnlyFileCanBeReadButASaveIsRefused) {
    std::string path = dir / "ro.txt";
    const std::string original = "a\r\n1\r\n";
    writeBytes(path, original);
    ASSERT_TRUE(platform::fs::setAttributes(path, platform::fs::kAttrReadOnly));
    DataTable& t = *makeTableRecord(0, 1);
    ASSERT_EQ(tableOpen(t, path), 1);
    tableSetField(t, 1, 1, "changed");
    EXPECT_EQ(tableSave(t, "", false), 2);
    EXPECT_EQ(numericResult, 0);
    // Both reports say that the file cannot be written, and name it.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].text.find("Невозможно записать файл."), std::string::npos);
    EXPECT_NE(boxes()[0].text.find("ro.txt"), std::string::npos);
    // Saving a new table over it: the create path is refused as well.
    DataTable& n = *makeTableRecord(0, 2);
    tableNewColumn(n, "b");
    EXPECT_EQ(tableSave(n, path, true), 2);
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_NE(boxes()[1].text.find("Невозможно записать файл."), std::string::npos);
    EXPECT_NE(boxes()[1].text.find("ro.txt"), std::string::npos);
    EXPECT_EQ(readBytes(path), original);
}

TEST_F(TableFiles, AFolderThatCannotTakeTheFileIsReported) {
    DataTable& t = *makeTableRecord(0, 1);
    tableNewColumn(t, "a");
    writeBytes(dir / "plain", "x");
    // No such folder; a "folder" that is a file; a folder of the system that
    // takes no files, whoever asks.
    for (const std::string& path : {dir / "none\\t.txt", dir / "plain\\t.txt", std::string("/proc/tivar_t.txt")}) {
        clearBoxes();
        EXPECT_EQ(tableSave(t, path, true), 2) << path;
        ASSERT_EQ(boxes().size(), 1u) << path;
        EXPECT_NE(boxes()[0].text.find("Не удалось открыть файл."), std::string::npos);
    }
    EXPECT_EQ(readBytes(dir / "plain"), "x");
}

// A write that fails half way (here: beyond the file size limit of the
// process) puts the file's old bytes back.
TEST_F(TableFiles, AWriteThatFailsLeavesTheOldFile) {
    std::string path = dir / "small.txt";
    const std::string original = "a\tb\r\n1\t2\r\n";
    writeBytes(path, original);
    DataTable& t = *makeTableRecord(0, 1);
    ASSERT_EQ(tableOpen(t, path), 1);
    tableSetField(t, 1, 2, std::string(500, 'x'));
    DataTable& other = *makeTableRecord(0, 2);
    tableFromText(other, "c\r\n" + std::string(500, 'y') + "\r\n");
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit small = old;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    int inPlace = tableSave(t, "", false);
    int replaced = tableSave(other, path, true);
    int created = tableSave(other, dir / "new.txt", true);
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(inPlace, 2);
    EXPECT_EQ(replaced, 2);
    EXPECT_EQ(created, 2);
    EXPECT_EQ(readBytes(path), original);
    EXPECT_FALSE(fileExists(dir / "new.txt"));  // a file made for the save goes again
    EXPECT_EQ(boxes().size(), 3u);
    // The table keeps what it holds.
    EXPECT_EQ(field(t, 1, 2), std::string(500, 'x'));
}

// Another process is refused while a table holds the file, and gets it once
// the table lets it go.
TEST_F(TableFiles, AHeldFileIsRefusedToAnotherProcess) {
    std::string path = dir / "shared.txt";
    writeBytes(path, "a\r\n1\r\n");
    auto otherProcessCanRead = [&] {
        pid_t child = fork();
        if (child == 0) {
            platform::fs::OpenMode mode;
            platform::FileHandle f = platform::fs::open(path, mode);
            _exit(f == platform::kNoFile ? 1 : 0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    DataTable& t = *makeTableRecord(0, 1);
    EXPECT_TRUE(otherProcessCanRead());
    ASSERT_EQ(tableLock(t, path), 1);
    EXPECT_FALSE(otherProcessCanRead());
    EXPECT_EQ(tableUnlock(t), 3);
    EXPECT_TRUE(otherProcessCanRead());
}

TEST_F(TableFiles, ALongFileNameIsKeptWhole) {
    std::string name(150, 'n');
    std::string path = dir / (name + ".txt");
    writeBytes(path, "a\r\n1\r\n");
    DataTable& t = *makeTableRecord(0, 1);
    ASSERT_EQ(tableOpen(t, path), 1);
    EXPECT_EQ(t.fileName, path);
    tableSetField(t, 1, 1, "2");
    EXPECT_EQ(tableSave(t, "", false), 3);
    EXPECT_EQ(readBytes(path), "a\r\n2\r\n");
}

}  // namespace
