// Row format copies and template row copies (see sheet_copy.h).
#include "sheet/sheet_copy.h"

#include "sheet/formulas.h"
#include "sheet/sheet_view.h"

namespace tivar {

namespace {

// The format fields both copies take.
void copyFormatFields(const CellRecord& from, CellRecord& to) {
    // Plain fields only. The font name lives in the string pool and storing it can fail, so each
    // caller copies it itself; the parent row is also left to the callers.
    to.horAlign = from.horAlign;
    to.vertAlign = from.vertAlign;
    to.bold = from.bold;
    to.backColor = from.backColor;
    to.foreColor = from.foreColor;
    to.lineColor = from.lineColor;
    to.fontSize = from.fontSize;
    to.italic = from.italic;
    to.underline = from.underline;
    to.lineTop = from.lineTop;
    to.lineBottom = from.lineBottom;
    to.lineLeft = from.lineLeft;
    to.lineRight = from.lineRight;
    // Both copies keep a cell in its column, so the parent column needs no shift.
    to.parentColumn = from.parentColumn;
    to.lineTopColor = from.lineTopColor;
    to.lineBottomColor = from.lineBottomColor;
    to.lineLeftColor = from.lineLeftColor;
    to.lineRightColor = from.lineRightColor;
}

}  // namespace

bool copyFormat(SheetRecord& s, int from, int to) {
    if (from < 1 || from > s.rows || to < 1 || to > s.rows) return false;
    for (int c = 1; c <= s.columns; ++c) {
        CellRecord* a = cellAt(s, from, c);
        CellRecord* b = cellAt(s, to, c);
        if (!a || !b || a == b) continue;
        copyFormatFields(*a, *b);
        b->parentRow = a->parentRow;
        // An owned copy, because storing into the pool may move the bytes a view points to.
        std::string font(poolText(a->fontName));
        if (!setPoolText(b->fontName, font)) return false;
    }
    return true;
}

bool raiseColumnCount(SheetRecord& s, int n) {
    // A smaller n is a success without a change: columns are never taken away here.
    if (n <= s.columns) return true;
    return setColumnCount(s, n);
}

bool copyRows(SheetRecord& s, SheetRecord& source, int first, int last) {
    if (first == 0 || last == 0) return true;
    // The range is settled and the target start noted before the grid grows; when source and
    // target are one sheet, its row count changes below.
    if (last > source.rows) last = source.rows;
    if (first < 1 || last < first) return true;
    int n = last - first + 1;
    int start = s.rows + 1;
    if (!raiseColumnCount(s, source.columns)) return false;
    if (!setRowCount(s, s.rows + n)) return false;
    // `source` may be `s`: cells are fetched again after every change of the grid.
    std::string font, formula, value;
    for (int k = 0; k < n; ++k) {
        // Rows 2 to 4 appended to a sheet of 10 rows give n = 3 and start = 11, so row 2 goes to
        // 11 and row 4 to 13.
        int d = start + k, from = first + k;
        cellAt(s, d, 1)->height = rowHeight(source, from);  // tops are laid once, below
        // Column widths are taken over only when the target had no rows; otherwise its own widths
        // stay.
        if (d == 1) {
            for (int c = 1; c <= s.columns && c <= source.columns; ++c) cellAt(s, 1, c)->width = columnWidth(source, c);
            recomputeLefts(s);
        }
        for (int c = 1; c <= s.columns && c <= source.columns; ++c) {
            const CellRecord* a = cellAt(source, from, c);
            CellRecord* b = cellAt(s, d, c);
            copyFormatFields(*a, *b);
            b->lines = a->lines;
            // Picture numbers refer to the picture list of their own sheet, so the source's number
            // would mean something else here.
            b->picture = 0;
            // The parent moves as far as the row does: row 3 with parent 2, copied to row 12, gets
            // parent 11. Zero means no parent and stays zero.
            b->parentRow = a->parentRow ? static_cast<std::uint16_t>(a->parentRow + d - from) : 0;
            b->covered = b->parentRow != 0 && b->parentColumn != 0;
            // Copies first: a store may move the pool's bytes.
            font.assign(poolText(a->fontName));
            formula.assign(poolText(a->formula));
            value.assign(poolText(a->value));
            if (!value.empty()) value = substitutePlaceholder(value, font);
            if (!setPoolText(b->formula, formula) || !setPoolText(b->fontName, font) || !setPoolText(b->value, value))
                return false;
        }
    }
    recomputeTops(s, start);
    // Heights are fitted only once all values are stored, since a filled placeholder can be longer
    // than the template text.
    for (int k = 0; k < n; ++k) fitRowHeight(s, start + k);
    s.currentRow = s.rows;
    s.currentColumn = 1;
    return true;
}

}  // namespace tivar
