// The data table model: records, row mapping, field access and editing
// (see data_table.h).
#include "table/data_table.h"

#include <cstring>
#include <new>

#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/module_table.h"
#include "core/numbers.h"
#include "core/values.h"
#include "core/variables.h"
#include "platform/files.h"

namespace tivar {
namespace {

// Longer chains of views than tables can exist mean a cycle.
constexpr int kViewDepthLimit = 1024;
// Used by compactStore: the store is rewritten only when at least 1 << 20 (1048576) bytes are dead
// and they make up half of it, so small edits don't each pay for a full copy.
constexpr std::size_t kCompactionSlack = 1 << 20;

// Owns every table, indexed by typeIndex; makeTableRecord never fills slot 0. Growing the vector
// moves only the unique_ptrs, so a DataTable* stays good until its slot is refilled or
// resetTableRecords runs.
std::vector<std::unique_ptr<DataTable>> records;

std::string cpText(const char* utf8) { return cp(utf8); }

// Also serves for the limits on text size and row count, not just for failed allocations.
int reportNoMemory(const DataTable& t) {
    return reportTextWithDetail(cpText("Невозможно выделить память для записей таблицы "), tableName(t));
}

// Values never carry a line end or a field separator into the text.
void sanitize(std::string& value) {
    for (char& ch : value)
        if (ch == '\r' || ch == '\n' || ch == '\t') ch = ' ';
}

// An upper bound on the bytes the lines cover: line ends that takeText leaves in the store belong
// to no line, yet are not counted in deadBytes. That suits its use for limit checks and
// reservations.
std::size_t liveBytes(const DataTable& t) { return t.store.size() - t.deadBytes; }

// Copies every line's bytes into a new store without the dead ones.
bool forceCompaction(DataTable& t) {
    // The reserve comes before any offset is changed and is large enough for all the lines, so
    // running out of memory can only strike while the table is still untouched. Line ends kept
    // from a loaded text are dropped here too.
    try {
        std::string next;
        next.reserve(liveBytes(t));
        for (TableLine& l : t.lines) {
            std::uint32_t at = static_cast<std::uint32_t>(next.size());
            next.append(t.store, l.offset, l.length);
            l.offset = at;
        }
        t.store.swap(next);
        t.deadBytes = 0;
        return true;
    } catch (const std::bad_alloc&) {
        return false;  // the text is intact, its dead bytes stay
    }
}

// Replaces the text of line i; false (after a report) when the table would
// outgrow its limit.
bool setLine(DataTable& t, std::size_t i, const std::string& text) {
    TableLine& l = t.lines[i];
    // A text that fits is written over the old one and the tail becomes dead: 7 bytes over a line
    // of 10 add 3 to deadBytes.
    if (text.size() <= l.length) {
        if (!text.empty()) std::memcpy(&t.store[l.offset], text.data(), text.size());
        t.deadBytes += l.length - text.size();
        l.length = static_cast<std::uint32_t>(text.size());
        compactStore(t);
        return true;
    }
    // The line lying last in the store can grow where it is. With offset 90, length 10 and a store
    // of 100, a text of 15 gives a store of 105; a line elsewhere would need 115, as its old bytes
    // stay behind.
    bool atEnd = std::size_t(l.offset) + l.length == t.store.size();
    std::size_t grown = atEnd ? t.store.size() - l.length + text.size() : t.store.size() + text.size();
    if (grown > kTableTextLimit) {
        // The retry happens at most once: compaction sets deadBytes to 0, so the second pass
        // either fits or reports.
        if (t.deadBytes > 0 && forceCompaction(t)) return setLine(t, i, text);
        reportNoMemory(t);
        return false;
    }
    try {
        TableLine& at = t.lines[i];
        if (atEnd) {
            // The old bytes are cut off rather than counted as dead, because the new text starts
            // at the same offset.
            t.store.resize(at.offset);
        } else {
            t.deadBytes += at.length;
            // Must be taken before the append, while the store's size is still the place where the
            // new text will begin. Offsets are 32-bit, so kTableTextLimit has to stay within that
            // range.
            at.offset = static_cast<std::uint32_t>(t.store.size());
        }
        t.store.append(text);
        at.length = static_cast<std::uint32_t>(text.size());
    } catch (const std::bad_alloc&) {
        reportNoMemory(t);
        return false;
    }
    compactStore(t);
    return true;
}

// Appends a new line at the end of the text.
bool appendLine(DataTable& t, std::string_view text) {
    // The + 2 leaves room for the header and an unended last line, neither of which is counted in
    // rows.
    if (t.store.size() + text.size() > kTableTextLimit || t.lines.size() >= std::size_t(kTableRowLimit) + 2) {
        reportNoMemory(t);
        return false;
    }
    try {
        t.lines.push_back({static_cast<std::uint32_t>(t.store.size()), static_cast<std::uint32_t>(text.size())});
        t.store.append(text.data(), text.size());
    } catch (const std::bad_alloc&) {
        // Tells which step failed. If push_back threw, the last record still ends inside the store
        // and stays; if the append threw, the new record ends past it and is removed. With a store
        // of 100 and a text of 5 that record would end at 105.
        if (t.lines.size() && t.lines.back().offset + std::size_t(t.lines.back().length) > t.store.size())
            t.lines.pop_back();
        reportNoMemory(t);
        return false;
    }
    return true;
}

// Rebuilds the store with `suffix(i)` appended to line i.
template <typename Suffix>
bool rebuildWithSuffixes(DataTable& t, std::size_t extra, Suffix suffix) {
    // `extra` is the total number of bytes all the suffixes add, not the number per line; it
    // serves both the limit check and the reservation.
    if (liveBytes(t) + extra > kTableTextLimit) {
        reportNoMemory(t);
        return false;
    }
    try {
        std::string next;
        next.reserve(liveBytes(t) + extra);
        // Text and line records are built aside and swapped in together, so a failure leaves the
        // table as it was. `suffix` is called for each line, including an unended last one, and
        // must only append to the string it gets.
        std::vector<TableLine> lines(t.lines.size());
        for (std::size_t i = 0; i < t.lines.size(); ++i) {
            std::size_t at = next.size();
            next.append(t.line(i));
            suffix(i, next);
            lines[i] = {static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(next.size() - at)};
        }
        t.store.swap(next);
        t.lines.swap(lines);
        t.deadBytes = 0;
    } catch (const std::bad_alloc&) {
        reportNoMemory(t);
        return false;
    }
    return true;
}

// The table at the end of t's chain of views (t itself when it is none);
// nullptr for a broken chain.
DataTable* sourceOf(const DataTable& t) {
    // Takes a single step, to the record numbered t.source; callers loop to reach the end of the
    // chain. A table naming itself as its source gives nullptr, and so does source 0.
    DataTable* s = tableRecord(t.source);
    return s == &t ? nullptr : s;
}

// Removes rows by their unsorted number u (removed[u], 0..rows; 0 = the
// header, base tables only); the sort order keeps the others' order.
void removeUnsorted(DataTable& t, const std::vector<char>& removed) {
    int n = t.rows;
    // A running count that turns old row numbers into new ones in one pass. With 5 rows and rows 2
    // and 4 removed, shift is 0,0,1,1,2,2, so row 3 becomes 2 and row 5 becomes 3.
    std::vector<std::int32_t> shift(static_cast<std::size_t>(n) + 1, 0);
    int gone = 0;
    for (int u = 0; u <= n; ++u) {
        if (removed[static_cast<std::size_t>(u)]) ++gone;
        shift[static_cast<std::size_t>(u)] = gone;  // removed rows up to u
    }
    if (gone == 0) return;
    if (t.sortMode != kFileOrder) {
        // The order is 1-based, so slot 0 is a filler that must be kept.
        std::vector<std::int32_t> next(1, 0);
        next.reserve(static_cast<std::size_t>(n - gone) + 1);
        for (int p = 1; p <= n; ++p) {
            int u = t.order[static_cast<std::size_t>(p)];
            // When the header is removed, every shift is at least 1 and row 1 can move to 0. It is
            // then the new header and must not stay in the sort order, hence the test for moved >
            // 0.
            int moved = u - shift[static_cast<std::size_t>(u)];
            // (Without its header, a table's first row serves as the header.)
            if (!removed[static_cast<std::size_t>(u)] && moved > 0) next.push_back(moved);
        }
        t.order.swap(next);
    }
    if (t.isView) {
        // Removing from a view only closes up its mapping, with slot 0 kept as filler; the source
        // keeps its rows. `w` never passes `u`, so the move in place overwrites nothing still to
        // be read.
        std::size_t w = 1;
        for (int u = 1; u <= n; ++u)
            if (!removed[static_cast<std::size_t>(u)]) t.viewRows[w++] = t.viewRows[static_cast<std::size_t>(u)];
        t.viewRows.resize(w);
        t.rows = n - gone;
        return;
    }
    std::size_t w = 0;
    // Runs over the lines, not the rows: an unended last line lies beyond n, has no entry in
    // `removed` and is kept.
    for (std::size_t u = 0; u < t.lines.size(); ++u) {
        if (u <= static_cast<std::size_t>(n) && removed[u]) {
            t.deadBytes += t.lines[u].length;
        } else {
            t.lines[w++] = t.lines[u];
        }
    }
    t.lines.resize(w);
    // Without its header the first row serves as the header.
    t.rows = n - gone > 0 ? n - gone : 0;
    // Reached only when the header went as well and no other line was left to replace it.
    if (t.lines.empty()) {
        tableClear(t);
        return;
    }
    // Line numbers have shifted, so whatever was indexed by id no longer matches the lines.
    t.idsStale = true;
    compactStore(t);
}

}  // namespace

// tableReset sets `file` to kNoFile after releasing it, which keeps the handle from being given
// back twice.
DataTable::~DataTable() {
    if (file != platform::kNoFile) platform::fs::close(file);
}

// --- records ---------------------------------------------------------------------

DataTable* tableRecord(int typeIndex) {
    // Slots that were only created by growing the vector hold no table and give nullptr as well.
    if (typeIndex < 1 || static_cast<std::size_t>(typeIndex) >= records.size()) return nullptr;
    return records[static_cast<std::size_t>(typeIndex)].get();
}

DataTable* makeTableRecord(int instance, int typeIndex) {
    if (typeIndex < 1) return nullptr;
    try {
        if (records.size() <= static_cast<std::size_t>(typeIndex))
            records.resize(static_cast<std::size_t>(typeIndex) + 1);
        // A record already at this index is destroyed here, which closes its file and leaves
        // earlier pointers to it dangling.
        records[static_cast<std::size_t>(typeIndex)] = std::make_unique<DataTable>();
    } catch (const std::bad_alloc&) {
        reportText(cpText("Невозможно создать элемент Таблица!"));
        return nullptr;
    }
    DataTable* t = records[static_cast<std::size_t>(typeIndex)].get();
    t->instance = instance;
    t->typeIndex = typeIndex;
    return t;
}

DataTable* tableOfInstance(int instance) {
    // Instance numbers run from 1 to count; the range is checked before the module table is read.
    // An instance of another type gives nullptr.
    if (instance < 1 || static_cast<std::uint32_t>(instance) > moduleTable.count) return nullptr;
    const ModuleInstance& m = moduleTable[static_cast<std::uint32_t>(instance)];
    return m.type == mt::kTable ? tableRecord(m.typeIndex) : nullptr;
}

void resetTableRecords() { records.clear(); }

std::string tableName(const DataTable& t) {
    // The name is found through the instance's variable; when either number is out of range the
    // result is empty, so reports can call this for a table without a variable.
    if (t.instance < 1 || static_cast<std::uint32_t>(t.instance) > moduleTable.count) return {};
    int v = moduleTable[static_cast<std::uint32_t>(t.instance)].variable;
    if (v < 1 || static_cast<std::uint32_t>(v) > variableTable.count) return {};
    return variableTable[static_cast<std::uint32_t>(v)].name.c_str();
}

// --- reading ---------------------------------------------------------------------------

int columnCount(const DataTable& t) {
    // Walks to the base table instead of reading t.columns, because a view holds only a copy that
    // goes out of date when columns are added through its source. A broken or overlong chain
    // counts as 0 columns.
    const DataTable* cur = &t;
    for (int depth = 0; cur->isView; ++depth) {
        cur = sourceOf(*cur);
        if (!cur || depth > kViewDepthLimit) return 0;
    }
    return cur->columns;
}

DataTable* baseRow(DataTable& t, int r, int& line) {
    // Each level applies two maps: `order` turns a visible row into an unsorted one, then
    // `viewRows` turns that into a visible row of the source, where the loop starts again. If
    // order[1] is 3 and viewRows[3] is 8, row 1 of the view is row 8 of its source. Row 0 skips
    // both maps and ends at the base's header.
    DataTable* cur = &t;
    for (int depth = 0; depth <= kViewDepthLimit; ++depth) {
        // Checked anew at each level, since a source may have lost rows after the view was made.
        if (r < 0 || r > cur->rows) return nullptr;
        if (r > 0 && cur->sortMode != kFileOrder) r = cur->order[static_cast<std::size_t>(r)];
        if (!cur->isView) {
            // Catches a base without any text, where even row 0 has no line.
            if (static_cast<std::size_t>(r) >= cur->lines.size()) return nullptr;
            line = r;
            return cur;
        }
        if (r > 0) r = cur->viewRows[static_cast<std::size_t>(r)];
        cur = sourceOf(*cur);
        if (!cur) return nullptr;
    }
    return nullptr;
}

std::string_view fieldOf(std::string_view line, int c) {
    // Fields are short: a plain scan beats a library search here.
    const char* p = line.data();
    const char* end = p + line.size();
    for (int f = 1; f < c; ++f) {
        while (p != end && *p != '\t') ++p;
        // A row may have fewer fields than the table has columns: field 3 of "a\tb" is empty, not
        // an error.
        if (p == end) return {};
        ++p;
    }
    const char* q = p;
    while (q != end && *q != '\t') ++q;
    // The result points into the line's own bytes, so it must not be used after the store has been
    // edited or compacted.
    return {p, static_cast<std::size_t>(q - p)};
}

double readNumber(std::string_view f) {
    // The common short decimal is read here exactly as the general reading
    // reads it (an exact integer divided by an exact power of ten is rounded
    // once); anything else goes to the general reading.
    static const double kPowers[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::size_t i = 0, n = f.size();
    if (n == 0) return 0;
    if (n > 2 && (f[n - 2] == ',' || f[n - 3] == ',')) {
        // «10950,50» is the number the field's read form shows (10950.50),
        // not 10950: the comma rule first.
        std::string withPoint(f);
        // Works on a copy, as the field lies in the store. The recursion goes one level deep,
        // because it runs only when no comma is left. «1,234,56» fails the rule, stays as it is
        // and reads as 1 below.
        applyCommaRule(withPoint);
        if (withPoint.find(',') == std::string::npos) return readNumber(withPoint);
    }
    if (f[0] == ' ' || (f[0] >= '\t' && f[0] <= '\r')) return parseNumber(f);
    bool negative = false;
    if (f[i] == '-' || f[i] == '+') negative = f[i++] == '-';
    std::uint64_t m = 0;
    int digits = 0, fraction = 0;
    // Stops after a 16th digit, which still fits 64 bits but sends the field to parseNumber. Up to
    // 15 digits a double holds the integer exactly. Leading zeros count as digits too.
    for (; i < n && f[i] >= '0' && f[i] <= '9' && digits <= 15; ++i, ++digits)
        m = m * 10 + static_cast<unsigned>(f[i] - '0');
    if (i < n && f[i] == '.') {
        for (++i; i < n && f[i] >= '0' && f[i] <= '9' && digits <= 15; ++i, ++digits, ++fraction)
            m = m * 10 + static_cast<unsigned>(f[i] - '0');
    }
    // No digits at all, as in "-" or "abc", reads as 0.
    if (digits == 0) return 0;
    // This test must come before the division: it also keeps `fraction` within the 16 entries of
    // kPowers.
    if (digits > 15 || (i < n && (f[i] == 'e' || f[i] == 'E' || (f[i] >= '0' && f[i] <= '9')))) return parseNumber(f);
    // For "-12.5", m is 125 and fraction is 1, so 125 / 10 gives 12.5 and the sign is applied
    // last. Other text after the number is ignored: "12abc" is 12.
    double v = static_cast<double>(m) / kPowers[fraction];
    return negative ? -v : v;
}

bool rawField(DataTable& t, int r, int c, std::string_view& out) {
    int line = 0;
    // Fails without a report, leaving `out` untouched, and applies no comma rule; tableGetField is
    // the variant that reports.
    DataTable* base = c >= 1 ? baseRow(t, r, line) : nullptr;
    if (!base) return false;
    out = fieldOf(base->line(static_cast<std::size_t>(line)), c);
    return true;
}

void applyCommaRule(std::string& f) {
    std::size_t n = f.size();
    if (n <= 2) return;
    // Only a comma followed by one or two characters counts: «12,5» and «10950,50» qualify, while
    // «1,234» stays unchanged. The length check above makes f[n - 3] valid.
    std::size_t comma = f[n - 2] == ',' ? n - 2 : f[n - 3] == ',' ? n - 3 : std::string::npos;
    if (comma == std::string::npos) return;
    // Only a number: an optional sign, digits, the comma, one or two digits.
    std::size_t i = (f[0] == '-' || f[0] == '+') ? 1 : 0;
    for (; i < comma; ++i)
        if (f[i] < '0' || f[i] > '9') return;
    for (i = comma + 1; i < n; ++i)
        if (f[i] < '0' || f[i] > '9') return;
    f[comma] = '.';
}

// The size is tested first so that s[2] and s[5] exist. Only the length and the two points are
// checked, not the digits: 12.05.2024 and 12.05.24 pass, and so would letters in their place.
bool looksLikeDate(std::string_view s) { return (s.size() == 10 || s.size() == 8) && s[2] == '.' && s[5] == '.'; }

bool columnReadable(DataTable& t, int c) {
    if (c < 1) return reportTextWithDetail(cpText("Колонка не может быть нулевой в таблице "), tableName(t)), false;
    if (c > columnCount(t))
        return reportTextWithDetail(cpText("Номер запрашиваемой колонки больше количества колонок в таблице "),
                                    tableName(t)),
               false;
    return true;
}

int tableGetField(DataTable& t, int r, int c, std::string& out, bool dateKeyMode) {
    if (c < 1) return reportTextWithDetail(cpText("Колонка не может быть нулевой в таблице "), tableName(t));
    if (r < 0) return reportTextWithDetail(cpText("Номер строки не может быть отрицательным, таблица: "), tableName(t));
    if (r > t.rows)
        return reportTextWithDetail(cpText("Номер запрашиваемой строки больше количества строк в таблице "),
                                    tableName(t));
    if (c > columnCount(t))
        return reportTextWithDetail(cpText("Номер запрашиваемой колонки больше количества колонок в таблице "),
                                    tableName(t));
    // Being within t.rows is not enough for a view, whose source may have shrunk, so the lookup
    // can still fail after the checks above.
    int line = 0;
    DataTable* base = baseRow(t, r, line);
    if (!base) {
        // A view whose source has lost the row, or no text at all.
        if (!t.isView) return reportText(cpText("Пустая таблица!"));
        return reportTextWithDetail(cpText("Номер запрашиваемой строки больше количества строк в таблице "),
                                    tableName(t));
    }
    std::string_view f = fieldOf(base->line(static_cast<std::size_t>(line)), c);
    out.assign(f.data(), f.size());
    if (dateKeyMode && looksLikeDate(f)) {
        // In this mode the two results differ: textResult keeps the date as written, while `out`
        // is turned into its key. Otherwise both get the field after the comma rule.
        textResult.assign(f.data(), f.size());
        dateKey(out);
    } else {
        applyCommaRule(out);
        textResult = out;
    }
    return rc::kText;
}

RowReader::RowReader(DataTable& t) : rows_(t.rows) {
    // An unsorted base table needs no map, since row r is line r. Otherwise the rows are resolved
    // once here, so the reader holds good only while the table, its order and its sources stay
    // unchanged.
    if (!t.isView && t.sortMode == kFileOrder) {
        base_ = &t;
        direct_ = true;
        return;
    }
    int line = 0;
    base_ = baseRow(t, 0, line);
    if (!base_) return;
    // -1 marks a row without a line, including one whose chain ends in another base than the
    // header's; field() then returns false for it.
    lineOf_.assign(static_cast<std::size_t>(rows_) + 1, -1);
    for (int r = 1; r <= rows_; ++r) {
        DataTable* b = baseRow(t, r, line);
        if (b == base_) lineOf_[static_cast<std::size_t>(r)] = line;
    }
}

bool RowReader::field(int r, int c, std::string_view& out) {
    if (!base_ || r < 1 || r > rows_ || c < 1) return false;
    int line = r;
    if (!direct_) {
        // Mapped rows jump about in memory, so data is fetched ahead in two stages: the line
        // record 32 rows early, then the text 16 rows early, when the record giving its offset
        // should be at hand. These are hints and do not affect the result.
        constexpr int kAhead = 16;
        if (r + 2 * kAhead <= rows_) {
            std::int32_t far = lineOf_[static_cast<std::size_t>(r + 2 * kAhead)];
            if (far >= 0) __builtin_prefetch(&base_->lines[static_cast<std::size_t>(far)]);
        }
        if (r + kAhead <= rows_) {
            std::int32_t near = lineOf_[static_cast<std::size_t>(r + kAhead)];
            if (near >= 0)
                __builtin_prefetch(base_->store.data() + base_->lines[static_cast<std::size_t>(near)].offset);
        }
        line = lineOf_[static_cast<std::size_t>(r)];
        if (line < 0) return false;
    }
    if (static_cast<std::size_t>(line) >= base_->lines.size()) return false;
    out = fieldOf(base_->line(static_cast<std::size_t>(line)), c);
    return true;
}

double RowReader::number(int r, int c) {
    std::string_view f;
    // A missing row or field counts as 0, so sums need no check of their own.
    return field(r, c, f) ? readNumber(f) : 0;
}

double tableGetNumber(DataTable& t, int r, int c) {
    std::string_view f;
    return rawField(t, r, c, f) ? readNumber(f) : 0;
}

int columnOfName(DataTable& t, std::string_view name) {
    int line = 0;
    // Names live in the base's header, so a view finds the same columns as its source.
    DataTable* base = baseRow(t, 0, line);
    if (!base) return 0;
    std::string_view header = base->line(static_cast<std::size_t>(line));
    int c = 1;
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = header.find('\t', start);
        std::string_view f = header.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
        // The first match wins, ignoring case: in "A\tB\tb" the name "b" gives 2. The result 0
        // means not found, as columns count from 1.
        if (equalsNoCase(f, name)) return c;
        if (tab == std::string_view::npos) return 0;
        start = tab + 1;
        ++c;
    }
}

// --- editing --------------------------------------------------------------------------------

int tableSetField(DataTable& t, int r, int c, std::string value) {
    if (r < 0) return reportTextWithDetail(cpText("Номер строки меньше нуля. Таблица: "), tableName(t)), 0;
    if (r > t.rows)
        return reportTextWithDetail(cpText("Номер строки больше чем количество строк в таблице "), tableName(t)), 0;
    if (c < 1) return reportTextWithDetail(cpText("Колонка не может быть нулевой в таблице "), tableName(t)), 0;
    if (c > columnCount(t)) return reportText(cpText("Номер колонки больше чем количество колонок!")), 0;
    // Done before any length is compared or text built, since a tab in the value would shift all
    // later fields of the row.
    sanitize(value);
    int line = 0;
    // The write goes to the base table, so a change made through a view shows in its source and in
    // the other views of it.
    DataTable* base = baseRow(t, r, line);
    if (!base)
        return reportTextWithDetail(cpText("Номер строки больше чем количество строк в таблице "), tableName(t)), 0;
    std::string_view l = base->line(static_cast<std::size_t>(line));
    std::size_t start = 0;
    int f = 1;
    // Leaves `f` as the last field reached and `start` as its offset; f < c afterwards means the
    // row is too short.
    for (; f < c; ++f) {
        std::size_t tab = l.find('\t', start);
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    std::string next;
    if (f < c) {
        // A row with fewer fields: it gets the missing ones, empty.
        next.reserve(l.size() + static_cast<std::size_t>(c - f) + value.size());
        next.assign(l.data(), l.size());
        // For "a\tb" and column 4 the loop stops at f = 2, and two tabs are added before the
        // value: "a\tb\t\tvalue".
        next.append(static_cast<std::size_t>(c - f), '\t');
        next += value;
    } else {
        std::size_t end = l.find('\t', start);
        if (end == std::string_view::npos) end = l.size();
        // A value of the same length is overwritten in place, which moves no line and makes no
        // dead bytes.
        if (end - start == value.size()) {
            if (!value.empty())
                std::memcpy(&base->store[base->lines[static_cast<std::size_t>(line)].offset + start], value.data(),
                            value.size());
            textResult = value;
            return rc::kInstanceNumber;
        }
        // `l` points into the store, so the new line is put together in a separate string before
        // setLine changes anything there.
        next.reserve(l.size() - (end - start) + value.size());
        next.assign(l.data(), start);
        next += value;
        next.append(l.data() + end, l.size() - end);
    }
    if (!setLine(*base, static_cast<std::size_t>(line), next)) return 0;
    textResult = value;
    return rc::kInstanceNumber;
}

int tableSetNumber(DataTable& t, int r, int c, std::int32_t value) {
    return tableSetField(t, r, c, std::to_string(value));
}

namespace {

// Appends one empty row to a base table with columns.
bool appendRow(DataTable& t) {
    if (t.rows >= kTableRowLimit) {
        reportNoMemory(t);
        return false;
    }
    // For "h\r\na" the line "a" is not yet a row and rows is 0; here it becomes row 1 and the new
    // one row 2. A lone open line is the header and adds no row.
    if (t.openLast) {
        // The unended last line gets its line end first, and so becomes a row.
        t.openLast = false;
        if (t.lines.size() > 1) {
            ++t.rows;
            if (t.sortMode != kFileOrder) t.order.push_back(t.rows);
        }
    }
    // One tab fewer than columns. The table must have at least one column, or the count would wrap
    // round to a huge size.
    std::string tabs(static_cast<std::size_t>(t.columns - 1), '\t');
    if (!appendLine(t, tabs)) return false;
    ++t.rows;
    // A new row goes to the end of a sorted table; its place is not looked up.
    if (t.sortMode != kFileOrder) t.order.push_back(t.rows);
    return true;
}

}  // namespace

int tableNewRow(DataTable& t) {
    if (t.isView) {
        DataTable* s = sourceOf(t);
        if (!s || columnCount(t) == 0) return reportError(23);
        // The source gets its row first, through its own sources if it is a view too. The new row
        // is then the last visible one there even if it is sorted, so s->rows is the right number
        // to map.
        if (tableNewRow(*s) != rc::kInstanceNumber) return rc::kNone;
        t.viewRows.push_back(s->rows);
        ++t.rows;
        if (t.sortMode != kFileOrder) t.order.push_back(t.rows);
        return rc::kInstanceNumber;
    }
    if (t.columns == 0) return reportError(23);
    return appendRow(t) ? rc::kInstanceNumber : rc::kNone;
}

int tableNewRows(DataTable& t, long long n) {
    if (n <= 0) return rc::kInstanceNumber;
    if (t.isView || t.columns == 0) {
        int r = 1;
        // A failed row does not end the loop unless a quit has been posted too; the result is that
        // of the last row tried.
        for (long long i = 0; i < n; ++i) {
            r = tableNewRow(t);
            if (r != 1 && platform::quitPosted()) break;
        }
        return r;
    }
    // The size is estimated in double so that a huge n cannot overflow the product.
    if (n > static_cast<long long>(kTableRowLimit) - t.rows ||
        static_cast<double>(n) * t.columns + static_cast<double>(t.store.size()) > static_cast<double>(kTableTextLimit))
        return reportNoMemory(t);
    try {
        // Reserving everything first means a shortage of memory is normally met before any row has
        // been added.
        t.lines.reserve(t.lines.size() + static_cast<std::size_t>(n));
        t.store.reserve(t.store.size() + static_cast<std::size_t>(n) * static_cast<std::size_t>(t.columns - 1));
        if (t.sortMode != kFileOrder) t.order.reserve(t.order.size() + static_cast<std::size_t>(n) + 1);
    } catch (const std::bad_alloc&) {
        return reportNoMemory(t);
    }
    for (long long i = 0; i < n; ++i)
        if (!appendRow(t)) return rc::kNone;
    return rc::kInstanceNumber;
}

int tableNewColumns(DataTable& t, long long n) {
    if (n <= 0) return rc::kInstanceNumber;
    if (t.isView) {
        DataTable* s = sourceOf(t);
        if (!s) return rc::kInstanceNumber;
        int r = tableNewColumns(*s, n);
        // The view's copy of the count is refreshed even when the source refused the columns.
        t.columns = columnCount(t);
        return r;
    }
    // The fresh header made below already is the first column: three columns on an empty table are
    // one empty name plus two tabs.
    long long added = t.columns == 0 ? n - 1 : n;
    if (static_cast<double>(added) * static_cast<double>(t.rows + 1) + static_cast<double>(liveBytes(t)) >
            static_cast<double>(kTableTextLimit) ||
        n > kTableRowLimit)
        return reportNoMemory(t);
    if (t.columns == 0) {
        // A new header of one empty name.
        t.store.clear();
        t.lines.assign(1, TableLine{0, 0});
        t.openLast = false;
        t.deadBytes = 0;
        t.rows = 0;
        t.sortMode = kFileOrder;
        t.order.clear();
        t.columns = 1;
    }
    if (added == 0) return rc::kInstanceNumber;
    std::size_t tabs = static_cast<std::size_t>(added);
    std::size_t rowLines = static_cast<std::size_t>(t.rows) + 1;
    // One run of tabs goes to the header and to each row; 2 columns on 4 rows add 2 * 5 = 10
    // bytes. An unended last line lies beyond rowLines and gets none.
    if (!rebuildWithSuffixes(t, tabs * rowLines, [&](std::size_t i, std::string& s) {
            if (i < rowLines) s.append(tabs, '\t');
        }))
        return rc::kNone;
    t.columns += static_cast<int>(added);
    return rc::kInstanceNumber;
}

int tableNewColumn(DataTable& t, const std::string& name) {
    std::string clean = name;
    sanitize(clean);
    if (t.isView) {
        DataTable* s = sourceOf(t);
        if (!s) return rc::kInstanceNumber;
        int r = tableNewColumn(*s, clean);
        t.columns = columnCount(t);
        return r;
    }
    if (t.columns == 0) {
        if (clean.size() > kTableTextLimit) return reportNoMemory(t);
        t.store = clean;
        t.lines.assign(1, TableLine{0, static_cast<std::uint32_t>(clean.size())});
        t.openLast = false;
        t.deadBytes = 0;
        t.rows = 0;
        t.sortMode = kFileOrder;
        t.order.clear();
        t.columns = 1;
        return rc::kInstanceNumber;
    }
    std::size_t rowLines = static_cast<std::size_t>(t.rows) + 1;
    // One tab per line plus the name in the header: "Sum" on 4 rows adds 5 + 3 = 8 bytes.
    if (!rebuildWithSuffixes(t, rowLines + clean.size(), [&](std::size_t i, std::string& s) {
            if (i == 0) {
                s += '\t';
                s += clean;
            } else if (i < rowLines) {
                s += '\t';
            }
        }))
        return rc::kNone;
    ++t.columns;
    return rc::kInstanceNumber;
}

int tableRemoveRow(DataTable& t, int r) {
    if (r < 0 || r > t.rows) return 0;
    // A view has no header line of its own to remove.
    if (t.isView && r == 0) return 0;
    // `r` is a visible row number, while removeUnsorted works with unsorted ones.
    int u = r > 0 && t.sortMode != kFileOrder ? t.order[static_cast<std::size_t>(r)] : r;
    std::vector<char> removed(static_cast<std::size_t>(t.rows) + 1, 0);
    removed[static_cast<std::size_t>(u)] = 1;
    removeUnsorted(t, removed);
    return rc::kInstanceNumber;
}

void removeRows(DataTable& t, const std::vector<char>& removedVisible) {
    // All visible numbers are translated before anything is removed, so none of them shifts
    // midway. `removedVisible` needs rows + 1 entries; entry 0 is ignored, and the header stays.
    std::vector<char> removed(static_cast<std::size_t>(t.rows) + 1, 0);
    for (int p = 1; p <= t.rows; ++p) {
        if (!removedVisible[static_cast<std::size_t>(p)]) continue;
        int u = t.sortMode != kFileOrder ? t.order[static_cast<std::size_t>(p)] : p;
        removed[static_cast<std::size_t>(u)] = 1;
    }
    removeUnsorted(t, removed);
}

void tableClear(DataTable& t) {
    // The open file, its name and the id index are left alone; tableReset drops those as well.
    t.store.clear();
    t.store.shrink_to_fit();
    t.lines.clear();
    t.openLast = false;
    t.deadBytes = 0;
    t.columns = 0;
    t.rows = 0;
    t.sortMode = kFileOrder;
    t.order.clear();
    t.loadedFromFile = false;
    // An emptied view is an empty table of its own.
    t.isView = false;
    t.source = 0;
    t.viewRows.clear();
}

void tableReset(DataTable& t) {
    if (t.file != platform::kNoFile) {
        platform::fs::release(t.file);
        // Without this the destructor would close a handle already released.
        t.file = platform::kNoFile;
    }
    tableClear(t);
    t.idIndex.clear();
    t.sparseIds.clear();
    t.idsSparse = false;
    t.idsStale = false;
    t.highestId = 0;
    t.fileName.clear();
}

void tableDetach(DataTable& t) {
    // Unlike tableClear, this keeps the store, the line records and the file, and only cuts the
    // links to a source, the sorting and the id index.
    t.sortMode = kFileOrder;
    t.order.clear();
    t.idIndex.clear();
    t.sparseIds.clear();
    t.idsSparse = false;
    t.highestId = 0;
    if (t.isView) {
        t.viewRows.clear();
        t.isView = false;
    }
    t.source = 0;
    t.columns = 0;
    t.rows = 0;
}

// --- whole texts --------------------------------------------------------------------------------

void takeText(DataTable& t, std::string text) {
    // Line ends stay in the store as gaps between the lines. Sort mode, order and view state are
    // not touched, so they must already be those of an unsorted base table.
    t.store.swap(text);
    t.lines.clear();
    t.deadBytes = 0;
    t.openLast = false;
    if (t.store.empty()) {
        t.rows = t.columns = 0;
        return;
    }
    const char* data = t.store.data();
    std::size_t size = t.store.size(), start = 0;
    while (start < size) {
        // A '\r' ends a line and one '\n' after it is skipped; a '\n' on its own stays part of the
        // line.
        const void* cr = std::memchr(data + start, '\r', size - start);
        if (!cr) break;
        std::size_t at = static_cast<std::size_t>(static_cast<const char*>(cr) - data);
        t.lines.push_back({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(at - start)});
        start = at + 1;
        if (start < size && data[start] == '\n') ++start;
    }
    if (start < size || t.lines.empty()) {
        t.lines.push_back({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(size - start)});
        t.openLast = true;
    }
    // "h1\th2\r\na\tb\r\nc" gives three lines, the last one open, so 2 are ended and rows is 1;
    // the header's one tab makes 2 columns.
    std::size_t ended = t.lines.size() - (t.openLast ? 1 : 0);
    t.rows = ended > 1 ? static_cast<int>(ended - 1) : 0;
    std::string_view header = t.line(0);
    int tabs = 0;
    for (char ch : header) tabs += ch == '\t';
    t.columns = tabs + 1;
}

bool tableText(DataTable& t, std::string& out) {
    out.clear();
    try {
        // A view is written in its visible order, skipping rows its source has lost, and each line
        // gets a line end. A base table is written in line order even when it is sorted.
        if (t.isView) {
            int line = 0;
            DataTable* base = baseRow(t, 0, line);
            if (!base) return true;
            out.append(base->line(static_cast<std::size_t>(line)));
            out += "\r\n";
            for (int r = 1; r <= t.rows; ++r) {
                base = baseRow(t, r, line);
                if (!base) continue;
                out.append(base->line(static_cast<std::size_t>(line)));
                out += "\r\n";
            }
            return true;
        }
        out.reserve(liveBytes(t) + 2 * t.lines.size());
        for (std::size_t i = 0; i < t.lines.size(); ++i) {
            out.append(t.line(i));
            // An unended last line is written back without a line end, so loading the text again
            // gives the same rows.
            if (i + 1 < t.lines.size() || !t.openLast) out += "\r\n";
        }
    } catch (const std::bad_alloc&) {
        out.clear();
        return false;
    }
    return true;
}

void compactStore(DataTable& t) {
    // With 3 MiB in the store, 1 MiB dead is not enough but 1.5 MiB is. Compaction moves the text,
    // so views of fields taken earlier become invalid; if it fails, the table stays usable and the
    // result can be ignored.
    if (t.deadBytes >= kCompactionSlack && t.deadBytes * 2 >= t.store.size()) forceCompaction(t);
}

}  // namespace tivar
