// Pages and bands of a printed or previewed sheet (see pagination.h).
#include "sheet/pagination.h"

#include <algorithm>

#include "sheet/sheet_record.h"

namespace tivar {

// Cuts a sheet into pages by one greedy pass over extents, used for rows and columns alike.
// Extents measured from the sheet go through runStarts, whose run starts paginate combines into
// pages and pageRange then picks from; the preview needs the row starts alone. Row, column and
// page numbers count from 1 while the vectors holding them count from 0, hence the many steps of
// one.
std::vector<int> runStarts(const Extents& extents, double scale, double room) {
    std::vector<int> starts;
    std::int32_t runStart = 0;
    for (std::size_t k = 0; k < extents.size(); ++k) {
        const Extent& e = extents[k];
        // With rows 20 high, scale 2 and room 100 the far edges are 40, 80 and 120, so row 3 opens
        // the next run and is measured from its own start.
        double farEdge = (static_cast<double>(e.start) - runStart + e.size) * scale;
        if (starts.empty() || farEdge > room) {
            starts.push_back(static_cast<int>(k + 1));
            runStart = e.start;
        }
    }
    return starts;
}

double printRoomX(const PrintDevice& d) { return d.pageWidth - 1.5 * d.margin; }
double printRoomY(const PrintDevice& d) { return d.pageHeight - 1.5 * d.margin; }

std::vector<PrintPage> paginate(const Extents& rows, const Extents& columns, const PrintDevice& d) {
    std::vector<PrintPage> pages;
    std::vector<int> bands = runStarts(columns, d.scaleX, printRoomX(d));
    std::vector<int> rowPages = runStarts(rows, d.scaleY, printRoomY(d));
    // If either list of starts is empty no page is made, so the lookups of first row and column
    // below stay in range.
    for (std::size_t b = 0; b < bands.size(); ++b) {
        int firstColumn = bands[b];
        // A band ends just before the next one starts: starts 1 and 4 of 6 columns give 1 to 3 and
        // 4 to 6.
        int lastColumn = b + 1 < bands.size() ? bands[b + 1] - 1 : static_cast<int>(columns.size());
        for (std::size_t p = 0; p < rowPages.size(); ++p) {
            PrintPage page;
            page.band = static_cast<int>(b + 1);
            page.firstColumn = firstColumn;
            page.lastColumn = lastColumn;
            page.firstRow = rowPages[p];
            page.lastRow = p + 1 < rowPages.size() ? rowPages[p + 1] - 1 : static_cast<int>(rows.size());
            // Moves the first column onto the margin: start 300, scale 2 and margin 100 give -500,
            // and -500 + 600 is 100 again.
            page.originX = d.margin - columns[firstColumn - 1].start * d.scaleX;
            page.originY = d.margin - rows[page.firstRow - 1].start * d.scaleY;
            pages.push_back(page);
        }
    }
    return pages;
}

std::vector<PrintPage> pageRange(const std::vector<PrintPage>& pages, int from, int to) {
    std::vector<PrintPage> chosen;
    // Of 5 pages, 0 to 2 gives pages 1 and 2, and 4 to 9 gives 4 and 5.
    for (int n = from < 1 ? 1 : from; n <= to && n <= static_cast<int>(pages.size()); ++n)
        chosen.push_back(pages[static_cast<std::size_t>(n - 1)]);
    return chosen;
}

double usableZoom(double zoom) {
    if (!(zoom >= 1)) return 1;  // also for a NaN
    return zoom > 9999 ? 9999 : zoom;
}

std::vector<int> previewPageStarts(const Extents& rows, double pageHeight, double zoom) {
    // At zoom 200 the scale is 2, so a page height of 1000 holds 500 sheet pixels.
    return runStarts(rows, usableZoom(zoom) / 100.0, pageHeight);
}

// How far a row (column) reaches: its own size, or more when a cell that
// starts in it is merged over the following ones.
Extents rowExtents(const SheetRecord& s) {
    Extents rows;
    for (int r = 1; r <= s.rows; ++r) {
        std::int32_t reach = rowHeight(s, r);
        for (int c = 1; c <= s.columns; ++c) {
            const CellRecord* cell = cellAt(s, r, c);
            if (cell && !cell->covered) reach = std::max(reach, cellHeight(s, r, c));
        }
        // A merged cell can make this reach overlap the next rows, so the start is taken from
        // rowTop and not summed from the reaches.
        rows.push_back({rowTop(s, r), reach});
    }
    return rows;
}

Extents columnExtents(const SheetRecord& s) {
    Extents columns;
    for (int c = 1; c <= s.columns; ++c) {
        std::int32_t reach = columnWidth(s, c);
        for (int r = 1; r <= s.rows; ++r) {
            const CellRecord* cell = cellAt(s, r, c);
            if (cell && !cell->covered) reach = std::max(reach, cellWidth(s, r, c));
        }
        columns.push_back({columnLeft(s, c), reach});
    }
    return columns;
}

}  // namespace tivar
