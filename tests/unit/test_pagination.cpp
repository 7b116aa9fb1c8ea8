// Pages and bands of a printed sheet and the preview's pages: where rows
// and columns are cut, which pages a page range gives, and the extents a
// sheet with merged cells hands to the pagination.
#include <gtest/gtest.h>

#include "sheet/pagination.h"
#include "sheet/sheet_record.h"

using namespace tivar;

namespace {

// n extents of one size laid end to end.
Extents uniform(int n, int size) {
    Extents e;
    for (int k = 0; k < n; ++k) e.push_back({k * size, size});
    return e;
}

// The printer of the print tests: 600 dots per inch on A4 (4658 × 6716
// printable), a screen of 96, zoom 100, the margin of 23 dots per millimetre.
PrintDevice a4At600() {
    PrintDevice d;
    d.pageWidth = 4658;
    d.pageHeight = 6716;
    d.margin = 230;
    d.scaleX = d.scaleY = 600.0 / 96.0;
    return d;
}

std::vector<int> firstRows(const std::vector<PrintPage>& pages) {
    std::vector<int> rows;
    for (const PrintPage& p : pages) rows.push_back(p.firstRow);
    return rows;
}

TEST(Pagination, RunsBreakBeforeTheExtentThatNoLongerFits) {
    struct Case {
        const char* what;
        Extents extents;
        double scale, room;
        std::vector<int> starts;
    } cases[] = {
        {"none", {}, 1, 100, {}},
        {"all fit", uniform(5, 20), 1, 100, {1}},
        {"the far edge may touch the room", uniform(10, 20), 1, 100, {1, 6}},
        {"scaled", uniform(10, 20), 2, 100, {1, 3, 5, 7, 9}},
        {"one larger than the room gets a run of its own", {{0, 20}, {20, 500}, {520, 20}}, 1, 100, {1, 2, 3}},
        {"a run measures from its own start", {{0, 60}, {60, 60}, {120, 30}, {150, 40}}, 1, 100, {1, 2, 4}},
    };
    for (const Case& c : cases) EXPECT_EQ(runStarts(c.extents, c.scale, c.room), c.starts) << c.what;
}

TEST(Pagination, ATallSheetContinuesOnPagesThatStartAtTheTopMargin) {
    PrintDevice d = a4At600();
    // 50 rows of 50 pixels: 312.5 dots each, 20 of them in the room of
    // 6716 - 1.5 × 230 = 6371 dots.
    std::vector<PrintPage> pages = paginate(uniform(50, 50), uniform(3, 60), d);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(firstRows(pages), (std::vector<int>{1, 21, 41}));
    EXPECT_EQ(pages[1].lastRow, 40);
    EXPECT_EQ(pages[2].lastRow, 50);
    for (const PrintPage& p : pages) {
        EXPECT_EQ(p.band, 1);
        EXPECT_EQ(p.firstColumn, 1);
        EXPECT_EQ(p.lastColumn, 3);
        // The page's first row lands on the top margin, its first column on the left one.
        EXPECT_DOUBLE_EQ(p.originY + (p.firstRow - 1) * 50 * d.scaleY, 230);
        EXPECT_DOUBLE_EQ(p.originX, 230);
    }
}

TEST(Pagination, AWideSheetIsPrintedAgainInBandsFurtherRight) {
    PrintDevice d = a4At600();
    // 14 columns of 60 pixels are 375 dots each; the room of 4313 dots holds 11.
    std::vector<PrintPage> pages = paginate(uniform(50, 50), uniform(14, 60), d);
    ASSERT_EQ(pages.size(), 6u);
    EXPECT_EQ(firstRows(pages), (std::vector<int>{1, 21, 41, 1, 21, 41}));
    EXPECT_EQ(pages[0].lastColumn, 11);
    EXPECT_EQ(pages[3].band, 2);
    EXPECT_EQ(pages[3].firstColumn, 12);
    EXPECT_EQ(pages[3].lastColumn, 14);
    // Column 12 (left 660) starts at the left margin of the second band.
    EXPECT_DOUBLE_EQ(pages[3].originX + 660 * d.scaleX, 230);
}

TEST(Pagination, ARangeGivesExactlyTheChosenPages) {
    std::vector<PrintPage> pages = paginate(uniform(50, 50), uniform(14, 60), a4At600());
    struct Case {
        int from, to;
        std::vector<int> firstRows;
    } cases[] = {
        {2, 2, {21}}, {2, 4, {21, 41, 1}}, {5, 99, {21, 41}}, {0, 1, {1}}, {7, 9, {}}, {3, 2, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(firstRows(pageRange(pages, c.from, c.to)), c.firstRows) << c.from << "-" << c.to;
    EXPECT_EQ(pageRange(pages, 4, 4).at(0).band, 2);
}

TEST(Pagination, NoPagesWithoutRowsOrColumns) {
    EXPECT_TRUE(paginate({}, uniform(3, 60), a4At600()).empty());
    EXPECT_TRUE(paginate(uniform(3, 18), {}, a4At600()).empty());
}

TEST(Pagination, PreviewPagesFollowTheZoom) {
    // Pages of 1038 pixels at 100 %: 20 rows of 50; at 200 % 10 rows.
    EXPECT_EQ(previewPageStarts(uniform(50, 50), 1038, 100), (std::vector<int>{1, 21, 41}));
    EXPECT_EQ(previewPageStarts(uniform(50, 50), 1038, 200), (std::vector<int>{1, 11, 21, 31, 41}));
    // A zoom of nothing counts as 1 %: one page, and no division by zero.
    EXPECT_EQ(previewPageStarts(uniform(50, 50), 1038, 0), (std::vector<int>{1}));
    EXPECT_EQ(usableZoom(-5), 1);
    EXPECT_EQ(usableZoom(106), 106);
}

}  // namespace

namespace {

// A merged block reaches over the rows (columns) it covers, whichever column
// (row) it stands in: the page breaks before the block instead of cutting it.
TEST(Pagination, AMergedBlockMovesToTheNextPageWhole) {
    for (int column : {1, 2}) {
        SheetRecord s;
        ASSERT_TRUE(setColumnCount(s, 2));
        ASSERT_TRUE(setRowCount(s, 5));  // rows of 18: tops 0, 18, 36, 54, 72
        for (int r = 3; r <= 4; ++r) {   // cell (2, column) spans rows 2 to 4
            CellRecord* c = cellAt(s, r, column);
            c->parentRow = 2;
            c->parentColumn = static_cast<std::uint16_t>(column);
            c->covered = 1;
        }
        Extents rows = rowExtents(s);
        ASSERT_EQ(rows.size(), 5u);
        EXPECT_EQ(rows[1].start, 18);
        EXPECT_EQ(rows[1].size, 54) << "block in column " << column;
        EXPECT_EQ(rows[2].size, 18);
        // A room of 60: rows 1 alone (the block would end at 72), then 2-4, then 5.
        EXPECT_EQ(runStarts(rows, 1, 60), (std::vector<int>{1, 2, 5})) << "block in column " << column;
    }
    // Cell (2, 1) over columns 1 and 2: column 1 reaches to the end of column 2.
    SheetRecord s;
    ASSERT_TRUE(setColumnCount(s, 3));
    ASSERT_TRUE(setRowCount(s, 3));
    CellRecord* covered = cellAt(s, 2, 2);
    covered->parentRow = 2;
    covered->parentColumn = 1;
    covered->covered = 1;
    Extents columns = columnExtents(s);
    EXPECT_EQ(columns.at(1).start, 60);
    EXPECT_EQ(columns.at(0).size, 120);
    EXPECT_EQ(columns.at(2).size, 60);
}

}  // namespace
