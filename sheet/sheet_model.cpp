// The spreadsheet's data model: cell texts in the StringPool, the cell grid
// and its geometry invariants, the row and column counts, row removal and
// the picture list (see sheet_record.h).
#include "sheet/sheet_record.h"

#include <cstdint>
#include <new>

#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/string_pool.h"
#include "core/values.h"
#include "modules/framework.h"
#include "sheet/sheet_view.h"

namespace tivar {

namespace {

// Keeps a sheet as one flat array of cells, row after row and counted from 1, while the texts live
// outside it, as entry numbers into the shared stringPool. cellAt turns a row and column into an
// index and answers null outside the sheet. Column 1 holds the row heights and tops, row 1 the
// column widths and lefts, so a change of size or count is followed by recomputeTops or
// recomputeLefts. setRowCount and setColumnCount grow or re-lay the array, removeRow shifts cells
// up, and clearGrid empties the texts before it frees the cells.
constexpr int kGridFullError = 29;  // "Недостаточно памяти для добавления строк."
// The most cells a grid may hold: far more than any report needs, and small
// enough that indices and byte counts never overflow.
constexpr long long kCellLimit = 64LL * 1024 * 1024;

// Gives the grid room for `wanted` cells (indices 1..wanted), keeping its
// contents; false after error 29.
bool reserveCells(SheetRecord& s, long long wanted) {
    if (wanted <= s.capacity) return true;
    if (wanted > kCellLimit) return reportError(kGridFullError), false;
    try {
        // One element more than the capacity, because index 0 is left unused. The capacity is
        // raised only after the resize succeeds, so a failure leaves the grid as it was.
        s.cells.resize(static_cast<std::size_t>(wanted) + 1);
    } catch (const std::bad_alloc&) {
        return reportError(kGridFullError), false;
    }
    s.capacity = static_cast<std::int32_t>(wanted);
    return true;
}

// Resets a cell to the defaults; its text entries are kept, emptied.
void resetCell(CellRecord& c) {
    // The entry numbers must survive the assignment of the defaults: releasePoolText then empties
    // those same entries, and a later setPoolText on this cell can fill them again.
    std::uint32_t value = c.value, formula = c.formula, font = c.fontName;
    c = defaultCell();
    c.value = value;
    c.formula = formula;
    c.fontName = font;
    releasePoolText(c.value);
    releasePoolText(c.formula);
    releasePoolText(c.fontName);
}

}  // namespace

// --- picture list --------------------------------------------------------------

int PictureList::numberOf(const std::string& n) {
    // The search ignores case and comes before the limits, so a name already listed is found even
    // when the list is full. A new name takes the next number, starting at 1; 0 means it was
    // refused and the reason reported.
    for (int i = 1; i <= count; ++i)
        if (equalsNoCase(names[i], n)) return i;
    if (n.size() > kPictureNameLimit) return reportTextWithDetail(cp("Слишком длинное имя файла картинки: "), n), 0;
    if (count >= kPictureLimit) return reportText(cp("Слишком много картинок в листе (не больше 63).")), 0;
    names[++count] = n;
    return count;
}

// Returns a reference, so a number outside 1..count needs an object that outlives the call: the
// static empty string.
const std::string& PictureList::name(int n) const {
    static const std::string none;
    return n >= 1 && n <= count ? names[n] : none;
}

// --- records -------------------------------------------------------------------

SheetRecord* sheetRecord(int typeIndex) { return dynamic_cast<SheetRecord*>(controlRecord(mt::kSheet, typeIndex)); }
// Null when the instance's record is not a sheet, as the cast checks the actual type; callers must
// test for it.
SheetRecord* sheetOfInstance(int instance) { return dynamic_cast<SheetRecord*>(recordOfInstance(instance)); }

// --- cell texts ----------------------------------------------------------------

std::string_view poolText(std::uint32_t entry) {
    // Entry 0 means "no text", and a number past the pool's count reads as empty too. The view
    // owns nothing: the text stays in the pool.
    if (entry == 0 || entry > stringPool.count()) return {};
    return stringPool.text(entry);
}

// Writes the text through the cell's entry and puts the number the pool answers back into it. An
// empty text for a cell without an entry takes no entry at all. A number past the pool's count is
// dropped first, so the text is stored as for a cell that had none. False means the pool refused
// the text.
bool setPoolText(std::uint32_t& entry, std::string_view text) {
    if (entry == 0 && text.empty()) return true;
    if (entry > stringPool.count()) entry = 0;
    long long e = stringPool.store(entry, text, 0);
    if (e < 0) return false;
    entry = static_cast<std::uint32_t>(e);
    return true;
}

// Empties the text but leaves a valid entry number with its owner for reuse; only a number outside
// the pool is set to 0.
void releasePoolText(std::uint32_t& entry) {
    if (entry == 0 || entry > stringPool.count()) {
        entry = 0;
        return;
    }
    if (!stringPool.text(entry).empty()) stringPool.store(entry, {}, 0);
}

// --- grid ----------------------------------------------------------------------

CellRecord defaultCell() { return CellRecord{}; }

bool insideGrid(const SheetRecord& s, int row, int column) {
    return row >= 1 && row <= s.rows && column >= 1 && column <= s.columns;
}

// The bound is the capacity, not rows times columns, so this also reaches the spare cells behind
// the last row; cellAt adds the check against the sheet itself.
CellRecord* cellAtIndex(SheetRecord& s, long long index) {
    return index >= 1 && index <= s.capacity ? &s.cells[static_cast<std::size_t>(index)] : nullptr;
}

CellRecord* cellAt(SheetRecord& s, int row, int column) {
    if (!insideGrid(s, row, column)) return nullptr;
    // With 5 columns, row 3, column 2 is cell 2 * 5 + 2 = 12. The product is taken in 64 bits
    // because two int factors could overflow.
    return cellAtIndex(s, static_cast<long long>(row - 1) * s.columns + column);
}

const CellRecord* cellAt(const SheetRecord& s, int row, int column) {
    return cellAt(const_cast<SheetRecord&>(s), row, column);
}

// Height and top come from the row's cell in column 1; the same fields of its other cells are not
// read here. A sheet without columns therefore gives 0 for each row.
std::int32_t rowHeight(const SheetRecord& s, int row) {
    const CellRecord* c = cellAt(s, row, 1);
    return c ? c->height : 0;
}
std::int32_t rowTop(const SheetRecord& s, int row) {
    const CellRecord* c = cellAt(s, row, 1);
    return c ? c->top : 0;
}
std::int32_t columnWidth(const SheetRecord& s, int column) {
    const CellRecord* c = cellAt(s, 1, column);
    return c ? c->width : 0;
}
std::int32_t columnLeft(const SheetRecord& s, int column) {
    const CellRecord* c = cellAt(s, 1, column);
    return c ? c->left : 0;
}

std::int32_t clampExtent(std::int64_t size) {
    return size < 0 ? 0 : size > kMaxCellExtent ? kMaxCellExtent : static_cast<std::int32_t>(size);
}

namespace {
// A position or a merged size: a sum of sizes, held at the largest int32.
std::int32_t saturated(std::int64_t sum) { return sum > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(sum); }
}  // namespace

// Adds the columns to the right for as long as their cells in this row name (row, column) as their
// parent, and stops at the first that doesn't. If column 2 is 60 wide and the cells in columns 3
// and 4 point to it with widths 60 and 30, the result is 150.
std::int32_t cellWidth(const SheetRecord& s, int row, int column) {
    std::int64_t w = columnWidth(s, column);
    for (int c = column + 1; c <= s.columns; ++c) {
        const CellRecord* cell = cellAt(s, row, c);
        if (!cell || cell->parentRow != row || cell->parentColumn != column) break;
        w += columnWidth(s, c);
    }
    return saturated(w);
}

// The same walk downwards, in the cell's own column only: a merged block is measured along its
// first column here and along its first row in cellWidth.
std::int32_t cellHeight(const SheetRecord& s, int row, int column) {
    std::int64_t h = rowHeight(s, row);
    for (int r = row + 1; r <= s.rows; ++r) {
        const CellRecord* cell = cellAt(s, r, column);
        if (!cell || cell->parentRow != row || cell->parentColumn != column) break;
        h += rowHeight(s, r);
    }
    return saturated(h);
}

// Each top is the top plus the height of the row above, so the rows must be done in rising order
// and the top of row from - 1 must already be right. Heights 10, 20 and 15 give tops 0, 10 and 30.
void recomputeTops(SheetRecord& s, int from) {
    if (from < 1) from = 1;
    for (int r = from; r <= s.rows; ++r) {
        CellRecord* c = cellAt(s, r, 1);
        if (!c) return;
        c->top = r == 1 ? 0 : saturated(std::int64_t{rowTop(s, r - 1)} + rowHeight(s, r - 1));
    }
}

void recomputeLefts(SheetRecord& s, int from) {
    if (from < 1) from = 1;
    for (int col = from; col <= s.columns; ++col) {
        CellRecord* c = cellAt(s, 1, col);
        if (!c) return;
        c->left = col == 1 ? 0 : saturated(std::int64_t{columnLeft(s, col - 1)} + columnWidth(s, col - 1));
    }
}

void setRowHeight(SheetRecord& s, int row, std::int32_t height) {
    height = clampExtent(height);
    CellRecord* c = cellAt(s, row, 1);
    if (!c || c->height == height) return;
    c->height = height;
    // A row's own top doesn't depend on its height, so only the rows below it move.
    recomputeTops(s, row + 1);
}

void setColumnWidth(SheetRecord& s, int column, std::int32_t width) {
    width = clampExtent(width);
    CellRecord* c = cellAt(s, 1, column);
    if (!c || c->width == width) return;
    c->width = width;
    recomputeLefts(s, column + 1);
}

// --- structure -----------------------------------------------------------------

bool setRowCount(SheetRecord& s, int n) {
    if (n < 0) n = 0;
    // Rows are bounded as cells are, with columns or without: counts of rows
    // and the sums made of them never overflow.
    if (n > kCellLimit) return reportError(kGridFullError), false;
    // The old count tells which rows are new. Rows cut off by a smaller count keep their cells and
    // texts in the array until growth resets them.
    int old = s.rows;
    if (s.columns > 0) {
        long long needed = (static_cast<long long>(n) + 1) * s.columns;
        // One row beyond n must fit; if it doesn't, room for 20 is taken, so that adding rows one
        // by one doesn't resize each time. With 5 columns and n = 10, 55 cells are needed and 150
        // reserved, which lasts until n = 29.
        if (s.capacity < needed && !reserveCells(s, (static_cast<long long>(n) + 20) * s.columns)) return false;
    }
    s.rows = n;
    if (n > old && s.columns > 0) {
        long long first = static_cast<long long>(old) * s.columns + 1, last = static_cast<long long>(n) * s.columns;
        // These cells may still hold data from rows that were cut off or removed earlier, so they
        // are reset even when no new memory was taken.
        for (long long i = first; i <= last; ++i) resetCell(s.cells[static_cast<std::size_t>(i)]);
        // Growth from zero rows has just reset row 1, where the column widths are kept, so they
        // get their default again before the lefts are summed.
        if (first == 1)
            for (int c = 1; c <= s.columns; ++c) s.cells[static_cast<std::size_t>(c)].width = kDefaultColumnWidth;
        recomputeLefts(s, 1);
        recomputeTops(s, old + 1);
    }
    s.currentRow = n;
    s.currentColumn = 1;
    return true;
}

// Re-lays the grid for a new column count, every cell (r, c) of the old
// layout that the new one has keeping its place; new columns get the
// defaults and width 60. Used when the column count changes under rows.
static bool relayoutColumns(SheetRecord& s, int newColumns) {
    int oldColumns = s.columns;
    long long needed = static_cast<long long>(s.rows + 1) * newColumns;
    // The new grid is built aside and swapped in at the end; when memory runs out the sheet still
    // has its old layout.
    std::vector<CellRecord> fresh;
    if (needed > kCellLimit) return reportError(kGridFullError), false;
    try {
        fresh.assign(static_cast<std::size_t>(needed) + 1, defaultCell());
    } catch (const std::bad_alloc&) {
        return reportError(kGridFullError), false;
    }
    for (int r = 1; r <= s.rows; ++r)
        for (int c = 1; c <= newColumns; ++c) {
            // Going from 3 to 4 columns moves cell (2, 1) from index 4 to index 5. The source is
            // found by cellAt, which needs the old s.columns, so that field must not change before
            // the loop ends.
            CellRecord& to = fresh[static_cast<std::size_t>(static_cast<long long>(r - 1) * newColumns + c)];
            if (c <= oldColumns) {
                CellRecord* from = cellAt(s, r, c);
                if (from) {
                    to = *from;
                    from->value = from->formula = from->fontName = 0;  // moved, not shared
                }
            } else {
                // Column 1 of this row is already in place, as at least one old column exists, so
                // a new cell can take the row's height from it.
                to.height = fresh[static_cast<std::size_t>(static_cast<long long>(r - 1) * newColumns + 1)].height;
                if (r == 1) to.width = kDefaultColumnWidth;
            }
        }
    s.cells = std::move(fresh);
    s.capacity = static_cast<std::int32_t>(needed);
    s.columns = newColumns;
    recomputeLefts(s, 1);
    recomputeTops(s, 1);
    return true;
}

// With rows and columns both present the contents are kept by relayoutColumns. A count of 0 only
// hides the cells, and a count set from 0 columns starts a fresh grid of default cells.
bool setColumnCount(SheetRecord& s, int n) {
    if (n < 0) n = 0;
    if (s.rows > 0 && s.columns > 0 && n > 0) return relayoutColumns(s, n);
    if (n == 0) {
        s.columns = 0;
        return true;
    }
    std::vector<CellRecord> fresh;
    long long room = std::max<long long>(n, static_cast<long long>(s.rows + 1) * n);
    if (room > kCellLimit) return reportError(kGridFullError), false;
    try {
        fresh.assign(static_cast<std::size_t>(room) + 1, defaultCell());
    } catch (const std::bad_alloc&) {
        return reportError(kGridFullError), false;
    }
    s.cells = std::move(fresh);
    s.capacity = static_cast<std::int32_t>(room);
    s.columns = n;
    // Written by index because cellAt gives null while the sheet has no rows, though the array
    // already has room for the first one.
    for (int c = 1; c <= n; ++c) s.cells[static_cast<std::size_t>(c)].width = kDefaultColumnWidth;
    recomputeLefts(s, 1);
    recomputeTops(s, 1);
    return true;
}

bool removeRow(SheetRecord& s, int row) {
    if (row < 1 || row > s.rows || s.columns <= 0) return false;
    long long columns = s.columns;
    // For row 2 of 4 rows with 3 columns this is cells 4 to 9, filled from cells 7 to 12. For the
    // last row the range is empty and only the count drops.
    long long first = (row - 1) * columns + 1, last = static_cast<long long>(s.rows - 1) * columns;
    // The order must rise, so that each cell is read before it is overwritten. The removed row's
    // text entries are handed down step by step and end up behind the last row, where setRowCount
    // can reuse them.
    for (long long i = first; i <= last; ++i) {
        CellRecord& to = s.cells[static_cast<std::size_t>(i)];
        CellRecord& from = s.cells[static_cast<std::size_t>(i + columns)];
        // The cell below moves up; the position-bound fields stay. The texts
        // change places, so that no two cells ever share a StringPool entry.
        CellRecord moved = from;
        moved.top = to.top;
        // Matters when row 1 is removed: its cells carry the column widths and lefts. The height
        // isn't restored, so it moves up with its row.
        moved.width = to.width;
        moved.left = to.left;
        moved.hiliting = to.hiliting;
        from.value = to.value;
        from.formula = to.formula;
        from.fontName = to.fontName;
        to = moved;
    }
    s.rows -= 1;
    recomputeTops(s, row);
    if (s.textMode)
        for (int r = 1; r <= s.rows; ++r)
            if (CellRecord* c = cellAt(s, r, 1)) setPoolText(c->value, formatNumber(r));
    return true;
}

void clearGrid(SheetRecord& s) {
    long long n = static_cast<long long>(s.rows) * s.columns;
    for (long long i = 1; i <= n && i <= s.capacity; ++i) {
        CellRecord& c = s.cells[static_cast<std::size_t>(i)];
        releasePoolText(c.value);
        releasePoolText(c.formula);
        releasePoolText(c.fontName);
    }
    // Swapping with an empty vector gives the memory back, which clear() wouldn't do.
    std::vector<CellRecord>().swap(s.cells);
    s.rows = s.columns = s.capacity = 0;
}

// --- TextMode lines --------------------------------------------------------------

std::string_view lineText(const SheetRecord& s, int row) {
    // In TextMode column 2 holds the line itself and column 1 its number. A row outside the sheet
    // reads as an empty line.
    const CellRecord* c = cellAt(s, row, 2);
    return c ? poolText(c->value) : std::string_view();
}

// False both for a row outside the sheet and for a text the pool refused.
bool setLineText(SheetRecord& s, int row, std::string_view text) {
    CellRecord* c = cellAt(s, row, 2);
    return c && setPoolText(c->value, text);
}

}  // namespace tivar
