// What the Win32 files of the sheet window share among themselves (tivar.exe
// only): the sheet of a window handle, the view's size, the events the sheet
// raises, the mouse and key handling, the CellEditor's main-loop hook and the
// TextMode editing called from the window procedure.
#pragma once
#include <windows.h>

#include <string>
#include <string_view>

#include "sheet/sheet_record.h"

namespace tivar {

// The sheet whose window is h; nullptr for any other window.
SheetRecord* sheetOfWindow(HWND h);
inline HWND sheetWindow(const SheetRecord& s) { return reinterpret_cast<HWND>(s.window); }
inline HDC sheetDc(const SheetRecord& s) { return reinterpret_cast<HDC>(s.deviceContext); }

// The part of the window the grid is drawn into (the client area, without
// the scroll bars), limited to the back buffer's size.
void viewSize(const SheetRecord& s, int& width, int& height);
// Window x and y of a column and a row: fixed ones stay, others scroll.
int windowXOf(const SheetRecord& s, int column);
int windowYOf(const SheetRecord& s, int row);

// The cell's text in its font: the size of its first n bytes (all when n < 0),
// measured on the screen.
SIZE measureCellText(const CellRecord& cell, std::string_view text);
// textWidth: the width of the first n characters of the cell's value.
int textWidth(const SheetRecord& s, int row, int column, int n);

// --- events -----------------------------------------------------------------
// Sheet events by their fixed words (both languages) or VocabularyStrings.
void raiseSheetEvent(SheetRecord& s, int suffixWord, std::uintptr_t wParam = 0, int code = -1);
void raiseSheetEventFixed(SheetRecord& s, const char* suffixUtf8, std::uintptr_t wParam = 0, int code = -1);
// "_ВыборЯчейки" / "_OnSelectCell": the action named by the suffix alone, any scope.
void raiseSelectCell(SheetRecord& s);

// --- mouse and keys (sheet_input_win32.cpp) -------------------------------------
void sheetMouseDown(SheetRecord& s, int x, int y, WPARAM buttons);
void sheetMouseMove(SheetRecord& s, int x, int y, WPARAM buttons);
void sheetKeyDown(SheetRecord& s, WPARAM key, int modifier);  // modifier: kNoModifier, kShift, kCtrl
void sheetWheel(SheetRecord& s, int delta);
void sheetScroll(SheetRecord& s, int bar, WPARAM request);
void sheetContextMenu(SheetRecord& s, int x, int y);
void sheetMenuCommand(SheetRecord& s, int command);
constexpr int kNoModifier = 0, kShift = 1, kCtrl = 2;
// The cell under window point (x, y): hoverRow and hoverColumn (0 when none).
void hitTest(SheetRecord& s, int x, int y);

// --- the CellEditor (sheet_edit_win32.cpp) ----------------------------------------
// The instance number of the sheet whose editor is open (0 when none).
extern int editingSheet;
// The main loop's keys for an open editor (Esc, Enter, Tab); true when taken.
bool cellEditorLoopKey(std::uintptr_t window, std::uintptr_t key);
// The editor moved over its cell after a repaint.
void placeCellEditor(SheetRecord& s);

// --- TextMode (sheet_text_mode_win32.cpp) -------------------------------------------
void textModeKey(SheetRecord& s, WPARAM key, int modifier);
void textModeCharacter(SheetRecord& s, unsigned char code);
void textModeMouse(SheetRecord& s, int x, bool drag);
void placeCaret(SheetRecord& s);
void removeShownSelection(SheetRecord& s);
void deleteSelection(SheetRecord& s);
void textModeSelectAll(SheetRecord& s);
void textModePositionCheck(SheetRecord& s);
// The caret column at window x in the current line.
int caretColumnAt(SheetRecord& s, int x);
// Inverts the shown selection on the window.
void drawSelection(SheetRecord& s);

}  // namespace tivar
