// Fuzz target: any bytes as a table file. The text is read into a table,
// every field is read, the table is edited, sorted, queried and collapsed
// as the first bytes choose, and its text is written and read again; the
// table's lines must always stay inside its text and a written text must
// read back as the same table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/loader.h"
#include "core/symbols.h"
#include "core/vocabulary.h"
#include "tests/fuzz/fuzz_support.h"
#include "table/aggregates.h"
#include "table/data_table.h"
#include "table/queries.h"
#include "table/sorting.h"
#include "table/table_file.h"
#include "table/table_module.h"

using namespace tivar;

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

// The lines of a base table lie inside its store; the counts agree.
void checkShape(const DataTable& t) {
    if (t.isView) {
        check(t.viewRows.size() == static_cast<std::size_t>(t.rows) + 1);
        return;
    }
    check(t.rows >= 0);
    check(t.hasText() || (t.rows == 0 && t.columns == 0));
    if (t.hasText()) check(t.lines.size() >= static_cast<std::size_t>(t.rows) + 1);
    for (const TableLine& l : t.lines) check(std::size_t(l.offset) + l.length <= t.store.size());
    if (t.sortMode != kFileOrder) {
        check(t.order.size() == static_cast<std::size_t>(t.rows) + 1);
        for (int p = 1; p <= t.rows; ++p)
            check(t.order[static_cast<std::size_t>(p)] >= 1 && t.order[static_cast<std::size_t>(p)] <= t.rows);
    }
}

// A written text reads back as the same table, and writes the same again.
void checkRoundTrip(DataTable& t, DataTable& copy) {
    std::string text, again;
    check(tableText(t, text));
    tableFromText(copy, text);
    checkShape(copy);
    check(tableText(copy, again));
    check(again == text);
}

void readAll(DataTable& t) {
    std::string out;
    int rows = t.rows < 300 ? t.rows : 300;
    int columns = columnCount(t) < 40 ? columnCount(t) : 40;
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns + 1; ++c) {
            tableGetField(t, r, c, out, (r + c) % 2 == 0);
            tableGetNumber(t, r, c);
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        prepareFuzzing();
        languageMode = kRussian;
        loadVocabulary();
        resetSymbolTable();
        registerBuiltins();
        return true;
    }();
    (void)ready;
    if (size < 4 || size > 256 * 1024) return 0;
    const std::uint8_t* choice = data;
    std::string text(reinterpret_cast<const char*>(data + 4), size - 4);
    errorChecking = choice[0] & 1;
    platform::clearQuit();

    resetTableRecords();
    DataTable& t = *makeTableRecord(0, 1);
    DataTable& view = *makeTableRecord(0, 2);
    DataTable& copy = *makeTableRecord(0, 3);
    tableFromText(t, text);
    checkShape(t);
    checkRoundTrip(t, copy);
    readAll(t);

    int columns = t.columns > 0 ? t.columns : 1;
    int c = 1 + choice[1] % (columns + 1);
    int r = choice[2] % (t.rows + 2);
    static const char* kinds[] = {"Число", "Строка", "Дата", "?"};
    switch (choice[3] % 8) {
    case 0: tableSort(t, c, cp(kinds[choice[1] % 4])); break;
    case 1: tableSortByColumns(t, std::to_string(c) + ";" + std::to_string(1 + choice[2] % columns)); break;
    case 2: tableCollapse(t, std::to_string(c), std::to_string(1 + choice[2] % columns)); break;
    case 3: tableSetField(t, r, c, text.substr(0, choice[2])); break;
    case 4:
        tableNewRow(t);
        tableNewColumn(t, text.substr(0, choice[1] % 16));
        break;
    case 5: tableRemoveRow(t, r); break;
    case 6:
        tableGetById(t, r, c);
        tableFindValue(t, text.substr(0, choice[2] % 12), c);
        break;
    case 7: tableLoadFrom(t, t); break;
    }
    checkShape(t);
    readAll(t);
    checkRoundTrip(t, copy);

    // A query into the view, then the view's own work.
    static const char* conditions[] = {"=", "<>", ">", "<", ">=", "<=", "*", "!"};
    tableSelect(t, static_cast<QueryKind>(choice[2] % 3), t.hasText() ? std::string(fieldOf(t.line(0), c)) : "",
                conditions[choice[3] % 8], text.substr(0, choice[1] % 10), 2);
    checkShape(view);
    readAll(view);
    tableColumnSum(view, c);
    tableColumnMin(view, c);
    tableSort(view, c, cp(kinds[choice[2] % 4]));
    tableCollapse(view, std::to_string(c), std::to_string(c));
    tableSetField(view, 1, c, "x");
    tableNewRow(view);
    checkShape(view);
    checkShape(t);
    checkRoundTrip(view, copy);
    resetTableRecords();
    return 0;
}
