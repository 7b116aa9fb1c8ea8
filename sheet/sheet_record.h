// The spreadsheet ("ЛИСТ" / "SHEET", ModuleType 14): its per-instance record,
// the cell record, the cell grid with its geometry, the picture list, and
// the grid operations every part of the sheet shares (sheet_model.cpp).
// Portable: window handles are plain numbers, Win32 scratch objects are kept
// by the window side itself.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "modules/control_record.h"

namespace tivar {

constexpr int kPictureLimit = 63;  // picture numbers 1-63
constexpr std::size_t kPictureNameLimit = 127;
constexpr std::size_t kSheetFileNameLimit = 99;
constexpr std::size_t kWholeTextLimit = 131072;  // TextMode whole text, undo snapshot
constexpr std::size_t kLineBufferLimit = 1024;   // a TextMode line being edited
constexpr std::size_t kCellEditorTextLimit = 1023;
constexpr std::int32_t kDefaultRowHeight = 18;
constexpr std::int32_t kDefaultColumnWidth = 60;
// The largest height of a row and width of a column, in pixels: a larger or
// negative size (from a program or a sheet file) is taken as this or 0, so
// positions made of their sums stay in range.
constexpr std::int32_t kMaxCellExtent = 32767;
std::int32_t clampExtent(std::int64_t size);
constexpr std::int32_t kDefaultExStyle = 0x200;  // WS_EX_CLIENTEDGE
constexpr std::int32_t kDefaultCaretHeight = 14;

// One cell. Texts are StringPool entries (0 = empty). The geometry fields
// hold meaning in column 1 (height, top: the row's) and in row 1 (width,
// left: the column's) only. Geometry is kept in 32 bits so that wide or
// tall sheets never wrap.
struct CellRecord {
    std::uint32_t value = 0;
    std::uint32_t formula = 0;
    std::uint32_t fontName = 0;  // 0: "MS Sans Serif"
    std::uint8_t fontSize = 8;   // points; 0 draws 11 pixels high
    std::uint8_t bold = 0, italic = 0, underline = 0;
    std::uint16_t lineTop = 0, lineBottom = 0, lineLeft = 0, lineRight = 0;  // 1000 × pen style + width
    std::int32_t lineColor = 0;  // the outline's colour when all four codes are 1
    std::int32_t foreColor = 0;
    std::int32_t backColor = 0;                     // 0 white (no fill), -1 black, else a COLORREF
    std::uint8_t vertAlign = 1;                     // below 4 top, 4 centre, 8 bottom
    std::uint8_t horAlign = 1;                      // 0/1 left, 2 centre, 3 right
    std::uint8_t covered = 0;                       // 1: inside a merged range, drawn by its origin
    std::uint16_t parentColumn = 0, parentRow = 0;  // the merge origin; 0 if none
    std::int32_t height = kDefaultRowHeight;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t left = 0;
    std::uint16_t picture = 0;  // PictureList number, 0 none
    std::uint8_t hiliting = 0;  // syntax colouring of the text
    std::int32_t lineTopColor = 0, lineBottomColor = 0, lineLeftColor = 0, lineRightColor = 0;
    std::int32_t lines = 0;  // 0 no wrapping; > 0 wrapped, the text's line count
};

// Picture file names by number (1-63); names compare without regard to case.
struct PictureList {
    std::string names[kPictureLimit + 1];  // slot 0 unused
    std::int32_t count = 0;
    // The number of `name` (an earlier entry, or a new one appended); 0 when
    // the list is full or the name longer than kPictureNameLimit (reported).
    int numberOf(const std::string& name);
    const std::string& name(int n) const;  // "" outside 1..count
};

// The preview's page state (printing and preview).
struct PreviewState {
    std::int32_t currentPageRow = 1, nextPageRow = 0, pageOffset = 0, pageNumber = 1, pageCount = 1;
    std::uint8_t hasNextPage = 0, hasPreviousPage = 0;
};

// The preview window's controls.
struct PreviewControls {
    std::uintptr_t print = 0, previous = 0, next = 0, zoomLabel = 0, zoomEdit = 0, percent = 0, plus = 0, minus = 0,
                   refresh = 0, landscape = 0, close = 0, monochrome = 0, page = 0;
};

// The record of a sheet instance. From ControlRecord: window, parent (the
// parentWindow's typeIndex), instance (instanceNumber), left/top/width/height,
// font, visible (visibleState).
struct SheetRecord : ControlRecord {
    std::uintptr_t cellEditor = 0;  // the CellEditor's edit control while open
    std::int32_t currentColumn = 0, currentRow = 0;
    std::int32_t shownRow = 1, shownColumn = 1;  // the cell shown inverted; 0 after a repaint
    std::int32_t hoverRow = 0, hoverColumn = 0;
    std::uint8_t hasFocus = 0;
    std::int32_t drawWidth = 0, drawHeight = 0;
    std::vector<CellRecord> cells;  // the CellGrid: cells[(r - 1) × columns + c]; [0] unused
    std::int32_t capacity = 0;      // cells it has room for (cells.size() == capacity + 1)
    PreviewControls previewControls;
    std::uintptr_t deviceContext = 0;
    std::int32_t rows = 0, columns = 0;
    std::uint8_t textMode = 0;
    std::int32_t caretColumn = 0;
    std::int32_t caretHeight = kDefaultCaretHeight;
    std::string undoText;  // the UndoSnapshot (at most kWholeTextLimit bytes)
    std::int32_t undoRow = 0, undoCaretColumn = 0;
    std::int32_t selectionStart = 0;
    std::uint8_t selectionShown = 0;
    std::uint8_t showScrollBars = 1, editorOpen = 0, highlightCurrent = 1;
    std::string fileName;       // of the last "Открыть" / "СОХРАНИТЬ" (at most 99 bytes)
    std::int32_t clipText = 0;  // "Контроль": non-zero clips texts at their cells
    std::int32_t fixedHeight = 0, fixedWidth = 0;
    std::int32_t fixedRows = 0, fixedColumns = 0;
    std::uint8_t painting = 0;
    std::uint8_t orientation = 1;  // 1 portrait, 2 landscape
    std::uint8_t monochrome = 0;
    std::int32_t markScrollX = 0, markScrollY = 0;
    std::int32_t scrollX = 0, scrollY = 0;  // 0 or negative
    std::int32_t marginTop = 10, marginRight = 10, marginBottom = 10, marginLeft = 10;
    PictureList pictures;
    float zoom = 100.0f;
    PreviewState preview;
    std::int32_t activeColumn = 0, anchorColumn = 0, activeRow = 0, anchorRow = 0;  // the TextSelection
    std::int32_t exStyle = kDefaultExStyle;
};

// The record of sheet typeIndex t, of ModuleTable entry i; nullptr when none.
SheetRecord* sheetRecord(int typeIndex);
SheetRecord* sheetOfInstance(int instance);

// --- cell texts --------------------------------------------------------------

// The text of a StringPool entry held by a cell field (empty for 0).
std::string_view poolText(std::uint32_t entry);
// Writes `text` into the cell field's entry (in place when it fits, else a
// new entry; the field takes its number). False after a report (the text is
// not stored).
bool setPoolText(std::uint32_t& entry, std::string_view text);
// Marks the entry dead (its length counts as garbage) and clears the field.
void releasePoolText(std::uint32_t& entry);

// --- the grid ----------------------------------------------------------------

// Whether (r, c) lies inside rows × columns.
bool insideGrid(const SheetRecord& s, int row, int column);
// The cell at (r, c) inside the grid; nullptr outside rows × columns.
CellRecord* cellAt(SheetRecord& s, int row, int column);
const CellRecord* cellAt(const SheetRecord& s, int row, int column);
// The cell of grid index i (1..capacity); nullptr outside the grid.
CellRecord* cellAtIndex(SheetRecord& s, long long index);

// A new cell's defaults (horAlign 1, vertAlign 1, fontSize 8, height 18, 0 else).
CellRecord defaultCell();

// Geometry; 0 for rows or columns outside the sheet.
std::int32_t rowHeight(const SheetRecord& s, int row);
std::int32_t rowTop(const SheetRecord& s, int row);
std::int32_t columnWidth(const SheetRecord& s, int column);
std::int32_t columnLeft(const SheetRecord& s, int column);
// The drawn size of the cell with its merged range (an origin's extent
// over the cells that name it as their parent).
std::int32_t cellWidth(const SheetRecord& s, int row, int column);
std::int32_t cellHeight(const SheetRecord& s, int row, int column);
// Re-lays the tops from row `from` (lefts from column `from`) on, so that
// top(1) = 0 and top(r) = top(r - 1) + height(r - 1).
void recomputeTops(SheetRecord& s, int from = 1);
void recomputeLefts(SheetRecord& s, int from = 1);
// Sets a row height (column width) and moves the following tops (lefts).
void setRowHeight(SheetRecord& s, int row, std::int32_t height);
void setColumnWidth(SheetRecord& s, int column, std::int32_t width);

// --- grid structure ----------------------------------------------------------

// Sets the row count (the grid grows, new cells get the defaults); the
// current cell becomes (n, 1). False after a report (error 29).
bool setRowCount(SheetRecord& s, int n);
// Starts a new grid of one row for n columns (widths 60).
bool setColumnCount(SheetRecord& s, int n);
// Removes row r (1..rows): the rows below move up, the tops are re-laid;
// in TextMode column 1 is renumbered. False when r is outside the sheet.
bool removeRow(SheetRecord& s, int row);
// Releases every cell text and frees the grid (rows = columns = 0).
void clearGrid(SheetRecord& s);

// TextMode lines: the text of column 2 of row r, and its write (with the
// row's column-1 number and hiliting kept as they are).
std::string_view lineText(const SheetRecord& s, int row);
bool setLineText(SheetRecord& s, int row, std::string_view text);
// TextMode whole text: every row's column-2 text followed by CR LF. False
// (reported, `out` empty) when it would be longer than kWholeTextLimit.
bool readWholeText(const SheetRecord& s, std::string& out);
// Loads a whole text as the lines of the sheet ("Текст" write): split into
// CR-LF lines as the table reader splits records, 2 columns, column 1 the
// line numbers, column 2 the lines with hiliting, the fonts of cell (1, 1).
// Then the window side's textModeLoaded. False after a report.
bool loadWholeText(SheetRecord& s, std::string_view text);

}  // namespace tivar
