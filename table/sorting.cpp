// Sorting (see sorting.h).
#include "table/sorting.h"

#include <algorithm>
#include <array>
#include <new>
#include <utility>

#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/member_call.h"
#include "core/numbers.h"
#include "core/values.h"
#include "core/vocabulary.h"
#include "resources/word_ids.h"

namespace tivar {
namespace {

// Orders the rows of a table by number, date or text while the text stays in place. Each sort
// reads one key per visible row, sorts the visible positions by these keys, and hands them to
// setOrder, which turns them into the order index. Rows with equal keys keep their present order,
// so sorting by one column and then by another leaves the first as the order within ties. Text
// keys are strings of alphabetical ranks, which makes comparing two rows a plain byte comparison.
constexpr int kWordString = wd::kString, kWordNumber = wd::kNumber, kWordDate = wd::kDate;

// The rank of every byte in the alphabetical order (letters of both cases
// share one).
const std::array<unsigned char, 256>& ranks() {
    // Built on the first call and kept, since filling it takes many calls of compareAlphabetic.
    static const std::array<unsigned char, 256> table = [] {
        std::array<int, 256> bytes{};
        for (int i = 0; i < 256; ++i) bytes[static_cast<std::size_t>(i)] = i;
        auto single = [](int b) { return std::string(1, static_cast<char>(b)); };
        std::stable_sort(bytes.begin(), bytes.end(),
                         [&](int a, int b) { return compareAlphabetic(single(a), single(b)) < 0; });
        std::array<unsigned char, 256> r{};
        int rank = 0;
        for (std::size_t i = 0; i < 256; ++i) {
            // The rank rises only between neighbours that compare as different, so equal bytes
            // share one. It is at most 255 and fits a byte.
            if (i > 0 && compareAlphabetic(single(bytes[i - 1]), single(bytes[i])) != 0) ++rank;
            r[static_cast<std::size_t>(bytes[i])] = static_cast<unsigned char>(rank);
        }
        return r;
    }();
    return table;
}

// The read form of a field in date-key mode: a date as its DateKey, any
// other field with the comma rule.
void dateModeField(std::string_view raw, std::string& out) {
    out.assign(raw.data(), raw.size());
    if (looksLikeDate(raw))
        dateKey(out);
    else
        applyCommaRule(out);
}

// Makes `sorted` (visible positions 1..rows in their new order) the table's
// order: positions are turned into rows of the unsorted numbering.
void setOrder(DataTable& t, const std::vector<std::int32_t>& sorted, int mode) {
    // Built apart and swapped in at the end, because the old order is still read in the loop.
    // Element 0 stays unused, as rows count from 1.
    std::vector<std::int32_t> next(sorted.size() + 1, 0);
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        std::int32_t p = sorted[i];
        // With order {0, 3, 1, 2} and sorted {2, 3, 1}, position 2 is row 1, position 3 is row 2
        // and position 1 is row 3, so the new order is {0, 1, 2, 3}.
        next[i + 1] = t.sortMode != kFileOrder ? t.order[static_cast<std::size_t>(p)] : p;
    }
    t.order.swap(next);
    // Set last: the loop above needs the old mode to know whether t.order applies.
    t.sortMode = mode;
}

int sortByNumbers(DataTable& t, int column, bool dates) {
    std::vector<std::pair<double, std::int32_t>> keys(static_cast<std::size_t>(t.rows));
    std::string field;
    RowReader rows(t);
    for (int r = 1; r <= t.rows; ++r) {
        // In a date sort, a row without the field keeps this 0 and sorts among the zero keys.
        double key = 0;
        if (dates) {
            std::string_view raw;
            if (rows.field(r, column, raw)) {
                dateModeField(raw, field);
                key = integerOfText(field);
            }
        } else {
            key = rows.number(r, column);
        }
        keys[static_cast<std::size_t>(r - 1)] = {key, r};
    }
    // Equal keys keep their order: the position decides between them.
    std::sort(keys.begin(), keys.end());
    std::vector<std::int32_t> sorted(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) sorted[i] = keys[i].second;
    setOrder(t, sorted, kNumberSorted);
    return rc::kInstanceNumber;
}

// Sorts by the collation keys of the rows (keys[r - 1] for row r).
void sortByKeys(DataTable& t, const std::vector<std::string>& keys) {
    std::vector<std::int32_t> sorted(keys.size());
    for (std::size_t i = 0; i < sorted.size(); ++i) sorted[i] = static_cast<std::int32_t>(i + 1);
    // std::string compares its characters as unsigned bytes, so ranks above 127 sort after the
    // lower ones. A key that is the start of another comes first, and an empty key comes before
    // all others.
    std::stable_sort(sorted.begin(), sorted.end(), [&](std::int32_t a, std::int32_t b) {
        return keys[static_cast<std::size_t>(a - 1)] < keys[static_cast<std::size_t>(b - 1)];
    });
    setOrder(t, sorted, kTextSorted);
}

}  // namespace

// Adds one rank byte for each byte of the text and keeps what the key already holds, so the fields
// of several columns can form one key.
void appendCollationKey(std::string& key, std::string_view text) {
    const auto& r = ranks();
    std::size_t at = key.size();
    key.resize(at + text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        key[at + i] = static_cast<char>(r[static_cast<unsigned char>(text[i])]);
}

std::string collationKey(std::string_view text) {
    std::string key;
    appendCollationKey(key, text);
    return key;
}

std::vector<int> parseColumnList(std::string_view list) {
    std::vector<int> columns;
    std::size_t start = 0;
    // The "<=" lets a last empty part count: "3;" gives two entries, the second read from an empty
    // text. An empty list gives no columns.
    while (start <= list.size() && !list.empty()) {
        std::size_t semi = list.find(';', start);
        std::string_view part =
            list.substr(start, semi == std::string_view::npos ? std::string_view::npos : semi - start);
        columns.push_back(integerOfText(part));
        if (semi == std::string_view::npos) break;
        start = semi + 1;
    }
    return columns;
}

int tableSort(DataTable& t, int column, std::string_view kind) {
    bool date = equalsNoCase(kind, word(kWordDate));
    bool text = !date && equalsNoCase(kind, word(kWordString));
    bool number = !date && !text && equalsNoCase(kind, word(kWordNumber));
    // An unknown kind leaves the order as it is and returns the same code as a finished sort.
    if (!date && !text && !number) return rc::kInstanceNumber;
    try {
        // The number sort comes before the column check, so it does not report an unreadable
        // column.
        if (number) return sortByNumbers(t, column, false);
        if (!columnReadable(t, column)) return rc::kNone;
        if (date) return sortByNumbers(t, column, true);
        std::vector<std::string> keys(static_cast<std::size_t>(t.rows));
        std::string field;
        RowReader rows(t);
        for (int r = 1; r <= t.rows; ++r) {
            std::string_view raw;
            // A row without the field keeps an empty key and goes to the top.
            if (!rows.field(r, column, raw)) continue;
            // A date is ranked by the characters of its DateKey, not by those of its written form.
            dateModeField(raw, field);
            appendCollationKey(keys[static_cast<std::size_t>(r - 1)], field);
        }
        sortByKeys(t, keys);
    } catch (const std::bad_alloc&) {
        // The old order is still intact here, because setOrder allocates the new one before it
        // changes the table.
        return reportText(cp("Невозможно выделить память для сортировки колонок!"));
    }
    return rc::kInstanceNumber;
}

int tableSortByColumns(DataTable& t, std::string_view list) {
    try {
        // The list stays in the table even when one of its columns is then refused. An empty list
        // gives all rows equal keys: their order stays, but the table now counts as text-sorted.
        t.columnList = parseColumnList(list);
        for (int c : t.columnList)
            if (!columnReadable(t, c)) return rc::kNone;
        std::vector<std::string> keys(static_cast<std::size_t>(t.rows));
        std::string field;
        RowReader rows(t);
        for (int r = 1; r <= t.rows; ++r) {
            std::string& key = keys[static_cast<std::size_t>(r - 1)];
            // The columns are appended in the order of the list, so in "3;1" column 3 decides
            // first. A field that the row lacks adds nothing to its key.
            for (int c : t.columnList) {
                std::string_view raw;
                if (!rows.field(r, c, raw)) continue;
                dateModeField(raw, field);
                appendCollationKey(key, field);
            }
        }
        sortByKeys(t, keys);
    } catch (const std::bad_alloc&) {
        return reportText(cp("Невозможно выделить память для сортировки колонок!"));
    }
    return rc::kInstanceNumber;
}

}  // namespace tivar
