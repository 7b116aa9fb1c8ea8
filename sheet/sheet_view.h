// What the spreadsheet's model and dispatcher need from its window: the
// "SHEET" window, drawing, the current-cell mark, scroll bars, row heights
// from measured text, the CellEditor and the TextMode caret, selection and
// clipboard. sheet_view_win32.cpp does it with Win32; sheet_view_stub.cpp
// is the native build's stand-in (no window: nothing is drawn).
#pragma once
#include <cstdint>
#include <string>

#include "modules/control_record.h"
#include "sheet/sheet_record.h"

namespace tivar {

// Creates the sheet window (class "SHEET", hidden) as a child of `parent`;
// reports and returns false when it cannot be made.
bool createSheetWindow(SheetRecord& s, const WindowRecord& parent);
// Destroys the window (and an open CellEditor); clears the handles.
void destroySheetWindow(SheetRecord& s);
// Moves the window to the record's rectangle, repainting it when `repaint`.
void moveSheetWindow(SheetRecord& s, bool repaint);
// Shows the window with a Win32 show command (0 hides, 5 shows).
void showSheetWindow(SheetRecord& s, int command);
// Gives the sheet window the keyboard focus (hasFocus = 1).
void focusSheetWindow(SheetRecord& s);

// Repaints every visible cell.
void drawSheet(SheetRecord& s);
// Scrolls the current cell into view and moves the current-cell mark.
void showCurrentCell(SheetRecord& s);
// drawSheet, showCurrentCell, the CellEditor moved over its cell, scroll bars.
void refreshSheet(SheetRecord& s);
// The scroll bars after showScrollBars, rows, columns or the current cell changed.
void updateScrollBars(SheetRecord& s);
// Counts the lines of the row's wrapped texts and raises its height when needed.
void fitRowHeight(SheetRecord& s, int row);
// LOGPIXELSY of the screen (96 without one).
int screenPixelsPerInchY();

// The CellEditor: opened on (row, column); committed with 1 (Enter, Tab) or
// 0 (click, lost focus); cancelled by Esc.
void openCellEditor(SheetRecord& s, int row, int column);
void commitCellEditor(SheetRecord& s, int value);
void cancelCellEditor(SheetRecord& s);

// TextMode: after a whole text was loaded (caret placed, scroll bars on).
void textModeLoaded(SheetRecord& s);
// "НачалоВыделения" / "SelStart": with `write`, the caret to offset n - 1
// (result n - 1); without, the selection's start + 1. A result code.
int selStartMember(SheetRecord& s, bool write, std::int32_t n);
// "ДлинаВыделения" / "SelLength": with `write` the selection is n long; else its length.
int selLengthMember(SheetRecord& s, bool write, std::int32_t n);
// "ТекстВыделения" / "SelText": with `write` the selection is replaced by text; else the selected text.
int selTextMember(SheetRecord& s, bool write, const std::string& text);
// "Вырезать", "Копировать", "Вставить", "Отменить" (TextMode only; done).
void textModeCut(SheetRecord& s);
void textModeCopy(SheetRecord& s);
void textModePaste(SheetRecord& s);
void textModeUndo(SheetRecord& s);

}  // namespace tivar
