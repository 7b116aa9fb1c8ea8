// How a sheet is cut into printed pages and preview pages: rows into pages
// and columns into horizontal bands, always at row and column boundaries, so
// that every row starts at the top margin of its page and every band at the
// left margin. Portable arithmetic on the sheet's geometry (in sheet pixels);
// sheet_print_win32.cpp and sheet_preview_win32.cpp draw what it gives.
#pragma once
#include <cstdint>
#include <vector>

namespace tivar {

struct SheetRecord;

// One row or column as the pages see it: where it starts and how far it
// reaches (its drawn size), in sheet pixels.
struct Extent {
    std::int32_t start = 0;
    std::int32_t size = 0;
};

// The rows (or columns) of a sheet: element k - 1 is row (column) k.
using Extents = std::vector<Extent>;

// Cuts extents into runs that each fit into `room` device pixels at `scale`
// device pixels per sheet pixel: a run goes on while the far edge of its
// next extent, measured from the run's first one, stays within the room.
// Every run holds at least one extent, so one larger than the room gets a
// run of its own (and is cut off there). Returns the first extent (from 1)
// of every run; empty for no extents.
std::vector<int> runStarts(const Extents& extents, double scale, double room);

// The printer as printing sees it.
struct PrintDevice {
    int pageWidth = 0, pageHeight = 0;  // HORZRES × VERTRES, device pixels
    int margin = 0;                     // the left and top margin, device pixels
    double scaleX = 1, scaleY = 1;      // device pixels per sheet pixel (zoom included)
};

// The room a page gives the cells: from the left (top) margin to half a
// margin before the right (bottom) edge.
double printRoomX(const PrintDevice& d);
double printRoomY(const PrintDevice& d);

// One printed page: the rows and the columns (its band) it shows, and where
// a cell lands: the cell of sheet position (x, y) prints at device position
// (originX + x × scaleX, originY + y × scaleY).
struct PrintPage {
    int band = 1;  // horizontal band, from 1
    int firstRow = 0, lastRow = 0;
    int firstColumn = 0, lastColumn = 0;
    double originX = 0, originY = 0;
};

// Every page of the sheet in print order: the pages of the first band from
// top to bottom, then those of the next band further right, and so on.
// Empty when there are no rows or no columns.
std::vector<PrintPage> paginate(const Extents& rows, const Extents& columns, const PrintDevice& d);

// Pages `from` to `to` (numbered from 1 in print order) out of `pages`,
// exactly those that exist; none when the range is empty or lies beyond.
std::vector<PrintPage> pageRange(const std::vector<PrintPage>& pages, int from, int to);

// The zoom in force for a zoom given in per cent: at least 1 (a zoom of 0
// or less would make pages without end) and at most 9999 (four digits).
double usableZoom(double zoom);

// The preview's pages (one band, the whole sheet width on each page): the
// first row of every page when a page holds `pageHeight` sheet pixels at
// 100 % and the sheet is shown at `zoom` per cent.
std::vector<int> previewPageStarts(const Extents& rows, double pageHeight, double zoom);

// The sheet's rows and columns for pagination: a row reaches as far as the
// tallest cell that starts in it (with the rows merged into it), so that a
// merged block is never cut by a page break that could fall before it; a
// column as far as the widest cell that starts in it.
Extents rowExtents(const SheetRecord& s);
Extents columnExtents(const SheetRecord& s);

}  // namespace tivar
