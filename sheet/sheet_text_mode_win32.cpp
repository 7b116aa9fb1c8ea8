// TextMode, the sheet as a line editor (tivar.exe only): the caret, the text
// selection drawn inverted, typed characters, the clipboard, the one-step
// undo and the selection members. Lines are the column-2 texts of the rows;
// in the whole text every line ends with CR LF. A line being edited holds at
// most kLineBufferLimit - 1 bytes and the whole text kWholeTextLimit bytes:
// a key or a paste that would make them longer is refused.
#include <windows.h>

#include <algorithm>
#include <string>

#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/values.h"
#include "modules/framework.h"
#include "modules/win32_support.h"
#include "platform/win32/win32_handles.h"
#include "sheet/sheet_view.h"
#include "sheet/sheet_window_win32.h"

namespace tivar {
namespace {

// Turns keys, mouse moves, clipboard commands and the selection members into changes of the
// column-2 texts. The caret is currentRow with caretColumn; the selection runs between an anchor
// and an active end, which placeCaret collapses onto the caret while no selection is shown. Typing
// changes the grid row by row, while paste, writing the selected text and undo reload the grid
// from one whole text. offsetOf and placeOfOffset translate between the two views. Keys, cut and
// paste take the undo snapshot before they change a line.
constexpr unsigned char kDeleteCode = 7, kBackspace = 8, kTab = 9, kEnter = 13;
constexpr std::size_t kLineLimit = kLineBufferLimit - 1;  // bytes of a line, its terminating zero aside
constexpr const char* kNegativeLength = "Функция Подстрока: длина подстроки меньше нуля";
constexpr const char* kTooLong = "Слишком длинная строка. ";

// Rows count from 1 and columns from 0, so a column equal to the line's length is the place after
// its last character.
struct Place {
    int row, column;  // column: characters from the line's start
};

// A copy, because lineText gives a view of the pool entry and setLineText may write that entry in
// place.
std::string line(const SheetRecord& s, int row) { return std::string(lineText(s, row)); }
int lineLength(const SheetRecord& s, int row) { return static_cast<int>(lineText(s, row).size()); }

bool before(Place a, Place b) { return a.row < b.row || (a.row == b.row && a.column < b.column); }

// Puts the two ends in text order, since a selection can be made backwards: anchor (3, 4) with
// active (2, 1) gives start (2, 1) and end (3, 4). The record keeps its own order, so the anchor
// stays put while the active end moves.
void normalised(const SheetRecord& s, Place& start, Place& end) {
    start = {s.anchorRow, s.anchorColumn};
    end = {s.activeRow, s.activeColumn};
    if (before(end, start)) std::swap(start, end);
}

// The whole text, unreported: false when it would pass kWholeTextLimit.
bool wholeText(const SheetRecord& s, std::string& out) {
    out.clear();
    for (int r = 1; r <= s.rows; ++r) {
        std::string_view l = lineText(s, r);
        // The 2 counts the CR LF about to be added, so the limit covers the line breaks as well.
        if (out.size() + l.size() + 2 > kWholeTextLimit) {
            out.clear();
            return false;
        }
        out.append(l);
        out += "\r\n";
    }
    return true;
}

// The zero-based byte offset in the whole text. With a first line "ab", place (2, 3) is 2 + 2 + 3
// = 7.
long long offsetOf(const SheetRecord& s, Place p) {
    long long offset = 0;
    for (int r = 1; r < p.row && r <= s.rows; ++r) offset += lineLength(s, r) + 2;
    return offset + p.column;
}

// The line and column of a whole-text offset; false when it lies beyond the text.
bool placeOfOffset(const SheetRecord& s, long long offset, Place& p) {
    if (offset < 0) return false;
    for (int r = 1; r <= s.rows; ++r) {
        long long length = lineLength(s, r);
        if (offset <= length) {
            p = {r, static_cast<int>(offset)};
            return true;
        }
        offset -= length + 2;
        if (offset < 0) {  // inside the line break: the next line's start
            // With a line of length 5, offset 5 is its end and offset 6 falls between CR and LF,
            // leaving 6 - 7 = -1: that becomes column 0 of the next row, or the line's end on the
            // last row.
            p = {std::min(r + 1, s.rows), r + 1 <= s.rows ? 0 : static_cast<int>(length)};
            return true;
        }
    }
    return false;
}

void collapseSelection(SheetRecord& s) {
    s.anchorRow = s.activeRow = s.currentRow;
    s.anchorColumn = s.activeColumn = s.caretColumn;
}

void caretAtLineStart(SheetRecord& s, int row) {
    s.currentRow = row;
    s.currentColumn = 2;
    s.caretColumn = 0;
    collapseSelection(s);
}

// Keeps one snapshot, overwriting the previous one. undoRow doubles as the sign that a snapshot
// exists: textModeUndo does nothing while it is 0.
void takeUndo(SheetRecord& s) {
    std::string text;
    if (!wholeText(s, text)) return;  // too long to keep: the last snapshot stays
    s.undoText = std::move(text);
    s.undoRow = s.currentRow;
    s.undoCaretColumn = s.caretColumn;
}

// Inserts `piece` into the whole text at offset `at` and loads the result;
// the caret goes after it. False (reported) when the text would be too long.
bool insertIntoText(SheetRecord& s, long long at, const std::string& piece) {
    std::string text;
    if (!wholeText(s, text)) {
        reportText(cp(kTooLong));
        return false;
    }
    if (text.size() + piece.size() > kWholeTextLimit) {
        reportText(cp(kTooLong));
        return false;
    }
    at = std::clamp<long long>(at, 0, static_cast<long long>(text.size()));
    text.insert(static_cast<std::size_t>(at), piece);
    // The caret is set only after the load, because textModeLoaded, which runs at its end, works
    // from the old caret position.
    loadWholeText(s, text);
    Place p{1, 0};
    // The offset after the final CR LF belongs to no row: in the one-line text "ab" CR LF, offset
    // 4 is not found, and the caret goes to the end of the last line instead.
    if (!placeOfOffset(s, at + static_cast<long long>(piece.size()), p)) p = {s.rows, lineLength(s, s.rows)};
    s.currentRow = p.row;
    s.currentColumn = 2;
    s.caretColumn = p.column;
    return true;
}

// Takes the selection in text order, joined by CR LF but without a break after its last line.
// Columns past a line's end are cut to its length; rows outside the sheet give an empty text.
std::string selectedText(const SheetRecord& s) {
    Place a, b;
    normalised(s, a, b);
    if (a.row < 1 || b.row > s.rows) return {};
    if (a.row == b.row) {
        std::string l = line(s, a.row);
        std::size_t from = std::min<std::size_t>(static_cast<std::size_t>(std::max(a.column, 0)), l.size());
        std::size_t to = std::min<std::size_t>(static_cast<std::size_t>(std::max(b.column, 0)), l.size());
        return l.substr(from, to - from);
    }
    std::string text = line(s, a.row).substr(std::min<std::size_t>(a.column, line(s, a.row).size()));
    for (int r = a.row + 1; r < b.row; ++r) text += "\r\n" + line(s, r);
    std::string last = line(s, b.row);
    text += "\r\n" + last.substr(0, std::min<std::size_t>(b.column, last.size()));
    return text;
}

void addLineBreak(SheetRecord& s) {
    // Row and caret are saved first because setRowCount moves the current cell to the new last
    // row.
    const int row = s.currentRow, caret = s.caretColumn;
    std::string current = line(s, row);
    // Copies, not pointers: growing the grid may move the cells in memory. Row 1 serves as the
    // model for the new row's fonts and height.
    CellRecord model1 = *cellAt(s, 1, 1), model2 = *cellAt(s, 1, 2);
    std::int32_t height = rowHeight(s, 1);
    if (!setRowCount(s, s.rows + 1)) return;
    int added = s.rows;
    for (int c = 1; c <= 2; ++c) {
        CellRecord* cell = cellAt(s, added, c);
        const CellRecord& m = c == 1 ? model1 : model2;
        cell->fontSize = m.fontSize;
        cell->bold = m.bold;
        cell->italic = m.italic;
        cell->underline = m.underline;
        if (m.fontName) setPoolText(cell->fontName, poolText(m.fontName));
    }
    setPoolText(cellAt(s, added, 1)->value, std::to_string(added));
    cellAt(s, added, 2)->hiliting = 1;
    if (rowHeight(s, added) != height) setRowHeight(s, added, height);
    // Runs from the bottom up so that each line is copied down before it is overwritten. Breaking
    // row 2 of 4 adds row 5, then copies 4 to 5 and 3 to 4; rows 3 and 2 then take the two halves
    // of the broken line.
    for (int r = added; r > row + 1; --r) setLineText(s, r, lineText(s, r - 1));
    std::size_t split = std::min<std::size_t>(static_cast<std::size_t>(caret), current.size());
    setLineText(s, row + 1, current.substr(split));
    setLineText(s, row, current.substr(0, split));
    s.currentRow = row + 1;
    s.currentColumn = 2;
    s.caretColumn = 0;
}

// Row + 1 must exist; the callers check this. A join that would pass the line limit is refused
// with a beep and leaves both rows as they were.
void joinWithNext(SheetRecord& s, int row) {
    std::string joined = line(s, row) + line(s, row + 1);
    if (joined.size() > kLineLimit) {
        MessageBeep(MB_OK);
        return;
    }
    setLineText(s, row, joined);
    removeRow(s, row + 1);
}

void insertAtCaret(SheetRecord& s, const std::string& piece) {
    std::string l = line(s, s.currentRow);
    if (l.size() + piece.size() > kLineLimit) {
        MessageBeep(MB_OK);
        return;
    }
    std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(s.caretColumn), l.size());
    l.insert(at, piece);
    setLineText(s, s.currentRow, l);
    // Uses the clamped position, not the old caretColumn, so the caret lands right after the piece
    // even if it stood beyond the line's end.
    s.caretColumn = static_cast<int>(at + piece.size());
}

void typeCharacter(SheetRecord& s, unsigned char code) {
    int row = s.currentRow;
    std::string l = line(s, row);
    int caret = std::min(s.caretColumn, static_cast<int>(l.size()));
    // The stored caret may lie past the end of the line, so it is brought back before it is used
    // as an index for erasing.
    s.caretColumn = caret;
    switch (code) {
    case kDeleteCode:
        if (s.selectionShown)
            deleteSelection(s);
        else if (caret >= static_cast<int>(l.size())) {
            if (row < s.rows) joinWithNext(s, row);
        } else {
            l.erase(static_cast<std::size_t>(caret), 1);
            setLineText(s, row, l);
        }
        return;
    case kBackspace:
        if (s.selectionShown)
            deleteSelection(s);
        else if (caret > 0) {
            l.erase(static_cast<std::size_t>(caret) - 1, 1);
            setLineText(s, row, l);
            s.caretColumn = caret - 1;
        } else if (row > 1) {
            int join = lineLength(s, row - 1);
            // Tests the same limit as joinWithNext, which does not tell whether it joined. Without
            // this the caret would move up to the previous row although the lines stayed apart.
            if (static_cast<std::size_t>(join) + l.size() > kLineLimit) {
                MessageBeep(MB_OK);
                return;
            }
            joinWithNext(s, row - 1);
            // The caret goes to the seam: joining "cd" onto "abc" leaves it at column 3 of "abcd"
            // with its c doubled, between the two parts.
            s.currentRow = row - 1;
            s.caretColumn = join;
        }
        return;
    case kTab: insertAtCaret(s, "    "); return;
    case kEnter:
        if (s.selectionShown) deleteSelection(s);
        addLineBreak(s);
        return;
    default:
        if (s.selectionShown) deleteSelection(s);
        // insertAtCaret reads the line and caret anew, since l was taken before deleteSelection
        // may have changed both.
        insertAtCaret(s, std::string(1, static_cast<char>(code)));
        return;
    }
}

// Inverts the pixels between two character counts of a line. Inverting the same range twice
// restores it, so the caller must start from a freshly drawn sheet. The offsets 4 and 2 match
// those placeCaret adds.
void invertRange(const SheetRecord& s, int row, int from, int to) {
    if (to <= from) return;
    HDC dc = sheetDc(s);
    int left = windowXOf(s, 2) + 4, top = windowYOf(s, row) + 2;
    int x1 = left + textWidth(s, row, 2, from), x2 = left + textWidth(s, row, 2, to);
    PatBlt(dc, x1, top, x2 - x1, s.caretHeight, DSTINVERT);
}

void copySelection(SheetRecord& s) {
    std::string text = selectedText(s);
    if (!OpenClipboard(sheetWindow(s))) return;
    EmptyClipboard();
    std::wstring wide = wideText(text);
    // The clipboard requires movable memory; the extra character holds the terminating zero.
    win32::ScopedGlobal memory(GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t)));
    if (void* p = memory ? GlobalLock(memory.get()) : nullptr) {
        std::copy(wide.c_str(), wide.c_str() + wide.size() + 1, static_cast<wchar_t*>(p));
        GlobalUnlock(memory.get());
        // The clipboard owns what it took.
        if (SetClipboardData(CF_UNICODETEXT, memory.get())) memory.release();
    }
    CloseClipboard();
}

// The clipboard's text (CF_TEXT, read as UTF-16 and converted); false when there is none.
bool clipboardText(SheetRecord& s, std::string& out) {
    // Either format will do, because Windows converts CF_TEXT to CF_UNICODETEXT when the latter is
    // asked for.
    if (!IsClipboardFormatAvailable(CF_TEXT) && !IsClipboardFormatAvailable(CF_UNICODETEXT)) return false;
    if (!OpenClipboard(sheetWindow(s))) return false;
    bool got = false;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const wchar_t* p = static_cast<const wchar_t*>(GlobalLock(data))) {
            // The block's size bounds the scan, so data without a terminating zero is not read
            // past its end.
            std::size_t limit = GlobalSize(data) / sizeof(wchar_t), n = 0;
            while (n < limit && p[n]) ++n;
            out = narrowText(p, n);
            got = true;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return got;
}

void paste(SheetRecord& s) {
    std::string clip;
    if (!clipboardText(s, clip)) return;
    takeUndo(s);
    if (s.selectionShown) deleteSelection(s);
    // Worked out after the deletion, which moves the caret to the selection's start.
    long long at = offsetOf(s, {s.currentRow, s.caretColumn});
    // Remembered so that a following selection length write selects from where the pasted text
    // begins.
    s.selectionStart = static_cast<std::int32_t>(at);
    if (!insertIntoText(s, at, clip)) return;
    collapseSelection(s);
    drawSheet(s);
    textModePositionCheck(s);
}

// Moves only the position in the record and returns whether the key was a movement key;
// textModeKey then updates the selection and places the caret.
bool navigate(SheetRecord& s, WPARAM key) {
    int length = lineLength(s, s.currentRow);
    switch (key) {
    case VK_END: s.caretColumn = length; return true;
    case VK_HOME: s.caretColumn = 0; return true;
    case VK_LEFT:
        if (s.caretColumn > 0)
            --s.caretColumn;
        else if (s.currentColumn != 2 && s.currentColumn > 1) {
            --s.currentColumn;
            s.caretColumn = static_cast<int>(poolText(cellAt(s, s.currentRow, s.currentColumn)->value).size());
        } else if (s.currentRow > 1) {
            --s.currentRow;
            s.caretColumn = lineLength(s, s.currentRow);
        }
        return true;
    case VK_RIGHT:
        if (s.caretColumn < length)
            ++s.caretColumn;
        else if (s.currentRow < s.rows) {
            ++s.currentRow;
            s.caretColumn = 0;
        }
        return true;
    case VK_UP:
    case VK_DOWN:
        if (key == VK_UP ? s.currentRow > 1 : s.currentRow < s.rows) s.currentRow += key == VK_UP ? -1 : 1;
        // The column is cut to the new line's length and the old one is not remembered: from
        // column 10 through a line of 4 characters, the caret goes on at column 4.
        s.caretColumn = std::min(s.caretColumn, lineLength(s, s.currentRow));
        return true;
    default: return false;
    }
}

}  // namespace

// --- shared with the window ----------------------------------------------------------

int caretColumnAt(SheetRecord& s, int x) {
    int length = lineLength(s, s.currentRow);
    int relative = x - windowXOf(s, 2) - 4;
    if (length == 0 || relative <= 0) return 0;
    // The nearest character boundary (the widths grow with the count).
    int lo = 0, hi = length;
    while (lo < hi) {
        // Finds the largest count whose width does not exceed the distance. Rounding the middle up
        // matters: with hi = lo + 1, a middle equal to lo would never end the loop.
        int mid = lo + (hi - lo + 1) / 2;
        if (textWidth(s, s.currentRow, 2, mid) <= relative)
            lo = mid;
        else
            hi = mid - 1;
    }
    if (lo < length) {
        int left = textWidth(s, s.currentRow, 2, lo), right = textWidth(s, s.currentRow, 2, lo + 1);
        // Picks the nearer side of the character. With edges at 10 and 18, a distance of 15 is 5
        // from the left and 3 from the right, so it moves on; at 14 the tie stays left.
        if (relative - left > right - relative) ++lo;
    }
    return lo;
}

void placeCaret(SheetRecord& s) {
    if (!s.window || !insideGrid(s, s.currentRow, s.currentColumn)) return;
    showCurrentCell(s);
    updateScrollBars(s);
    int column = s.currentColumn;
    SetCaretPos(windowXOf(s, column) + textWidth(s, s.currentRow, column, s.caretColumn) + 4,
                windowYOf(s, s.currentRow) + 2);
    // Without a shown selection both ends follow the caret, so the next Shift movement finds its
    // anchor where the caret stood before the key.
    if (!s.selectionShown) collapseSelection(s);
}

void drawSelection(SheetRecord& s) {
    // The repaint clears any earlier inversion, which a second one would otherwise undo in the
    // overlapping part.
    drawSheet(s);
    Place a, b;
    normalised(s, a, b);
    if (sheetDc(s) && a.row >= 1 && b.row <= s.rows) {
        for (int r = a.row; r <= b.row; ++r) {
            // For a selection from (2, 3) to (4, 1), row 2 is inverted from column 3 to its end,
            // row 3 whole and row 4 up to column 1.
            int from = r == a.row ? a.column : 0, to = r == b.row ? b.column : lineLength(s, r);
            invertRange(s, r, from, std::min(to, lineLength(s, r)));
        }
    }
    s.selectionShown = 1;
}

// Leaves the anchor and active ends as they are; the callers collapse them afterwards, mostly
// through placeCaret, which does so once selectionShown is 0.
void removeShownSelection(SheetRecord& s) {
    if (!s.selectionShown) return;
    s.selectionShown = 0;
    drawSheet(s);
}

void deleteSelection(SheetRecord& s) {
    if (!s.selectionShown) return;
    takeUndo(s);
    Place a, b;
    normalised(s, a, b);
    // The ends may name rows the sheet no longer has, so they are brought inside it before lines
    // are read.
    a.row = std::clamp(a.row, 1, s.rows);
    b.row = std::clamp(b.row, 1, s.rows);
    if (a.row == b.row) {
        // The ends arrive in order, so this happens only when the clamping put both on one row: in
        // a sheet of 3 rows, (5, 8) and (6, 2) both become row 3, with columns 8 and 2.
        if (b.column < a.column) {
            reportText(cp(kNegativeLength));
            return;
        }
        std::string l = line(s, a.row);
        std::size_t from = std::min<std::size_t>(a.column, l.size());
        l.erase(from, std::min<std::size_t>(b.column, l.size()) - from);
        setLineText(s, a.row, l);
    } else {
        std::string head = line(s, a.row).substr(0, std::min<std::size_t>(a.column, line(s, a.row).size()));
        std::string last = line(s, b.row);
        std::string tail = last.substr(std::min<std::size_t>(b.column, last.size()));
        setLineText(s, a.row, head);
        setLineText(s, b.row, tail);
        for (int r = a.row + 1; r < b.row; ++r) setLineText(s, r, "");
        // Every emptied line of the range but the first goes, from the top.
        for (int r = a.row + 1, seen = a.row + 1; seen <= b.row; ++seen) {
            // After a removal r stays, as the rows below have moved up, while seen counts the
            // original lines. For rows 2 to 4 with text left in row 4, row 3 is removed, then row
            // 3 holds that text and is kept.
            if (lineText(s, r).empty())
                removeRow(s, r);
            else
                ++r;
        }
    }
    s.currentRow = a.row;
    s.caretColumn = a.column;
    s.currentColumn = 2;
    s.selectionShown = 0;
    collapseSelection(s);
    drawSheet(s);
}

// The active end and the caret go to the end of the text, so a following Shift movement shortens
// the selection from there.
void textModeSelectAll(SheetRecord& s) {
    if (s.rows < 1) return;
    s.anchorRow = 1;
    s.anchorColumn = 0;
    s.currentRow = s.activeRow = s.rows;
    s.currentColumn = 2;
    s.caretColumn = s.activeColumn = lineLength(s, s.rows);
    drawSelection(s);
    placeCaret(s);
}

void textModePositionCheck(SheetRecord& s) {
    removeShownSelection(s);
    s.caretColumn = std::min(s.caretColumn, lineLength(s, s.currentRow));
    placeCaret(s);
}

// Works out the column only: currentRow must already be the row under the mouse when this is
// called.
void textModeMouse(SheetRecord& s, int x, bool drag) {
    s.caretColumn = caretColumnAt(s, x);
    if (!drag) {
        removeShownSelection(s);
        placeCaret(s);
        collapseSelection(s);
        return;
    }
    // The press point stays the anchor: the active end follows the mouse.
    s.activeColumn = s.caretColumn;
    s.activeRow = s.currentRow;
    drawSelection(s);
    placeCaret(s);
}

void textModeKey(SheetRecord& s, WPARAM key, int modifier) {
    if (s.rows < 1) return;
    if (modifier == kCtrl) {
        if (key == 'X')
            textModeCut(s);
        else if (key == 'C')
            textModeCopy(s);
        else if (key == 'V')
            textModePaste(s);
        // With Ctrl held nothing else is handled, so Ctrl with an arrow key does not move the
        // caret.
        return;
    }
    if (!navigate(s, key)) return;
    if (modifier == kShift) {
        // Only the active end follows the caret; the anchor keeps the place where the selection
        // began.
        s.activeColumn = s.caretColumn;
        s.activeRow = s.currentRow;
        drawSelection(s);
    } else {
        removeShownSelection(s);
    }
    placeCaret(s);
}

void textModeCharacter(SheetRecord& s, unsigned char code) {
    if (!s.textMode) return;
    // A text without lines (an empty text loaded) gets one to type into.
    if (s.rows < 1 && loadWholeText(s, "\r\n")) caretAtLineStart(s, 1);
    if (s.rows < 1 || s.columns < 2) return;
    if (!insideGrid(s, s.currentRow, 2)) return;
    // Control characters other than the editing keys are not text.
    if (code < 32 && code != kDeleteCode && code != kBackspace && code != kTab && code != kEnter) return;
    // Taken for each accepted character code, so undo goes back by one key, not by a whole run of
    // typing.
    takeUndo(s);
    typeCharacter(s, code);
    placeCaret(s);
    drawSheet(s);
}

// --- sheet_view.h ---------------------------------------------------------------------

void textModeLoaded(SheetRecord& s) {
    s.showScrollBars = 1;
    s.selectionShown = 0;
    s.caretColumn = std::min(s.caretColumn, lineLength(s, s.currentRow));
    collapseSelection(s);
    updateScrollBars(s);
    if (s.hasFocus) placeCaret(s);
}

// Program positions count from 1 and offsets from 0: a selection starting at offset 7 reads as 8,
// and writing 8 puts the caret at offset 7. Reading also stores the offset, from which a length
// write then starts. A position beyond the text moves nothing.
int selStartMember(SheetRecord& s, bool write, std::int32_t n) {
    if (!write) {
        Place a, b;
        normalised(s, a, b);
        s.selectionStart = static_cast<std::int32_t>(offsetOf(s, a));
        return resultNumber(s.selectionStart + 1);
    }
    Place p;
    if (placeOfOffset(s, static_cast<long long>(n) - 1, p)) {
        s.selectionStart = n - 1;
        s.currentRow = p.row;
        s.currentColumn = 2;
        s.caretColumn = p.column;
        removeShownSelection(s);
        placeCaret(s);
        collapseSelection(s);
    }
    return resultNumber(n - 1);
}

// The length counts each line break inside the selection as two. A write places the active end at
// selectionStart and the anchor n bytes further, or at the end of the last line when that lies
// beyond the text; the caret itself is not moved.
int selLengthMember(SheetRecord& s, bool write, std::int32_t n) {
    if (!write) {
        Place a, b;
        normalised(s, a, b);
        return resultNumber(static_cast<double>(offsetOf(s, b) - offsetOf(s, a)));
    }
    Place active, anchor;
    if (!placeOfOffset(s, s.selectionStart, active)) return rc::kInstanceNumber;
    if (!placeOfOffset(s, static_cast<long long>(s.selectionStart) + n, anchor)) {
        anchor = {s.rows, lineLength(s, s.rows)};
    }
    s.activeRow = active.row;
    s.activeColumn = active.column;
    s.anchorRow = anchor.row;
    s.anchorColumn = anchor.column;
    drawSelection(s);
    return rc::kInstanceNumber;
}

int selTextMember(SheetRecord& s, bool write, const std::string& text) {
    if (!write) {
        textResult = selectedText(s);
        return rc::kText;
    }
    // Deleting first leaves the caret at the selection's start, where the new text then goes; an
    // empty text therefore just deletes the selection.
    if (s.selectionShown) deleteSelection(s);
    if (!text.empty()) insertIntoText(s, offsetOf(s, {s.currentRow, s.caretColumn}), text);
    collapseSelection(s);
    drawSheet(s);
    textModePositionCheck(s);
    return rc::kInstanceNumber;
}

void textModeCut(SheetRecord& s) {
    if (!s.textMode) return;
    takeUndo(s);
    // Copying comes first because deleteSelection collapses the ends that selectedText reads.
    copySelection(s);
    deleteSelection(s);
    placeCaret(s);
}

void textModeCopy(SheetRecord& s) {
    if (s.textMode) copySelection(s);
}

void textModePaste(SheetRecord& s) {
    if (s.textMode) paste(s);
}

void textModeUndo(SheetRecord& s) {
    if (!s.textMode || s.undoRow == 0) return;
    // Loads from a copy, so the view handed over does not point into the record being rewritten.
    // No snapshot is taken here, so a second undo loads the same text again.
    loadWholeText(s, std::string(s.undoText));
    // The inner max keeps the clamp's range valid when the loaded text has no rows.
    s.currentRow = std::clamp(s.undoRow, 1, std::max(1, s.rows));
    s.currentColumn = 2;
    s.caretColumn = std::min(s.undoCaretColumn, lineLength(s, s.currentRow));
    s.selectionShown = 0;
    placeCaret(s);
    drawSheet(s);
}

}  // namespace tivar
