// The sheet's window side in the native build: a sheet never has a window,
// so nothing is drawn and nothing scrolls; row heights follow only the line
// feeds of their texts (there is no font to measure with).
#include "sheet/sheet_view.h"

#include "core/values.h"

namespace tivar {

bool createSheetWindow(SheetRecord&, const WindowRecord&) { return true; }
void destroySheetWindow(SheetRecord& s) {
    s.window = 0;
    s.cellEditor = 0;
}
void moveSheetWindow(SheetRecord&, bool) {}
void showSheetWindow(SheetRecord&, int) {}
void focusSheetWindow(SheetRecord& s) { s.hasFocus = 1; }

void drawSheet(SheetRecord&) {}
void showCurrentCell(SheetRecord&) {}
void refreshSheet(SheetRecord&) {}
void updateScrollBars(SheetRecord&) {}

void fitRowHeight(SheetRecord& s, int row) {
    for (int c = 1; c <= s.columns; ++c) {
        CellRecord* cell = cellAt(s, row, c);
        if (!cell) return;
        std::string_view v = poolText(cell->value);
        if (v.size() < 2) continue;
        int feeds = 0;
        for (std::size_t i = 1; i < v.size(); ++i) feeds += v[i] == '\n';
        if (feeds) cell->lines = 1 + feeds;
    }
}

int screenPixelsPerInchY() { return 96; }

void openCellEditor(SheetRecord& s, int row, int column) {
    if (!insideGrid(s, row, column)) return;
    s.currentRow = row;
    s.currentColumn = column;
}
void commitCellEditor(SheetRecord& s, int) { s.editorOpen = 0; }
void cancelCellEditor(SheetRecord& s) { s.editorOpen = 0; }

void textModeLoaded(SheetRecord&) {}

int selStartMember(SheetRecord& s, bool write, std::int32_t n) {
    if (write) s.selectionStart = n - 1;
    numericResult = write ? s.selectionStart : s.selectionStart + 1;
    return rc::kNumber;
}
int selLengthMember(SheetRecord&, bool write, std::int32_t) {
    if (write) return rc::kInstanceNumber;
    numericResult = 0;
    return rc::kNumber;
}
int selTextMember(SheetRecord&, bool write, const std::string&) {
    if (write) return rc::kInstanceNumber;
    textResult.clear();
    return rc::kText;
}
void textModeCut(SheetRecord&) {}
void textModeCopy(SheetRecord&) {}
void textModePaste(SheetRecord&) {}
void textModeUndo(SheetRecord&) {}

}  // namespace tivar
