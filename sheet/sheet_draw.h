// Painting sheet cells on a device context (tivar.exe only): one cell with
// its background, picture, text and borders, a block of cells at a given
// origin and scale, and the syntax colouring of a TextMode line. The sheet
// window paints through these into the shared back buffer (drawSheet in
// sheet_draw_win32.cpp); the print preview and printing paint pages with them.
#pragma once
#include <windows.h>

#include <string_view>

#include "sheet/sheet_record.h"

namespace tivar {

// How cells are painted on a device. The defaults are the screen's.
struct CellPaint {
    double scaleX = 1.0, scaleY = 1.0;  // device pixels per sheet pixel (offsets inside a cell follow them)
    int fontPixelsPerInch = 0;          // LOGPIXELSY for font heights; 0: the device's own
    double fontScale = 1.0;             // font heights multiplied by this
    int penWidthFactor = 1;             // a border is factor × (code mod 1000) device pixels wide
    bool monochrome = false;            // only black backgrounds are filled, no text background colour
    bool syntaxColours = true;          // hilited cells coloured by drawHilitedText
};

// The pixel height of a cell font of size 0.
constexpr int kZeroSizeFontHeight = 11;

// The font of a cell's text, `height` pixels tall: its weight, italic and
// underline, the Russian character set, its face ("MS Sans Serif" when it
// names none, cut to the LOGFONT's room).
LOGFONTW cellLogFont(const CellRecord& cell, int height);

// Paints cell (row, column) of s with its top-left corner at device (x, y)
// and its drawn size w × h (device pixels, the merged range included). The
// picture is cropped to the cell. After a picture the device's background
// mode is transparent (later texts paint no background).
void paintCell(HDC dc, const SheetRecord& s, int row, int column, int x, int y, int w, int h,
               const CellPaint& how = CellPaint());

// Paints every cell that is not covered and meets `clip` (device pixels):
// cell (r, c) at originX + left(c) × scaleX, originY + top(r) × scaleY.
// Rows and columns wholly outside `clip` cost nothing beyond a search.
void paintCells(HDC dc, const SheetRecord& s, int originX, int originY, const RECT& clip,
                const CellPaint& how = CellPaint());

// Draws one line with syntax colouring into `rect` (its left edge is the
// line's start) with the DrawText flags of its cell, in the font selected.
void drawHilitedText(HDC dc, std::string_view text, const RECT& rect, UINT flags);

// The colours of syntax colouring.
namespace syntax {
constexpr COLORREF kKeyword = RGB(0, 0, 224), kBuiltIn = RGB(255, 128, 0), kComment = RGB(0, 128, 0),
                   kString = RGB(96, 96, 96), kOther = RGB(32, 16, 0);
}

// The screen's repaint of sheet s (see sheet_view.h, drawSheet) into a given
// device context instead of the window's: the visible part with fixed rows
// and columns and the scroll offsets, drawWidth × drawHeight from (0, 0).
void paintVisibleSheet(HDC dc, SheetRecord& s);

}  // namespace tivar
