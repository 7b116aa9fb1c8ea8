// Files and folders: the CurrentFile, sizes, copying and deleting, folders,
// attributes, file search, the program's folder and drive, scrambled reads.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>

#include "core/loader.h"
#include "library/files.h"
#include "library/scramble.h"
#include "platform/files.h"
#include "tests/unit/support.h"

namespace tivar {
namespace {

namespace fs = platform::fs;

// An argument: a text (UTF-8) or a number.
struct A {
    A(const char* t) : text(t) {}
    A(std::string t) : text(std::move(t)) {}
    A(double n) : isNumber(true), number(n) {}
    A(int n) : isNumber(true), number(n) {}
    A(std::uint32_t n) : isNumber(true), number(n) {}
    bool isNumber = false;
    std::string text;
    double number = 0;
};

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::freshInterpreter(kRussian);
        installFileHandlers(operationTable, dispatcherTable);
        char tmpl[] = "/tmp/tivar_files_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        saved_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        closeCurrentFile();
        endFileSearch();
        programPath.clear();
        startOption.clear();
        std::filesystem::current_path(saved_);
        std::error_code ec;
        for (auto& e : std::filesystem::recursive_directory_iterator(dir_, ec))
            std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(dir_, ec);
    }

    // Calls op with the arguments and returns the code; the result is on top.
    int call(int op, std::initializer_list<A> args = {}) {
        for (const A& a : args) a.isNumber ? test::pushNumber(a.number) : test::pushText(a.text);
        return test::callOperation(op);
    }
    std::string text(int op, std::initializer_list<A> args = {}) {
        EXPECT_EQ(call(op, args), rc::kText);
        return test::topText();
    }
    double number(int op, std::initializer_list<A> args = {}) {
        int code = call(op, args);
        EXPECT_TRUE(code == rc::kInstanceNumber || code == rc::kNumber) << "op " << op << " code " << code;
        return test::topNumber();
    }

    static void put(const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    static std::string get(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static bool exists(const std::string& name) { return std::filesystem::exists(name); }

    // Writes through the CurrentFile, then reads it back (UTF-8).
    void writeFile(const std::string& name, const std::string& utf8) {
        number(Op::OpenFile, {name, 0});
        number(Op::WriteFile, {0, utf8});
    }
    std::string readFile(const std::string& name) {
        number(Op::OpenFile, {name, 0});
        return text(Op::ReadFile, {0});
    }

    std::filesystem::path dir_, saved_;
};

TEST_F(FilesTest, CurrentFileWritesAtStartAndReadsBack) {
    writeFile("a.txt", "abc");
    EXPECT_EQ(currentFile(), platform::kNoFile);  // closed by the write
    EXPECT_EQ(readFile("a.txt"), "abc");
    EXPECT_EQ(currentFile(), platform::kNoFile);  // closed by the read

    // Only the written bytes change: the longer old text keeps its tail.
    put("b.txt", "abcdef");
    writeFile("b.txt", "xy");
    EXPECT_EQ(get("b.txt"), "xycdef");

    // Texts are written as their CP1251 bytes.
    writeFile("c.txt", "Привет");
    EXPECT_EQ(get("c.txt"), cp("Привет"));
    EXPECT_EQ(readFile("c.txt"), "Привет");
}

TEST_F(FilesTest, NoCurrentFileMeansNothingHappens) {
    // The second write after one open has no CurrentFile.
    number(Op::OpenFile, {"a.txt", 0});
    number(Op::WriteFile, {0, "first"});
    EXPECT_EQ(number(Op::WriteFile, {0, "second"}), 1);
    EXPECT_EQ(get("a.txt"), "first");
    EXPECT_EQ(text(Op::ReadFile, {0}), "");

    // A folder cannot be the CurrentFile; the write after it does nothing.
    std::filesystem::create_directory("d");
    EXPECT_EQ(number(Op::OpenFile, {"d", 0}), 1);
    EXPECT_EQ(currentFile(), platform::kNoFile);
    EXPECT_EQ(number(Op::WriteFile, {0, "x"}), 1);
    EXPECT_EQ(number(Op::OpenFile, {"d", 0}), 1);
    EXPECT_EQ(text(Op::ReadFile, {0}), "");

    // Closing twice is harmless; opening closes the file before.
    number(Op::OpenFile, {"a.txt", 0});
    EXPECT_EQ(number(Op::CloseFile, {0}), 1);
    EXPECT_EQ(number(Op::CloseFile, {0}), 1);
    number(Op::OpenFile, {"a.txt", 0});
    number(Op::OpenFile, {"a.txt", 0});  // refused if the first were still open
    EXPECT_EQ(text(Op::ReadFile, {0}), "first");
}

TEST_F(FilesTest, OpenCreatesMissingFile) {
    number(Op::OpenFile, {"new.txt", 0});
    EXPECT_TRUE(exists("new.txt"));
    EXPECT_EQ(text(Op::ReadFile, {0}), "");
}

TEST_F(FilesTest, ReadTakesAtMost65535BytesUpToAZeroByte) {
    put("big.txt", std::string(70000, 'q'));
    EXPECT_EQ(readFile("big.txt"), std::string(65535, 'q'));
    put("zero.txt", std::string("ab\0cd", 5));
    EXPECT_EQ(readFile("zero.txt"), "ab");
}

TEST_F(FilesTest, ScrambledFilesReadAsTheirText) {
    const std::string plain = cp("Действие Начало(). Сообщить(\"Ёж\"; 0; 0). КонецДействия.");
    put("s.txt", scrambleText(plain));
    EXPECT_EQ(readFile("s.txt"), cp1251ToUtf8(plain));

    // The header is recognised without regard to case.
    std::string lower = scrambleText(plain);
    lower.replace(0, 12, "!rnkziIPCADE");
    put("l.txt", lower);
    EXPECT_EQ(readFile("l.txt"), cp1251ToUtf8(plain));

    // A scrambled file longer than what is read: only the bytes read are restored.
    std::string longText(70000, 'z');
    put("long.txt", scrambleText(longText));
    EXPECT_EQ(readFile("long.txt"), std::string(65535 - kScrambleHeaderSize, 'z'));

    // Only the header: an empty text.
    put("h.txt", std::string(kScrambleHeader));
    EXPECT_EQ(readFile("h.txt"), "");
}

TEST(Scramble, UnscrambleIsTheInverseOfScramble) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    std::string s = scrambleText(all);
    ASSERT_EQ(s.size(), all.size() + kScrambleHeaderSize);
    EXPECT_EQ(s.substr(0, kScrambleHeaderSize), kScrambleHeader);
    EXPECT_EQ(s[kScrambleHeaderSize + 0], '\0');                               // 0 stays
    EXPECT_EQ(static_cast<unsigned char>(s[kScrambleHeaderSize + 128]), 128);  // 128 stays
    EXPECT_EQ(static_cast<unsigned char>(s[kScrambleHeaderSize + 1]), 255);
    EXPECT_EQ(unscrambleText(s), all);

    EXPECT_EQ(unscrambleText("!RNKZI"), "");
    EXPECT_EQ(unscrambleText(kScrambleHeader), "");
    EXPECT_TRUE(isScrambledText("!rnkzIIPCADE"));
    EXPECT_FALSE(isScrambledText("!RNKZIipcad"));
    EXPECT_FALSE(isScrambledText(" !RNKZIipcade"));

    // What the read makes of file bytes: plain bytes stay, zero ends the text.
    EXPECT_EQ(textOfFileBytes(std::string("plain\0rest", 10)), "plain");
    EXPECT_EQ(textOfFileBytes(scrambleText(std::string("ab\0cd", 5))), "ab");
}

TEST_F(FilesTest, FileSize) {
    EXPECT_EQ(number(Op::FileSize, {"missing.txt"}), -1);
    put("empty.txt", "");
    EXPECT_EQ(number(Op::FileSize, {"empty.txt"}), 0);
    put("three.txt", "abc");
    EXPECT_EQ(number(Op::FileSize, {"three.txt"}), 3);
    std::filesystem::create_directory("d");
    EXPECT_EQ(number(Op::FileSize, {"d"}), -1);
}

TEST_F(FilesTest, CurrentFileIsNotShared) {
    put("a.txt", "abc");
    number(Op::OpenFile, {"a.txt", 0});
    ASSERT_NE(currentFile(), platform::kNoFile);

    EXPECT_EQ(number(Op::FileSize, {"a.txt"}), -1);
    number(Op::FileCopy, {"a.txt", "b.txt"});
    EXPECT_FALSE(exists("b.txt"));
    number(Op::FileDelete, {"a.txt"});
    EXPECT_TRUE(exists("a.txt"));
    for (fs::Share share : {fs::Share::None, fs::Share::Read, fs::Share::ReadWrite})
        EXPECT_EQ(fs::open("a.txt", {fs::Access::Read, share, fs::Disposition::OpenExisting}), platform::kNoFile);

    number(Op::CloseFile, {0});
    EXPECT_EQ(number(Op::FileSize, {"a.txt"}), 3);

    // Openers that share reading do not keep each other out.
    platform::FileHandle r1 = fs::open("a.txt", {fs::Access::Read, fs::Share::Read, fs::Disposition::OpenExisting});
    platform::FileHandle r2 =
        fs::open("a.txt", {fs::Access::Read, fs::Share::ReadWrite, fs::Disposition::OpenExisting});
    EXPECT_NE(r1, platform::kNoFile);
    EXPECT_NE(r2, platform::kNoFile);
    number(Op::OpenFile, {"a.txt", 0});
    EXPECT_EQ(currentFile(), platform::kNoFile);  // refused while they are open
    fs::close(r1);
    fs::close(r2);
}

TEST_F(FilesTest, CopyAndDelete) {
    put("a.txt", "new");
    put("b.txt", "old and longer");
    EXPECT_EQ(number(Op::FileCopy, {"a.txt", "b.txt"}), 1);
    EXPECT_EQ(get("b.txt"), "new");
    number(Op::FileCopy, {"a.txt", "c.txt"});
    EXPECT_EQ(get("c.txt"), "new");

    // Onto itself: the file stays whole.
    number(Op::FileCopy, {"a.txt", "a.txt"});
    EXPECT_EQ(get("a.txt"), "new");
    // A missing source or a folder creates nothing.
    std::filesystem::create_directory("d");
    number(Op::FileCopy, {"missing", "m.txt"});
    number(Op::FileCopy, {"d", "m.txt"});
    EXPECT_FALSE(exists("m.txt"));
    // A read-only target is not overwritten.
    number(Op::SetAttr, {"b.txt", 1});
    put("c.txt", "changed");
    number(Op::FileCopy, {"c.txt", "b.txt"});
    EXPECT_EQ(get("b.txt"), "new");

    EXPECT_EQ(number(Op::FileDelete, {"c.txt"}), 1);
    EXPECT_FALSE(exists("c.txt"));
    number(Op::FileDelete, {"b.txt"});  // read-only
    EXPECT_TRUE(exists("b.txt"));
    number(Op::FileDelete, {"d"});  // a folder
    EXPECT_TRUE(exists("d"));
    EXPECT_EQ(number(Op::FileDelete, {"missing"}), 1);
}

TEST_F(FilesTest, FoldersAndTheCurrentPath) {
    EXPECT_EQ(number(Op::CreateDir, {"Папка"}), 1);
    EXPECT_TRUE(std::filesystem::is_directory(u8"Папка"));
    put("Папка/f.txt", "x");
    number(Op::DeleteDir, {"Папка"});  // not empty
    EXPECT_TRUE(exists("Папка"));

    std::string here = text(Op::CurrentPath);
    EXPECT_EQ(here.find('/'), std::string::npos) << here;
    EXPECT_EQ(call(Op::ChangeDir, {"Папка"}), rc::kInstanceNumber);
    EXPECT_EQ(test::topNumber(), 1);
    EXPECT_EQ(text(Op::CurrentPath), here + "\\Папка");
    EXPECT_EQ(readFile("f.txt"), "x");
    number(Op::ChangeDisk, {".."});
    EXPECT_EQ(text(Op::CurrentPath), here);
    number(Op::ChangeDir, {"missing"});
    EXPECT_EQ(text(Op::CurrentPath), here);

    // A Windows path with backslashes works here as well.
    number(Op::CreateDir, {"Папка\\sub"});
    EXPECT_TRUE(std::filesystem::is_directory(u8"Папка/sub"));
    number(Op::FileDelete, {"Папка\\f.txt"});
    number(Op::DeleteDir, {"Папка\\sub"});
    number(Op::DeleteDir, {"Папка"});
    EXPECT_FALSE(exists("Папка"));
}

TEST_F(FilesTest, Attributes) {
    EXPECT_EQ(number(Op::GetAttr, {"missing"}), 4294967295.0);
    put("a.txt", "abc");
    std::filesystem::create_directory("d");
    put(".hidden", "");
    EXPECT_EQ(number(Op::GetAttr, {"a.txt"}), fs::kAttrArchive);
    EXPECT_EQ(number(Op::GetAttr, {"d"}), fs::kAttrDirectory);
    EXPECT_EQ(number(Op::GetAttr, {".hidden"}), fs::kAttrArchive | fs::kAttrHidden);

    // Read-only: the CurrentFile cannot be opened on it.
    EXPECT_EQ(number(Op::SetAttr, {"a.txt", 1}), 1);
    EXPECT_EQ(number(Op::GetAttr, {"a.txt"}), fs::kAttrArchive | fs::kAttrReadOnly);
    number(Op::OpenFile, {"a.txt", 0});
    EXPECT_EQ(currentFile(), platform::kNoFile);
    number(Op::WriteFile, {0, "zz"});
    EXPECT_EQ(get("a.txt"), "abc");
    EXPECT_EQ(number(Op::FileSize, {"a.txt"}), 3);  // reading still works

    number(Op::SetAttr, {"a.txt", fs::kAttrArchive});
    EXPECT_EQ(number(Op::GetAttr, {"a.txt"}), fs::kAttrArchive);
    writeFile("a.txt", "zz");
    EXPECT_EQ(get("a.txt"), "zzc");
    EXPECT_EQ(number(Op::SetAttr, {"missing", 1}), 1);
}

TEST_F(FilesTest, FindFirstAndNext) {
    std::filesystem::create_directory("data");
    put("data/b.txt", "");
    put("data/A.TXT", "");
    put("data/c.doc", "");

    // Names come with the pattern's folder prefix, in a stable order.
    EXPECT_EQ(text(Op::FirstFile, {"data\\*.txt"}), "data\\A.TXT");
    EXPECT_EQ(text(Op::NextFile), "data\\b.txt");
    EXPECT_EQ(text(Op::NextFile), "");
    EXPECT_EQ(text(Op::NextFile), "");

    // Folders, "." and ".." are found like files.
    EXPECT_EQ(text(Op::FirstFile, {"*"}), ".");
    EXPECT_EQ(text(Op::NextFile), "..");
    EXPECT_EQ(text(Op::NextFile), "data");
    EXPECT_EQ(text(Op::NextFile), "");

    EXPECT_EQ(text(Op::FirstFile, {"data\\C.*"}), "data\\c.doc");
    EXPECT_EQ(text(Op::FirstFile, {"data\\?.doc"}), "data\\c.doc");
    // The pattern ends at a zero byte, for the search and for the prefix.
    EXPECT_EQ(text(Op::FirstFile, {std::string("data\\?.doc") + '\0' + "x\\"}), "data\\c.doc");
    number(Op::ChangeDir, {"data"});
    EXPECT_EQ(text(Op::FirstFile, {"*.txt"}), "A.TXT");  // bare name without a prefix
    std::string here = text(Op::CurrentPath);
    EXPECT_EQ(text(Op::FirstFile, {here + "\\*.doc"}), here + "\\c.doc");

    // No match: empty, and no names left for the next call.
    EXPECT_EQ(text(Op::FirstFile, {"*.none"}), "");
    EXPECT_EQ(text(Op::NextFile), "");
    EXPECT_EQ(text(Op::FirstFile, {"missing\\*"}), "");
    EXPECT_EQ(text(Op::FirstFile, {""}), "");
    EXPECT_EQ(text(Op::FirstFile, {"data\\"}), "");
}

TEST(FilesPure, FolderPrefix) {
    const struct {
        const char* path;
        const char* prefix;
    } cases[] = {
        {"C:\\data\\*.txt", "C:\\data\\"},
        {"*.txt", ""},
        {"\\", "\\"},
        {"a\\b\\c\\", "a\\b\\c\\"},
        {"d\\x\"a\\b\"*", "d\\"},  // a backslash inside quotes does not count
        {"a\\\"b\\c\"\\*.txt", "a\\\"b\\c\"\\"},
        {"a\\\"b\\c", "a\\\"b\\"},  // an unclosed quote hides nothing
    };
    for (const auto& c : cases) EXPECT_EQ(folderPrefix(c.path), c.prefix) << c.path;
}

TEST(FilesPure, DriveRoot) {
    const struct {
        const char* path;
        const char* root;
    } cases[] = {
        {"C:\\p\\a.v", "C:\\"},
        {"d:a.v", "d:\\"},
        {"\\\\srv\\share\\d\\a.v", "\\\\srv\\share\\"},
        {"\\\\srv\\share", "\\\\srv\\share\\"},
        {"\\\\srv", "\\\\srv\\"},
        {"\\home\\u\\a.v", "\\"},
        {"a.v", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(driveRoot(c.path), c.root) << c.path;
}

TEST_F(FilesTest, ProgramFolderDriveAndCommandLine) {
    programPath = cp("C:\\Мои программы\\a.v");
    EXPECT_EQ(text(Op::MyFolder), "C:\\Мои программы\\");
    EXPECT_EQ(text(Op::MyDisk), "C:\\");
    programPath = "\\\\srv\\share\\p\\a.v";
    EXPECT_EQ(text(Op::MyDisk), "\\\\srv\\share\\");
    // A path the system gave with slashes is shown in the Windows form.
    programPath = "/home/u/a.v";
    EXPECT_EQ(text(Op::MyFolder), "\\home\\u\\");
    EXPECT_EQ(text(Op::MyDisk), "\\");
    programPath = "a.v";
    EXPECT_EQ(text(Op::MyFolder), "");
    EXPECT_EQ(text(Op::MyDisk), "\\");  // the current folder's

    EXPECT_EQ(text(Op::CommandLine), "");
    startOption = "t";
    EXPECT_EQ(text(Op::CommandLine), "t");
}

TEST_F(FilesTest, FileDateIsTheCurrentFilesWriteDate) {
    EXPECT_EQ(text(Op::FileDate, {0}), "");
    number(Op::OpenFile, {"a.txt", 0});
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char today[16];
    std::strftime(today, sizeof today, "%d.%m.%Y", &tm);
    EXPECT_EQ(text(Op::FileDate, {0}), today);
    EXPECT_NE(currentFile(), platform::kNoFile);  // still current
    number(Op::WriteFile, {0, "x"});
    EXPECT_EQ(get("a.txt"), "x");
}

TEST_F(FilesTest, OutsidePathsAreSafe) {
    const std::string longName = std::string(300, 'n');
    const std::string longPath = std::string(5000, 'p') + "\\x.txt";
    const std::string withZero = std::string("a.txt\0junk", 10);
    std::string deepPath;
    while (deepPath.size() < 1030) deepPath += "dd\\";
    for (const std::string& p : {longName, longPath, deepPath}) {
        EXPECT_EQ(number(Op::FileSize, {p}), -1);
        EXPECT_EQ(number(Op::GetAttr, {p}), 4294967295.0);
        number(Op::OpenFile, {p, 0});
        EXPECT_EQ(currentFile(), platform::kNoFile);
        EXPECT_EQ(text(Op::ReadFile, {0}), "");
        EXPECT_EQ(text(Op::FirstFile, {p + "\\*"}), "");
        number(Op::FileCopy, {p, p});
        number(Op::FileDelete, {p});
        number(Op::CreateDir, {p});
        number(Op::DeleteDir, {p});
        number(Op::SetAttr, {p, 1});
        number(Op::ChangeDir, {p});
    }
    // A path is taken up to a zero byte, as the system calls take it.
    writeFile(withZero, "z");
    EXPECT_EQ(get("a.txt"), "z");
    EXPECT_EQ(number(Op::FileSize, {withZero}), 1);

    // A current folder deeper than 1024 characters is given whole.
    std::string here = text(Op::CurrentPath);
    std::string expected = here;
    const std::string part(200, 'k');
    for (int i = 0; i < 7; ++i) {
        number(Op::CreateDir, {part});
        number(Op::ChangeDir, {part});
        expected += "\\" + part;
    }
    EXPECT_EQ(text(Op::CurrentPath), expected);
    writeFile("deep.txt", "deep");
    EXPECT_EQ(readFile("deep.txt"), "deep");

    // Huge or negative positions are refused by the seam.
    platform::FileHandle f = fs::open("deep.txt", {fs::Access::Read, fs::Share::Read, fs::Disposition::OpenExisting});
    ASSERT_NE(f, platform::kNoFile);
    EXPECT_FALSE(fs::seek(f, -1));
    char c;
    EXPECT_TRUE(fs::seek(f, 1LL << 40));
    EXPECT_EQ(fs::read(f, &c, 1), 0);
    fs::close(f);
    EXPECT_EQ(fs::read(platform::kNoFile, &c, 1), -1);
    EXPECT_EQ(fs::write(platform::kNoFile, &c, 1), -1);
}

TEST_F(FilesTest, SeamOpenModes) {
    platform::FileHandle f = fs::open("n.txt", {fs::Access::ReadWrite, fs::Share::None, fs::Disposition::CreateNew});
    ASSERT_NE(f, platform::kNoFile);
    EXPECT_EQ(fs::write(f, "abcdef", 6), 6);
    ASSERT_TRUE(fs::seek(f, 2));
    EXPECT_TRUE(fs::setEnd(f));
    EXPECT_TRUE(fs::flush(f));
    EXPECT_EQ(fs::size(f), 2);
    fs::close(f);
    EXPECT_EQ(get("n.txt"), "ab");
    EXPECT_EQ(fs::open("n.txt", {fs::Access::ReadWrite, fs::Share::None, fs::Disposition::CreateNew}),
              platform::kNoFile);
    EXPECT_EQ(fs::open("none.txt", {fs::Access::Read, fs::Share::Read, fs::Disposition::OpenExisting}),
              platform::kNoFile);
    f = fs::open("n.txt", {fs::Access::ReadWrite, fs::Share::Read, fs::Disposition::CreateAlways});
    ASSERT_NE(f, platform::kNoFile);
    EXPECT_EQ(fs::size(f), 0);
    fs::close(f);
}

}  // namespace
}  // namespace tivar
