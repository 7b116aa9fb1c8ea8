// Loading, saving and holding table files (see table_file.h).
#include "table/table_file.h"

#include <new>

#include "core/cp1251.h"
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

// Writes `text` over the whole file from its start. When that fails the
// previous bytes are written back, so the file stays as it was.
bool writeWhole(platform::FileHandle f, const std::string& text, bool keepOld) {
    std::string old;
    bool haveOld = false;
    if (keepOld) {
        long long size = fs::size(f);
        if (size > 0 && static_cast<unsigned long long>(size) <= kTableTextLimit) {
            try {
                old.resize(static_cast<std::size_t>(size));
                haveOld = fs::seek(f, 0) && fs::read(f, &old[0], old.size()) == size;
            } catch (const std::bad_alloc&) {
                haveOld = false;
            }
        } else {
            haveOld = size == 0;
        }
    }
    bool ok = fs::seek(f, 0) && fs::write(f, text.data(), text.size()) == static_cast<long long>(text.size()) &&
              fs::setEnd(f) && fs::flush(f);
    if (!ok && haveOld) {
        if (fs::seek(f, 0)) {
            fs::write(f, old.data(), old.size());
            fs::setEnd(f);
            fs::flush(f);
        }
    }
    return ok;
}

int savedAs(DataTable& t, const std::string& path) {
    t.fileName = path;
    textResult = path;
    return 3;
}

int failedSave() {
    numericResult = 0;
    return 2;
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
    if (!ok) return -1;
    if (text.empty()) {
        t.loadedFromFile = true;
        return reportErrorWithDetail(21, path);
    }
    loaded(t, std::move(text));
    return 1;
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
        // The table holds this file without sharing: it writes through its handle.
        if (!writeWhole(t.file, text, true)) return reportError(3), failedSave();
        return savedAs(t, path);
    }
    if (t.loadedFromFile) {
        fs::OpenMode mode;
        mode.access = fs::Access::ReadWrite;
        mode.share = fs::Share::ReadWrite;
        mode.disposition = fs::Disposition::OpenExisting;
        mode.writeThrough = true;
        platform::FileHandle f = fs::open(path, mode);
        if (f == platform::kNoFile) return reportErrorWithDetail(21, path), failedSave();
        bool ok = writeWhole(f, text, true);
        fs::close(f);
        if (!ok) return reportError(3), failedSave();
        return savedAs(t, path);
    }
    // A new file, or one replaced entirely: opened without sharing, and an
    // existing one is not emptied before the new text is in.
    fs::OpenMode mode;
    mode.access = fs::Access::ReadWrite;
    mode.share = fs::Share::None;
    mode.disposition = fs::Disposition::OpenExisting;
    bool created = false;
    platform::FileHandle f = fs::open(path, mode);
    if (f == platform::kNoFile) {
        if (fs::attributes(path) != fs::kInvalidAttributes) return reportError(3), failedSave();
        mode.disposition = fs::Disposition::CreateNew;
        f = fs::open(path, mode);
        if (f == platform::kNoFile) return reportError(3), failedSave();
        created = true;
    }
    bool ok = writeWhole(f, text, !created);
    fs::close(f);
    if (!ok) {
        if (created) fs::remove(path);
        return reportError(3), failedSave();
    }
    return savedAs(t, path);
}

int tableLock(DataTable& t, const std::string& path) {
    if (t.file != platform::kNoFile) reportTextWithDetail(cp("Файл занят пользователем: "), t.userName);
    tableReset(t);
    t.fileName = path;
    fs::OpenMode mode;
    mode.access = fs::Access::ReadWrite;
    mode.share = fs::Share::None;
    mode.disposition = fs::Disposition::OpenExisting;
    mode.writeThrough = true;
    platform::FileHandle f = fs::open(path, mode);
    if (f == platform::kNoFile) return reportErrorWithDetail(21, path);
    std::string text;
    if (!readWhole(f, path, text)) {
        fs::close(f);
        return -1;
    }
    t.file = f;
    if (text.empty()) {
        t.loadedFromFile = true;
        return reportErrorWithDetail(21, path);
    }
    loaded(t, std::move(text));
    return 1;
}

int tableUnlock(DataTable& t) {
    if (t.file == platform::kNoFile) return reportErrorWithDetail(21, t.fileName), failedSave();
    std::string text;
    if (!tableText(t, text))
        return reportTextWithDetail(cp("Невозможно выделить память для записей таблицы "), tableName(t)), failedSave();
    // A failed write keeps the table and its hold: nothing is lost.
    if (!writeWhole(t.file, text, true)) return reportError(3), failedSave();
    fs::close(t.file);
    t.file = platform::kNoFile;
    textResult = t.fileName;
    tableReset(t);
    return 3;
}

}  // namespace tivar
