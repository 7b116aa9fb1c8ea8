// Mouse and keyboard on a sheet (tivar.exe only): the hit test, clicks and
// drags, the grid's keys (a merged range crossed in one press), the wheel
// and the scroll bars (they move the current cell), and the context menus.
#include <windows.h>

#include <algorithm>

#include "codepage/cp1251.h"
#include "core/errors.h"
#include "modules/win32_support.h"
#include "platform/win32/win32_handles.h"
#include "sheet/formulas.h"
#include "sheet/sheet_view.h"
#include "sheet/sheet_window_win32.h"

namespace tivar {
namespace {

// Turns mouse, keyboard, wheel and scroll bar input into moves of the sheet's current cell, then
// has the view follow. A point is first resolved into the hover row and column, which become the
// current cell, or its merge origin if the cell is covered. Wheel and scroll bars change the
// position freely and rely on one common check to bring it back into the grid. Grid mode and text
// mode part ways inside the handlers, and a context menu choice returns as a window command whose
// meaning depends on the mode.
constexpr int kMenuError = 30;
constexpr int kGridWheelStep = 30;

// Context menu commands.
namespace grid_menu {
// The two menus share numbers: 3 fixes cells in the grid but pastes in text mode. sheetMenuCommand
// must therefore look at the mode before the number. The numbers missing from each list go to the
// separators.
constexpr UINT kEdit = 1, kFix = 3;
}
namespace text_menu {
constexpr UINT kCut = 1, kCopy = 2, kPaste = 3, kDelete = 4, kSelectAll = 6, kFix = 8;
}

const CellRecord* cellOf(const SheetRecord& s, int row, int column) { return cellAt(s, row, column); }

// The merge origin of a covered cell (each field when it is not 0).
void toParent(SheetRecord& s) {
    // Makes one step only; the origin it arrives at is not tested for being covered itself.
    const CellRecord* cell = cellOf(s, s.currentRow, s.currentColumn);
    if (!cell || !cell->covered) return;
    if (cell->parentRow) s.currentRow = cell->parentRow;
    if (cell->parentColumn) s.currentColumn = cell->parentColumn;
}

// Fixed columns do not scroll, so they are compared with the window position directly, and first,
// because they win over scrolled columns at the same place. Returns 0 when no column is hit.
int hitColumn(const SheetRecord& s, int x) {
    for (int c = 1; c <= std::min(s.fixedColumns, s.columns); ++c)
        if (x >= columnLeft(s, c) && x < columnLeft(s, c) + columnWidth(s, c)) return c;
    // scrollX is an offset added to sheet positions, so it is subtracted here: x = 50 with scrollX
    // = -200 is sheet position 250.
    int sheetX = x - s.scrollX;
    // Binary search for the first column whose right edge lies beyond the point; hi = columns + 1
    // stands for none. It relies on lefts that ascend. With three columns of 100 starting at 0,
    // position 250 ends at column 3, while 350 ends at 4 and gives 0.
    int lo = std::max(1, s.fixedColumns + 1), hi = s.columns + 1;
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        if (columnLeft(s, mid) + columnWidth(s, mid) > sheetX)
            hi = mid;
        else
            lo = mid + 1;
    }
    // The left edge is checked too, as the search looked at right edges only: a point before the
    // first scrolling column would otherwise hit it.
    return lo <= s.columns && columnLeft(s, lo) <= sheetX ? lo : 0;
}

// Works as hitColumn does, with tops and heights, and needs tops that ascend.
int hitRow(const SheetRecord& s, int y) {
    for (int r = 1; r <= std::min(s.fixedRows, s.rows); ++r)
        if (y >= rowTop(s, r) && y < rowTop(s, r) + rowHeight(s, r)) return r;
    int sheetY = y - s.scrollY;
    int lo = std::max(1, s.fixedRows + 1), hi = s.rows + 1;
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        if (rowTop(s, mid) + rowHeight(s, mid) > sheetY)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo <= s.rows && rowTop(s, lo) <= sheetY ? lo : 0;
}

// Moves the current cell to the hit cell (its merge origin when covered);
// false when the point is outside the cells.
bool moveToHit(SheetRecord& s, int x, int y) {
    hitTest(s, x, y);
    // On a miss the current cell stays where it was. On a hit the hover fields keep the cell under
    // the pointer even when the current cell moves on to the merge origin.
    if (!s.hoverRow || !s.hoverColumn) return false;
    s.currentRow = s.hoverRow;
    s.currentColumn = s.hoverColumn;
    toParent(s);
    return true;
}

bool isCovered(const SheetRecord& s, int row, int column) {
    const CellRecord* cell = cellOf(s, row, column);
    return cell && cell->covered;
}

// One arrow press: a step, more steps while inside the merged range the
// move started from, then the merge origin of a covered cell.
void arrowStep(SheetRecord& s, int dRow, int dColumn) {
    // For a range over columns 2 to 4 with its origin in column 2, Right goes through 3 and 4 and
    // lands on 5. Left from 5 meets column 4, whose parent is not 5, so the loop stops and
    // toParent leads to 2.
    const int fromRow = s.currentRow, fromColumn = s.currentColumn;
    auto inside = [&](int r, int c) { return r >= 1 && r <= s.rows && c >= 1 && c <= s.columns; };
    int r = fromRow + dRow, c = fromColumn + dColumn;
    if (inside(r, c)) {
        // The next position is tested before stepping, so the walk cannot leave the grid. If the
        // range reaches the edge, it ends on a covered cell and toParent returns to the origin.
        while (isCovered(s, r, c) && inside(r + dRow, c + dColumn)) {
            const CellRecord* cell = cellOf(s, r, c);
            // Only the parent coordinate along the direction of travel is compared with the start.
            bool sameRange = dColumn ? cell->parentColumn == fromColumn : cell->parentRow == fromRow;
            if (!sameRange) break;
            r += dRow;
            c += dColumn;
        }
        s.currentRow = r;
        s.currentColumn = c;
    }
    // Runs even when the step would have left the grid, and the selection event is raised in that
    // case too.
    toParent(s);
    showCurrentCell(s);
    raiseSelectCell(s);
}

void gridKey(SheetRecord& s, WPARAM key) {
    switch (key) {
    case VK_RETURN:
        runCellFormula(s, s.currentRow, s.currentColumn);
        showCurrentCell(s);
        return;
    case VK_PRIOR:
    case VK_NEXT: {
        // The page is measured by the current row's height: a drawing height of 400 and rows of 20
        // give 20 rows. The lower bounds of 1 prevent a division by zero and make every page at
        // least one row.
        int height = std::max(1, rowHeight(s, s.currentRow));
        int page = std::max(1, s.drawHeight / height);
        s.currentRow = key == VK_PRIOR ? std::max(1, s.currentRow - page) : std::min(s.rows, s.currentRow + page);
        showCurrentCell(s);
        return;
    }
    case VK_END:
        // End and Home change the row only; the column stays.
        s.currentRow = s.rows;
        showCurrentCell(s);
        return;
    case VK_HOME:
        s.currentRow = 1;
        showCurrentCell(s);
        return;
    case VK_LEFT: arrowStep(s, 0, -1); return;
    case VK_RIGHT: arrowStep(s, 0, 1); return;
    case VK_UP: arrowStep(s, -1, 0); return;
    case VK_DOWN: arrowStep(s, 1, 0); return;
    default: return;
    }
}

// After the wheel or a scroll bar moved the current cell.
void positionCheck(SheetRecord& s) {
    // The upper bound is held at 1 or more because std::clamp is undefined when it is below the
    // lower one, as it would be for an empty sheet.
    s.currentRow = std::clamp(s.currentRow, 1, std::max(1, s.rows));
    s.currentColumn = std::clamp(s.currentColumn, 1, std::max(1, s.columns));
    if (s.textMode) {
        textModePositionCheck(s);
        return;
    }
    showCurrentCell(s);
    updateScrollBars(s);
}

void fixAtCurrentCell(SheetRecord& s) {
    // Everything up to and including the current cell becomes fixed: at row 2, column 1, the first
    // two rows and the first column stop scrolling.
    s.fixedRows = s.currentRow;
    s.fixedColumns = s.currentColumn;
    drawSheet(s);
    showCurrentCell(s);
}

HMENU buildMenu(const SheetRecord& s) {
    // The caller owns the returned menu and must destroy it; null means it could not be created.
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    auto item = [&](UINT id, const char* utf8) { AppendMenuW(menu, MF_STRING, id, wideText(cp(utf8)).c_str()); };
    auto separator = [&](UINT id) { AppendMenuW(menu, MF_SEPARATOR, id, nullptr); };
    if (!s.textMode) {
        item(grid_menu::kEdit, "Редактировать");
        separator(2);
        item(grid_menu::kFix, "Фиксировать");
        return menu;
    }
    item(text_menu::kCut, "Вырезать");
    item(text_menu::kCopy, "Копировать");
    item(text_menu::kPaste, "Вставить");
    item(text_menu::kDelete, "Удалить");
    separator(5);
    item(text_menu::kSelectAll, "Выделить все");
    separator(7);
    item(text_menu::kFix, "Фиксировать");
    return menu;
}

}  // namespace

void hitTest(SheetRecord& s, int x, int y) {
    s.hoverColumn = s.columns > 0 ? hitColumn(s, x) : 0;
    // The row is looked up only when a column was hit, and a missed row clears the column, so the
    // two are either both set or both 0.
    s.hoverRow = s.rows > 0 && s.hoverColumn ? hitRow(s, y) : 0;
    if (!s.hoverRow) s.hoverColumn = 0;
}

void sheetMouseDown(SheetRecord& s, int x, int y, WPARAM buttons) {
    if (s.rows <= 0 || s.columns <= 0 || !buttons) return;
    // Remembered so that the view is refreshed only when the current cell really changed.
    int oldRow = s.currentRow, oldColumn = s.currentColumn;
    moveToHit(s, x, y);
    // Shift, Ctrl or a second button held down makes the press an ordinary cell selection, even in
    // text mode.
    bool plainLeft = (buttons & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL)) == MK_LBUTTON;
    if (!s.textMode || s.currentColumn == 1 || !plainLeft) {
        if (s.currentRow != oldRow || s.currentColumn != oldColumn) showCurrentCell(s);
        return;
    }
    textModeMouse(s, x, false);
}

void sheetMouseMove(SheetRecord& s, int x, int y, WPARAM buttons) {
    if (s.rows <= 0 || s.columns <= 0) return;
    // A drag counts only with exactly one of the three buttons down; with none or several the move
    // is ignored.
    WPARAM pressed = buttons & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON);
    if (pressed != MK_LBUTTON && pressed != MK_RBUTTON && pressed != MK_MBUTTON) return;
    int oldRow = s.currentRow, oldColumn = s.currentColumn;
    if (!moveToHit(s, x, y)) return;
    // Column 1 holds no selectable text here: a drag reaching it keeps the new row but puts the
    // current cell in column 2.
    if (s.textMode && s.currentColumn == 1) {
        s.currentColumn = 2;
        return;
    }
    if (s.textMode && pressed == MK_LBUTTON) {
        // The last argument tells a drag (true) from the initial press (false) in sheetMouseDown.
        textModeMouse(s, x, true);
        return;
    }
    if (s.currentRow != oldRow || s.currentColumn != oldColumn) showCurrentCell(s);
}

void sheetKeyDown(SheetRecord& s, WPARAM key, int modifier) {
    if (!insideGrid(s, s.currentRow, s.currentColumn)) return;
    if (s.textMode)
        textModeKey(s, key, modifier);
    else
        gridKey(s, key);
}

void sheetWheel(SheetRecord& s, int delta) {
    // Must be stored before the move, as it keeps the row the wheel started from.
    s.shownRow = s.currentRow;
    // Turning away from the user gives a positive delta and moves up. One notch of 120 is 4 rows
    // in the grid and 1 in text mode; the division drops remainders, so a delta of 40 moves text
    // mode by nothing.
    s.currentRow -= s.textMode ? delta / WHEEL_DELTA : delta / kGridWheelStep;
    positionCheck(s);
}

void sheetScroll(SheetRecord& s, int bar, WPARAM request) {
    // A reference, so the cases below move the row or the column with the same code. This works
    // for both bars because the left and right requests have the same values as up and down.
    int& position = bar == SB_VERT ? s.currentRow : s.currentColumn;
    switch (LOWORD(request)) {
    case SB_LINEUP: --position; break;
    case SB_LINEDOWN: ++position; break;
    // The thumb position is itself the row or column number. It comes in 16 bits, so it reaches
    // 65535 at most.
    case SB_THUMBTRACK: position = HIWORD(request); break;
    default: return;
    }
    positionCheck(s);
}

void sheetContextMenu(SheetRecord& s, int x, int y) {
    // The scoped owner destroys the menu on the early return as well.
    win32::ScopedMenu menu(buildMenu(s));
    POINT at{x, y};
    // TrackPopupMenu expects screen coordinates, while the point arrives relative to the sheet's
    // window.
    ClientToScreen(sheetWindow(s), &at);
    if (!menu) {
        reportError(kMenuError);
        return;
    }
    // A menu dismissed without a choice gives 0, as a failed one does: only
    // a menu that cannot be made is reported.
    UINT command = static_cast<UINT>(
        TrackPopupMenu(menu.get(), TPM_LEFTBUTTON | TPM_RETURNCMD, at.x, at.y, 0, sheetWindow(s), nullptr));
    menu.reset();  // gone before the command runs
    // Sent rather than posted, so the command has finished when this function returns. Zero, a
    // menu closed without a choice, sends nothing.
    if (command) SendMessageW(sheetWindow(s), WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

void sheetMenuCommand(SheetRecord& s, int command) {
    if (!s.textMode) {
        if (command == static_cast<int>(grid_menu::kEdit))
            openCellEditor(s, s.currentRow, s.currentColumn);
        else if (command == static_cast<int>(grid_menu::kFix))
            fixAtCurrentCell(s);
        return;
    }
    switch (command) {
    case text_menu::kCut: textModeCut(s); break;
    case text_menu::kCopy: textModeCopy(s); break;
    case text_menu::kPaste: textModePaste(s); break;
    case text_menu::kDelete: deleteSelection(s); break;
    case text_menu::kSelectAll: textModeSelectAll(s); break;
    case text_menu::kFix: fixAtCurrentCell(s); break;
    default: break;
    }
}

}  // namespace tivar
