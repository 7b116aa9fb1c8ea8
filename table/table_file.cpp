// Loading, saving and holding table files (see table_file.h).
#include "table/table_file.h"

#include <new>

#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/values.h"
#include "platform/files.h"
#include "table/queries.h"

namespace tivar {
namespace {

namespace fs = platform::fs;

// Reads the whole open file; false (after a report) when it is too large or
// cannot be read.
bool readWhole(platform::FileHandle f, const std::string& path, std::string& text) {
    long long size = fs::size(f);
    if (size < 0) return reportErrorWithDetail(21, path), false;
    if (static_cast<unsigned long long>(size) > kTableTextLimit)
        return reportTextWithDetail(cp("Невозможно выделить память для таблицы "), path), false;
    try {
        text.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        return reportTextWithDetail(cp("Невозможно выделить память для таблицы "), path), false;
    }
    long long got = size ? fs::read(f, &text[0], text.size()) : 0;
    if (got < 0) return reportErrorWithDetail(21, path), false;
    text.resize(static_cast<std::size_t>(got));
    return true;
}

// The common end of every load: the text, the identifiers, file order.
void loaded(DataTable& t, std::string text) {
    takeText(t, std::move(text));
    t.loadedFromFile = true;
    t.sortMode = kFileOrder;
    buildIdIndex(t);
}

// Puts the text in place of the file in one step (see fs::replace) and
// reports a failure, naming the file; false after a report.
bool replaceWhole(const std::string& path, const std::string& text, platform::FileHandle* held) {
    switch (fs::replace(path, text.data(), text.size(), held)) {
    case fs::Replaced::Done: return true;
    case fs::Replaced::Held: return reportErrorWithDetail(21, path), false;
    case fs::Replaced::NoPlace: return reportError(3), false;
    case fs::Replaced::ReadOnly:
    case fs::Replaced::WriteFailed: return reportErrorWithDetail(22, path), false;
    }
    return false;
}

int savedAs(DataTable& t, const std::string& path) {
    t.fileName = path;
    textResult = path;
    return rc::kText;
}

int failedSave() {
    numericResult = 0;
    return rc::kNumber;
}

}  // namespace

int tableOpen(DataTable& t, const std::string& path) {
    tableReset(t);
    t.fileName = path;
    fs::OpenMode mode;
    mode.access = fs::Access::Read;
    mode.share = fs::Share::ReadWrite;
    mode.disposition = fs::Disposition::OpenExisting;
    platform::FileHandle f = fs::open(path, mode);
    if (f == platform::kNoFile) return reportErrorWithDetail(21, path);
    std::string text;
    bool ok = readWhole(f, path, text);
    fs::close(f);
    if (!ok) return rc::kNone;
    if (text.empty()) {
        t.loadedFromFile = true;
        return reportErrorWithDetail(21, path);
    }
    loaded(t, std::move(text));
    return rc::kInstanceNumber;
}

int tableFromText(DataTable& t, const std::string& text) {
    tableReset(t);
    if (text.empty()) return 0;
    if (text.size() > kTableTextLimit)
        return reportTextWithDetail(cp("Невозможно выделить память для таблицы "), tableName(t)), 0;
    loaded(t, text);
    return 1;
}

int tableSave(DataTable& t, const std::string& given, bool hasArgument) {
    std::string path = !hasArgument || given.empty() || given == "0" ? t.fileName : given;
    bool sameFile = equalsNoCase(path, t.fileName);
    if (!sameFile) t.loadedFromFile = false;
    std::string text;
    if (!tableText(t, text))
        return reportTextWithDetail(cp("Невозможно выделить память для записей таблицы "), tableName(t)), failedSave();

    if (sameFile && t.file != platform::kNoFile) {
        // The table holds this file: it keeps the hold of the new one.
        if (!replaceWhole(path, text, &t.file)) return failedSave();
        return savedAs(t, path);
    }
    // A table loaded from the file saves in place only while the file is there.
    if (t.loadedFromFile && fs::attributes(path) == fs::kInvalidAttributes)
        return reportErrorWithDetail(21, path), failedSave();
    if (!replaceWhole(path, text, nullptr)) return failedSave();
    return savedAs(t, path);
}

int tableLock(DataTable& t, const std::string& path) {
    if (t.file != platform::kNoFile) reportTextWithDetail(cp("Файл занят пользователем: "), t.userName);
    tableReset(t);
    t.fileName = path;
    platform::FileHandle f = fs::hold(path);
    if (f == platform::kNoFile) return reportErrorWithDetail(21, path);
    std::string text;
    if (!readWhole(f, path, text)) {
        fs::release(f);
        return rc::kNone;
    }
    t.file = f;
    if (text.empty()) {
        t.loadedFromFile = true;
        return reportErrorWithDetail(21, path);
    }
    loaded(t, std::move(text));
    return rc::kInstanceNumber;
}

int tableUnlock(DataTable& t) {
    if (t.file == platform::kNoFile) return reportErrorWithDetail(21, t.fileName), failedSave();
    std::string text;
    if (!tableText(t, text))
        return reportTextWithDetail(cp("Невозможно выделить память для записей таблицы "), tableName(t)), failedSave();
    // A failed write keeps the table and its hold: nothing is lost.
    if (!replaceWhole(t.fileName, text, &t.file)) return failedSave();
    fs::release(t.file);
    t.file = platform::kNoFile;
    textResult = t.fileName;
    tableReset(t);
    return rc::kText;
}

}  // namespace tivar
