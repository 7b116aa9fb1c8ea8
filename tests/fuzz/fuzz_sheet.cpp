// Fuzz target: any bytes as a sheet file, and as a TextMode text. The file
// is read into a sheet; whatever it holds, the grid must stay large enough
// for its rows and columns, the tops and lefts must follow the heights and
// widths, merged extents must stay inside the sheet, and the sheet must
// survive being exported, copied into another sheet and losing rows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/loader.h"
#include "core/string_pool.h"
#include "core/symbols.h"
#include "core/vocabulary.h"
#include "platform/platform.h"
#include "sheet/sheet_copy.h"
#include "sheet/sheet_files.h"
#include "sheet/sheet_record.h"
#include "table/table_file.h"
#include "tests/fuzz/fuzz_support.h"

using namespace tivar;

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

void checkSheet(const SheetRecord& s) {
    check(s.rows >= 0 && s.columns >= 0);
    check(static_cast<long long>(s.cells.size()) == static_cast<long long>(s.capacity) + 1 || s.capacity == 0);
    check(static_cast<long long>(s.rows) * s.columns <= s.capacity);
    long long width = 0, height = 0;
    for (int c = 1; c <= s.columns; ++c) {
        check(columnLeft(s, c) == (c == 1 ? 0 : columnLeft(s, c - 1) + columnWidth(s, c - 1)));
        width += columnWidth(s, c);
    }
    for (int r = 1; r <= s.rows; ++r) {
        check(rowTop(s, r) == (r == 1 ? 0 : rowTop(s, r - 1) + rowHeight(s, r - 1)));
        height += rowHeight(s, r);
    }
    int rows = s.rows < 200 ? s.rows : 200, columns = s.columns < 40 ? s.columns : 40;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns; ++c) {
            (void)poolText(cellAt(s, r, c)->value);
            check(cellWidth(s, r, c) <= width);
            check(cellHeight(s, r, c) <= height);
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
        stringPool.reset();
        return true;
    }();
    (void)ready;
    if (size < 2 || size > 256 * 1024) return 0;
    std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    platform::clearQuit();
    if (stringPool.count() > 200000) stringPool.reset();

    SheetRecord s, other;
    DataTable t;
    tableFromText(t, text);
    loadSheetTable(s, t, "fuzz.sht");
    checkSheet(s);
    (void)exportText(s);
    setColumnCount(other, 1 + data[0] % 5);
    copyRows(other, s, 1 + data[1] % 3, data[1] % 7);
    checkSheet(other);
    copyRows(s, other, 1, 2);
    checkSheet(s);
    removeRow(s, 1 + data[0] % (s.rows + 1));
    checkSheet(s);

    SheetRecord lines;
    lines.textMode = 1;
    check(loadWholeText(lines, text));
    checkSheet(lines);
    std::string whole;
    if (readWholeText(lines, whole)) {
        SheetRecord again;
        again.textMode = 1;
        check(loadWholeText(again, whole));
        std::string twice;
        check(readWholeText(again, twice) && twice == whole);
    }
    clearGrid(s);
    clearGrid(other);
    clearGrid(lines);
    return 0;
}
