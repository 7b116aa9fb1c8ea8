// Aggregates and collapsing (see aggregates.h).
#include "table/aggregates.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <unordered_map>

#include "core/arrays.h"
#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/values.h"
#include "core/variables.h"
#include "table/sorting.h"

namespace tivar {
namespace {

// What a sum reads back after it was written as text (formatNumber, then
// the decimal reading): a value with at most nine binary fraction digits
// comes back unchanged, so only other values make the round trip.
double roundTrip(double v) {
    if (v == 0) return 0;
    if (std::isfinite(v)) {
        double scaled = v * 512;
        if (std::isfinite(scaled) && scaled == std::floor(scaled)) return v;
    }
    return parseNumber(formatNumber(v));
}

// A key record of the collapse: the rank of the row's key among the
// distinct keys (equal keys have equal ranks), and the row.
struct KeyRecord {
    std::int32_t rank;
    std::int32_t row;
};

void sortRange(std::vector<KeyRecord>& rec, std::vector<KeyRecord>& tmp, int a, int b) {
    auto at = [&](int i) -> KeyRecord& { return rec[static_cast<std::size_t>(i)]; };
    if (b - a > 4) {
        int m = b / 2 + a / 2;
        sortRange(rec, tmp, a, m);
        sortRange(rec, tmp, m + 1, b);
        int i = a, j = m + 1, k = a;
        while (i <= m && j <= b) {
            if (at(i).rank > at(j).rank)
                tmp[static_cast<std::size_t>(k++)] = at(j++);
            else
                tmp[static_cast<std::size_t>(k++)] = at(i++);
        }
        while (i <= m) tmp[static_cast<std::size_t>(k++)] = at(i++);
        while (j <= b) tmp[static_cast<std::size_t>(k++)] = at(j++);
        for (k = a; k <= b; ++k) at(k) = tmp[static_cast<std::size_t>(k)];
        return;
    }
    for (int i = a; i < b; ++i) {
        int best = i;
        for (int j = i + 1; j <= b; ++j)
            if (at(j).rank < at(best).rank) best = j;
        std::swap(at(i), at(best));
    }
}

void sortKeyRecords(std::vector<KeyRecord>& records) {
    int n = static_cast<int>(records.size()) - 1;
    if (n < 2) return;
    std::vector<KeyRecord> tmp(records.size());
    sortRange(records, tmp, 1, n);
}

// Ranks of distinct keys: rank[id] for the key numbered id.
std::vector<std::int32_t> ranksOf(const std::vector<const std::string*>& distinct) {
    std::vector<std::int32_t> byKey(distinct.size());
    for (std::size_t i = 0; i < byKey.size(); ++i) byKey[i] = static_cast<std::int32_t>(i);
    std::sort(byKey.begin(), byKey.end(), [&](std::int32_t x, std::int32_t y) {
        return *distinct[static_cast<std::size_t>(x)] < *distinct[static_cast<std::size_t>(y)];
    });
    std::vector<std::int32_t> rank(distinct.size());
    for (std::size_t i = 0; i < byKey.size(); ++i)
        rank[static_cast<std::size_t>(byKey[i])] = static_cast<std::int32_t>(i);
    return rank;
}

bool sumColumnWritable(DataTable& t, int c) {
    if (c < 1) return reportTextWithDetail(cp("Колонка не может быть нулевой в таблице "), tableName(t)), false;
    if (c > columnCount(t)) return reportText(cp("Номер колонки больше чем количество колонок!")), false;
    return true;
}

}  // namespace

double tableColumnSum(DataTable& t, int column) {
    RowReader rows(t);
    double sum = 0;
    for (int r = 1; r <= t.rows; ++r) sum += rows.number(r, column);
    return sum;
}

double tableColumnMax(DataTable& t, int column) {
    RowReader rows(t);
    double m = 0;
    for (int r = 1; r <= t.rows; ++r) {
        double v = rows.number(r, column);
        if (v > m) m = v;
    }
    return m;
}

double tableColumnMin(DataTable& t, int column) {
    RowReader rows(t);
    double m = 0;
    for (int r = 1; r <= t.rows; ++r) {
        double v = rows.number(r, column);
        if (!(v >= m)) m = v;
    }
    return m;
}

int tableColumnToArray(DataTable& t, int column, int array) {
    if (array < 1 || static_cast<std::size_t>(array) >= arrayTable.size()) return rc::kInstanceNumber;
    const ArrayDescriptor& a = arrayTable[static_cast<std::size_t>(array)];
    std::uint32_t n = static_cast<std::uint32_t>(t.rows) < a.count ? static_cast<std::uint32_t>(t.rows) : a.count;
    RowReader rows(t);
    for (std::uint32_t r = 1; r <= n; ++r) {
        Variable& v = variableTable[static_cast<std::uint32_t>(elementVariable(a, r))];
        v.value = rows.number(static_cast<int>(r), column);
        v.kind = kNumber;
    }
    if (static_cast<std::uint32_t>(t.rows) > a.count) {
        std::string name = a.owner >= 1 && a.owner <= variableTable.count ? variableTable[a.owner].name : "";
        return reportTextWithDetail(cp("Массив меньше количества строк таблицы: "), name);
    }
    return rc::kInstanceNumber;
}

void collapseSort(std::vector<std::int32_t>& records, const std::vector<std::string>& keys) {
    std::unordered_map<std::string, std::int32_t> ids;
    std::vector<const std::string*> distinct;
    std::vector<std::int32_t> idOf(records.size(), 0);
    for (std::size_t i = 1; i < records.size(); ++i) {
        const std::string& key = keys[static_cast<std::size_t>(records[i])];
        auto [it, fresh] = ids.try_emplace(key, static_cast<std::int32_t>(distinct.size()));
        if (fresh) distinct.push_back(&it->first);
        idOf[i] = it->second;
    }
    std::vector<std::int32_t> rank = ranksOf(distinct);
    std::vector<KeyRecord> recs(records.size());
    for (std::size_t i = 1; i < records.size(); ++i) recs[i] = {rank[static_cast<std::size_t>(idOf[i])], records[i]};
    sortKeyRecords(recs);
    for (std::size_t i = 1; i < records.size(); ++i) records[i] = recs[i].row;
}

int tableCollapse(DataTable& t, std::string_view groups, std::string_view sums) {
    if (t.rows <= 1) return rc::kInstanceNumber;
    try {
        t.columnList = parseColumnList(groups);
        t.sumList = parseColumnList(sums);
        for (int c : t.columnList)
            if (!columnReadable(t, c)) return rc::kNone;
        for (int c : t.sumList)
            if (!sumColumnWritable(t, c)) return rc::kNone;
        int n = t.rows;
        // Key of row r: each group field in its read form followed by "~";
        // rows with equal keys share the key's number.
        std::unordered_map<std::string, std::int32_t> ids;
        std::vector<const std::string*> distinct;
        std::vector<std::int32_t> idOf(static_cast<std::size_t>(n) + 1, 0);
        std::string key, field;
        RowReader rows(t);
        for (int r = 1; r <= n; ++r) {
            key.clear();
            for (int c : t.columnList) {
                std::string_view raw;
                if (rows.field(r, c, raw)) {
                    field.assign(raw.data(), raw.size());
                    applyCommaRule(field);
                    appendCollationKey(key, field);
                }
                appendCollationKey(key, "~");
            }
            auto [it, fresh] = ids.try_emplace(key, static_cast<std::int32_t>(distinct.size()));
            if (fresh) distinct.push_back(&it->first);
            idOf[static_cast<std::size_t>(r)] = it->second;
        }
        std::vector<std::int32_t> rank = ranksOf(distinct);
        std::vector<KeyRecord> records(static_cast<std::size_t>(n) + 1, KeyRecord{0, 0});
        for (int r = 1; r <= n; ++r)
            records[static_cast<std::size_t>(r)] = {rank[static_cast<std::size_t>(idOf[static_cast<std::size_t>(r)])],
                                                    r};
        sortKeyRecords(records);

        // Each group keeps its first record's row, which takes the sums.
        std::vector<char> removed(static_cast<std::size_t>(n) + 1, 0);
        std::vector<int> columns;  // the distinct sum columns
        for (int c : t.sumList) {
            bool seen = false;
            for (int d : columns) seen = seen || d == c;
            if (!seen) columns.push_back(c);
        }
        // The sum fields, read in one pass: only a group's first row is
        // written while the groups are summed, and its sums are kept apart.
        std::vector<std::vector<double>> values(columns.size(), std::vector<double>(static_cast<std::size_t>(n) + 1));
        for (int r = 1; r <= n; ++r)
            for (std::size_t i = 0; i < columns.size(); ++i)
                values[i][static_cast<std::size_t>(r)] = rows.number(r, columns[i]);
        std::vector<double> acc(columns.size()), last(columns.size());
        auto slot = [&](int c) {
            std::size_t i = 0;
            while (columns[i] != c) ++i;
            return i;
        };
        auto recordAt = [&](int i) -> const KeyRecord& { return records[static_cast<std::size_t>(i)]; };
        int first = 1;
        while (first <= n) {
            int keep = recordAt(first).row;
            std::int32_t group = recordAt(first).rank;
            int p = first + 1;
            if (p <= n && recordAt(p).rank == group) {
                for (std::size_t i = 0; i < columns.size(); ++i) acc[i] = values[i][static_cast<std::size_t>(keep)];
                std::vector<char> written(columns.size(), 0);
                for (; p <= n && recordAt(p).rank == group; ++p) {
                    int row = recordAt(p).row;
                    for (int c : t.sumList) {
                        std::size_t i = slot(c);
                        last[i] = acc[i] + values[i][static_cast<std::size_t>(row)];
                        acc[i] = roundTrip(last[i]);
                        written[i] = 1;
                    }
                    removed[static_cast<std::size_t>(row)] = 1;
                }
                for (std::size_t i = 0; i < columns.size(); ++i)
                    if (written[i]) tableSetField(t, keep, columns[i], formatNumber(last[i]));
            }
            first = p;
        }
        removeRows(t, removed);
    } catch (const std::bad_alloc&) {
        return reportText(cp("Недостаточно памяти"));
    }
    return rc::kInstanceNumber;
}

}  // namespace tivar
