// Built-in operations on files and folders (see files.h).
#include "library/files.h"

#include <cstdint>
#include <cstdio>
#include <utility>

#include "codepage/cp1251.h"
#include "core/handler_api.h"
#include "core/loader.h"
#include "core/numbers.h"
#include "core/program_text.h"
#include "library/scramble.h"
#include "platform/files.h"

namespace tivar {

namespace {

namespace fs = platform::fs;

platform::FileHandle theCurrentFile = platform::kNoFile;
std::string currentFilePath;  // as "ОткрытьФайл" was given it, for reports

// The FileSearch: the search under way and the folder prefix of its names.
fs::Search* theSearch = nullptr;
std::string searchPrefix;

// A path argument, as the system calls take it: up to its first zero byte.
std::string pathArg(int i) {
    std::string_view t = argText(i);
    return std::string(t.substr(0, t.find('\0')));
}

// A text result that might not fit in a slot (it is made of a path the
// program gave and a name the system found).
int returnLongText(std::string text) {
    if (text.size() > kSlotTextLimit) return reportText(cp("Слишком длинная строка. "));
    textResult.swap(text);
    return rc::kText;
}

// --- the handlers ---------------------------------------------------------

// "ИзменитьПапку" / "ChangeDir", also "ИзменитьДиск" / "ChangeDisk".
int opChangeDir() {
    fs::changeDirectory(pathArg(1));
    numericResult = 1;
    return rc::kInstanceNumber;
}

// "ТекущийПуть" / "CurrentPath".
int opCurrentPath() { return returnLongText(fs::currentFolder()); }

// "Копировать" / "CopyFile": an existing target is overwritten.
int opCopyFile() {
    fs::copy(pathArg(1), pathArg(2), true);
    return returnNumber(1);
}

// "ДлинаФайла" / "FileSize": the size's low 32 bits, -1 when the file cannot
// be opened for reading without sharing.
int opFileSize() {
    platform::FileHandle f = fs::open(pathArg(1), {fs::Access::Read, fs::Share::None, fs::Disposition::OpenExisting});
    if (f == platform::kNoFile) return returnNumber(-1);
    long long n = fs::size(f);
    fs::close(f);
    if (n < 0) return returnNumber(-1);
    return returnNumber(static_cast<double>(static_cast<std::uint32_t>(static_cast<unsigned long long>(n))));
}

// "Удалить" / "DeleteFile".
int opDeleteFile() {
    fs::remove(pathArg(1));
    return returnNumber(1);
}

// "УдалитьПапку" / "DeleteDir".
int opDeleteDir() {
    fs::removeDirectory(pathArg(1));
    return returnNumber(1);
}

// "СоздатьПапку" / "CreateDir".
int opCreateDir() {
    fs::makeDirectory(pathArg(1));
    return returnNumber(1);
}

// "ОткрытьФайл" / "OpenFile"(file; not used): reading and writing, not
// shared, created when missing, at position 0. A failed open leaves no
// CurrentFile.
int opOpenFile() {
    closeCurrentFile();
    currentFilePath = pathArg(1);
    setCurrentFile(fs::open(currentFilePath, {fs::Access::ReadWrite, fs::Share::None, fs::Disposition::OpenAlways}));
    return returnNumber(1);
}

// "ЗакрытьФайл" / "CloseFile"(not used).
int opCloseFile() {
    closeCurrentFile();
    return returnNumber(1);
}

// "Записать" / "WriteFile"(not used; text): the text's bytes at the file
// position (what lies beyond them stays), then the CurrentFile is closed.
// A write that fails (a full disk, the file-size limit) is reported with
// the file's name and gives 0.
int opWriteFile() {
    bool ok = true;
    if (theCurrentFile != platform::kNoFile) {
        std::string_view text = argText(2);
        ok = fs::write(theCurrentFile, text.data(), text.size()) == static_cast<long long>(text.size());
    }
    closeCurrentFile();
    if (!ok) {
        reportErrorWithDetail(22, currentFilePath);
        return returnNumber(0);
    }
    return returnNumber(1);
}

// "Прочитать" / "ReadFile"(not used): up to 65535 bytes from the file
// position, unscrambled when scrambled; the CurrentFile is closed.
int opReadFile() {
    if (theCurrentFile == platform::kNoFile) return returnText({});
    std::string bytes(kReadLimit, '\0');
    long long n = fs::read(theCurrentFile, bytes.data(), bytes.size());
    closeCurrentFile();
    bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return returnText(textOfFileBytes(std::move(bytes)));
}

// "УстУказатель" / "SetPointer"(not used; position): moves the CurrentFile's
// position (bytes from the start), where the next "Записать" or "Прочитать"
// begins; 1, or 0 without a CurrentFile or for a position before the start.
int opSetPointer() {
    double at = argNumber(2);
    if (theCurrentFile == platform::kNoFile || !(at >= 0 && at < 9.0e15)) return returnNumber(0);
    return returnNumber(fs::seek(theCurrentFile, static_cast<long long>(at)) ? 1 : 0);
}

// "УстановитьПризнак" / "SetAttr"(file; attributes).
int opSetAttr() {
    fs::setAttributes(pathArg(1), static_cast<std::uint32_t>(toInt32Low(argNumber(2))));
    return returnNumber(1);
}

// "ПолучитьПризнак" / "GetAttr": unsigned, 4294967295 on failure.
int opGetAttr() { return returnNumber(static_cast<double>(fs::attributes(pathArg(1)))); }

// "НайтиПервыйФайл" / "FindFirstFile"(pattern).
int opFindFirstFile() {
    endFileSearch();
    std::string pattern = pathArg(1);
    std::string name;
    theSearch = fs::findFirst(pattern, name);
    if (!theSearch) return returnText({});
    searchPrefix = folderPrefix(pattern);
    return returnLongText(searchPrefix + name);
}

// "НайтиСледФайл" / "FindNextFile".
int opFindNextFile() {
    std::string name;
    if (!fs::findNext(theSearch, name)) {
        endFileSearch();
        return returnText({});
    }
    return returnLongText(searchPrefix + name);
}

// "ДатаФайла" / "FileDate"(not used): the date the CurrentFile was last
// written, as a date text; empty when there is no CurrentFile. The file
// stays current.
int opFileDate() {
    fs::FileTimes t;
    if (theCurrentFile == platform::kNoFile || !fs::times(theCurrentFile, t)) return returnText({});
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", t.write.day, t.write.month, t.write.year);
    return returnText(buf);
}

// "МойКаталог" / "MyFolder": the folder of the file whose code runs, with
// its trailing backslash.
int opMyFolder() { return returnLongText(folderPrefix(fs::programForm(programPath))); }

// "МойДиск" / "MyDisk": the root of the drive of the file whose code runs
// ("C:\"); for a path without a drive, the current folder's.
int opMyDisk() {
    std::string root = driveRoot(fs::programForm(programPath));
    if (root.size() < 2) {
        std::string current = driveRoot(fs::currentFolder());
        if (!current.empty()) root = current;
    }
    return returnText(root);
}

// "КоманднаяСтрока" / "CommandLine".
int opCommandLine() { return returnText(startOption); }

}  // namespace

platform::FileHandle currentFile() { return theCurrentFile; }

void setCurrentFile(platform::FileHandle f) {
    if (theCurrentFile != platform::kNoFile && theCurrentFile != f) fs::close(theCurrentFile);
    theCurrentFile = f;
}

void closeCurrentFile() { setCurrentFile(platform::kNoFile); }

void endFileSearch() {
    fs::findClose(theSearch);
    theSearch = nullptr;
    searchPrefix.clear();
}

std::string folderPrefix(std::string_view path) {
    long last = -1;
    for (long k = findOutsideQuotes("\\", path, 0); k >= 0;
         k = findOutsideQuotes("\\", path, static_cast<std::size_t>(k) + 1))
        last = k;
    return last < 0 ? std::string() : std::string(path.substr(0, static_cast<std::size_t>(last) + 1));
}

std::string textOfFileBytes(std::string bytes) {
    if (isScrambledText(bytes)) bytes = unscrambleText(bytes);
    std::size_t zero = bytes.find('\0');
    if (zero != std::string::npos) bytes.resize(zero);
    return bytes;
}

std::string driveRoot(std::string_view path) {
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (path.size() >= 2 && letter(path[0]) && path[1] == ':') return std::string(path.substr(0, 2)) + "\\";
    if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') {
        // \\server\share\ : up to the backslash after the share's name.
        std::size_t server = path.find('\\', 2);
        std::size_t share = server == std::string_view::npos ? server : path.find('\\', server + 1);
        if (share == std::string_view::npos) return std::string(path) + "\\";
        return std::string(path.substr(0, share + 1));
    }
    if (!path.empty() && path[0] == '\\') return "\\";
    return {};
}

void installFileHandlers(OperationHandler* table, ModuleDispatcher* /*dispatchers*/) {
    table[Op::ChangeDir] = &opChangeDir;
    table[Op::ChangeDisk] = &opChangeDir;
    table[Op::CurrentPath] = &opCurrentPath;
    table[Op::FileCopy] = &opCopyFile;
    table[Op::FileSize] = &opFileSize;
    table[Op::FileDelete] = &opDeleteFile;
    table[Op::DeleteDir] = &opDeleteDir;
    table[Op::CreateDir] = &opCreateDir;
    table[Op::OpenFile] = &opOpenFile;
    table[Op::CloseFile] = &opCloseFile;
    table[Op::WriteFile] = &opWriteFile;
    table[Op::ReadFile] = &opReadFile;
    table[Op::SetPointer] = &opSetPointer;
    table[Op::SetAttr] = &opSetAttr;
    table[Op::GetAttr] = &opGetAttr;
    table[Op::FirstFile] = &opFindFirstFile;
    table[Op::NextFile] = &opFindNextFile;
    table[Op::FileDate] = &opFileDate;
    table[Op::MyFolder] = &opMyFolder;
    table[Op::MyDisk] = &opMyDisk;
    table[Op::CommandLine] = &opCommandLine;
}

}  // namespace tivar
