// The spreadsheet's model: the grid and its geometry invariants, the
// defaults of new cells, row removal, column count changes under rows, the
// picture list, cell texts of any length, and what members leave in the
// sheet's record that no member reads back (the fixed rows and columns, the
// defaults of a declared sheet). The members as programs call them are held
// by the program tests sheet_members.v and sheet_members_en.v.
#include <gtest/gtest.h>

#include "core/string_pool.h"
#include "core/values.h"
#include "sheet/sheet_record.h"
#include "tests/unit/support.h"

using namespace tivar;
using namespace tivar::test;

namespace {

// Gives the text in UTF-8 whatever the pool holds, and a marker for a position without a cell, so
// that "" can only mean an empty cell.
std::string cellText(const SheetRecord& s, int r, int c) {
    const CellRecord* cell = cellAt(s, r, c);
    return cell ? u8(std::string(poolText(cell->value))) : "<outside>";
}

// The cell must exist, since the result of cellAt is used unchecked. A failed ASSERT leaves only
// this function, not the test that called it.
void put(SheetRecord& s, int r, int c, const std::string& utf8) {
    ASSERT_TRUE(setPoolText(cellAt(s, r, c)->value, cp(utf8)));
}

// top(1) = 0, top(r) = top(r - 1) + height(r - 1); the same for lefts.
void expectInvariants(const SheetRecord& s, const char* after) {
    // Each position is checked against its neighbour, which proves the whole chain: with row 1 at
    // 0, every top is the sum of the heights above it. `after` names the change just made, as
    // several run in one test.
    for (int r = 1; r <= s.rows; ++r)
        ASSERT_EQ(rowTop(s, r), r == 1 ? 0 : rowTop(s, r - 1) + rowHeight(s, r - 1)) << after << ", row " << r;
    for (int c = 1; c <= s.columns; ++c)
        ASSERT_EQ(columnLeft(s, c), c == 1 ? 0 : columnLeft(s, c - 1) + columnWidth(s, c - 1))
            << after << ", column " << c;
    // The list may be longer than the grid but never shorter: 6 rows of 4 columns need at least 25
    // records. The product is made in long long so that it cannot overflow an int.
    ASSERT_GE(static_cast<long long>(s.cells.size()), static_cast<long long>(s.rows) * s.columns + 1) << after;
}

TEST(SheetGrid, ANewSheetHasTheDefaultGeometryAndCells) {
    freshInterpreter();
    SheetRecord s;
    ASSERT_TRUE(setColumnCount(s, 3));
    ASSERT_TRUE(setRowCount(s, 2));
    for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(columnWidth(s, c), 60);
        EXPECT_EQ(columnLeft(s, c), 60 * (c - 1));
    }
    EXPECT_EQ(rowHeight(s, 1), 18);
    EXPECT_EQ(rowTop(s, 2), 18);
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 3; ++c) {
            const CellRecord* cell = cellAt(s, r, c);
            EXPECT_EQ(cell->horAlign, 1);
            EXPECT_EQ(cell->vertAlign, 1);
            EXPECT_EQ(cell->fontSize, 8);
            EXPECT_EQ(cell->backColor, 0);
            EXPECT_EQ(cellText(s, r, c), "");
        }
    // Setting the row count leaves the current row on the last row, while the current column stays
    // 1.
    EXPECT_EQ(s.currentRow, 2);
    EXPECT_EQ(s.currentColumn, 1);
    EXPECT_EQ(cellAt(s, 3, 1), nullptr);
    EXPECT_EQ(cellAt(s, 1, 4), nullptr);
    // Rows count from 1, so 0 is outside just like a row past the end.
    EXPECT_EQ(cellAt(s, 0, 1), nullptr);

    SheetRecord four;
    setColumnCount(four, 4);
    setRowCount(four, 1);
    // The capacity counts cells, not rows: 84 / 4 = 21, though only one row was asked for.
    EXPECT_EQ(four.capacity, 84);  // room for 21 rows
}

TEST(SheetGrid, EveryChangeOfTheGeometryKeepsTheInvariants) {
    freshInterpreter();
    SheetRecord s;
    setColumnCount(s, 4);
    setRowCount(s, 6);
    setRowHeight(s, 2, 40);
    expectInvariants(s, "height of row 2");
    // The top of row 6 is the sum of rows 1 to 5, four of them at the default 18 and row 2 at 40:
    // 112.
    EXPECT_EQ(rowTop(s, 6), 18 * 4 + 40);
    setColumnWidth(s, 2, 100);
    expectInvariants(s, "width of column 2");
    EXPECT_EQ(columnLeft(s, 3), 160);
    removeRow(s, 1);
    expectInvariants(s, "removing row 1");
    EXPECT_EQ(rowHeight(s, 1), 40);  // row 2's height moved up with it
    EXPECT_EQ(rowTop(s, 2), 40);
    setRowCount(s, 3);
    // The rows cut off come back as part of a larger grid: 30 × 4 cells need at least 121 records,
    // and every top must be laid out anew.
    setRowCount(s, 30);
    expectInvariants(s, "shrinking and growing");
    setColumnCount(s, 6);  // under rows: a re-laid grid
    expectInvariants(s, "six columns");
    setColumnCount(s, 2);
    expectInvariants(s, "two columns");
}

TEST(SheetGrid, RemovingARowMovesTheRowsBelowUp) {
    freshInterpreter();
    SheetRecord s;
    setColumnCount(s, 2);
    setRowCount(s, 3);
    for (int r = 1; r <= 3; ++r) put(s, r, 1, "строка " + std::to_string(r));
    // The bold mark sits in column 2 and the height in column 1, so the removal must move whole
    // records and not only the texts.
    cellAt(s, 2, 2)->bold = 1;
    // A row's height is kept in its column 1. Writing the field directly leaves the tops below as
    // they were, so recomputeTops has to follow; setRowHeight needs no such call.
    cellAt(s, 3, 1)->height = 30;
    recomputeTops(s);
    ASSERT_TRUE(removeRow(s, 1));
    EXPECT_EQ(s.rows, 2);
    EXPECT_EQ(cellText(s, 1, 1), "строка 2");
    EXPECT_EQ(cellText(s, 2, 1), "строка 3");
    EXPECT_EQ(cellAt(s, 1, 2)->bold, 1);
    EXPECT_EQ(rowHeight(s, 2), 30);
    EXPECT_EQ(columnWidth(s, 1), 60);  // widths stay with their row 1
    // No two cells share a text: writing the moved one changes only it.
    put(s, 1, 1, "другое, и длиннее прежнего");
    EXPECT_EQ(cellText(s, 2, 1), "строка 3");
    ASSERT_TRUE(removeRow(s, 2));  // the last row: only the count goes down
    EXPECT_EQ(s.rows, 1);
    EXPECT_EQ(cellText(s, 1, 1), "другое, и длиннее прежнего");
    // One row is left, so 2 is past the end and 0 before the start; both are refused.
    EXPECT_FALSE(removeRow(s, 2));
    EXPECT_FALSE(removeRow(s, 0));
}

TEST(SheetGrid, ChangingTheColumnCountUnderRowsKeepsEveryCellInPlace) {
    freshInterpreter();
    SheetRecord s;
    setColumnCount(s, 2);
    setRowCount(s, 3);
    // Each text is its cell's own position. Counted row by row, (2, 1) is the third cell of two
    // columns but the fourth of three, so a cell left at its old place would show the wrong text.
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 2; ++c) put(s, r, c, std::to_string(r) + "," + std::to_string(c));
    setRowHeight(s, 2, 25);
    ASSERT_TRUE(setColumnCount(s, 3));  // as "НоваяКолонка" does
    EXPECT_EQ(s.rows, 3);
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(cellText(s, r, 1), std::to_string(r) + ",1");
        EXPECT_EQ(cellText(s, r, 2), std::to_string(r) + ",2");
        EXPECT_EQ(cellText(s, r, 3), "");
    }
    EXPECT_EQ(columnWidth(s, 3), 60);
    EXPECT_EQ(rowHeight(s, 2), 25);
    // Narrowing drops the columns at the right and keeps column 1 of every row; the dropped cells
    // are then outside the sheet.
    ASSERT_TRUE(setColumnCount(s, 1));
    EXPECT_EQ(cellText(s, 3, 1), "3,1");
    EXPECT_EQ(cellAt(s, 3, 2), nullptr);
}

TEST(SheetGrid, MergedCellsExtendTheirOrigin) {
    freshInterpreter();
    SheetRecord s;
    setColumnCount(s, 4);
    setRowCount(s, 3);
    for (int c = 2; c <= 3; ++c) {  // (1, 1) covers (1, 2), (1, 3) and (2, 1)
        // A covered cell names its origin by parentRow and parentColumn; the origin itself is not
        // marked. Its size is found from the cells that point to it.
        cellAt(s, 1, c)->parentRow = 1;
        cellAt(s, 1, c)->parentColumn = 1;
    }
    cellAt(s, 2, 1)->parentRow = 1;
    cellAt(s, 2, 1)->parentColumn = 1;
    setColumnWidth(s, 3, 10);
    // Columns 1 to 3 give 60 + 60 + 10 = 130; the height takes rows 1 and 2, 18 + 18 = 36.
    EXPECT_EQ(cellWidth(s, 1, 1), 130);
    EXPECT_EQ(cellHeight(s, 1, 1), 36);
    // Cell (2, 2) names no origin, so it keeps its own width although its neighbours above and to
    // the left are covered.
    EXPECT_EQ(cellWidth(s, 2, 2), 60);
    // The last column's origin never reaches past the grid.
    cellAt(s, 3, 4)->parentRow = 3;
    cellAt(s, 3, 4)->parentColumn = 4;
    EXPECT_EQ(cellWidth(s, 3, 4), 60);
    EXPECT_EQ(cellHeight(s, 3, 4), 18);
}

TEST(SheetPictures, NamesAreFoundWithoutRegardToCaseAndTheListHasRoomFor63) {
    freshInterpreter();
    PictureList list;
    // Asking for an unknown name adds it and gives its number, counted from 1; asking again gives
    // the same number.
    EXPECT_EQ(list.numberOf("A.BMP"), 1);
    EXPECT_EQ(list.numberOf(cp("логотип.bmp")), 2);
    EXPECT_EQ(list.numberOf("a.bmp"), 1);
    // The name is in the code page, so the comparison must fold Cyrillic letters too, not only A
    // to Z.
    EXPECT_EQ(list.numberOf(cp("ЛОГОТИП.BMP")), 2);
    for (int i = 3; i <= 63; ++i) EXPECT_EQ(list.numberOf("p" + std::to_string(i) + ".bmp"), i);
    EXPECT_TRUE(boxes().empty());
    // A full list answers 0, which is no picture's number, and the count stays at 63.
    EXPECT_EQ(list.numberOf("one-too-many.bmp"), 0);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].text.find("63"), std::string::npos);
    EXPECT_EQ(list.count, 63);
    EXPECT_EQ(list.numberOf("p63.bmp"), 63);  // names already there still answer
    EXPECT_EQ(list.numberOf(std::string(128, 'x')), 0);
}

TEST(SheetTexts, ACellTextIsKeptWholeWhateverItsLength) {
    freshInterpreter();
    SheetRecord s;
    setColumnCount(s, 2);
    setRowCount(s, 2);
    std::string big(200000, 'a');
    // The mark lies past 65535, so a text cut or wrapped at 16 bits would not compare equal:
    // 200000 would come back as 3392.
    big[70000] = 'b';
    ASSERT_TRUE(setPoolText(cellAt(s, 1, 1)->value, big));
    EXPECT_EQ(poolText(cellAt(s, 1, 1)->value), big);
    // A shorter text in the same cell must leave nothing of the long one behind.
    ASSERT_TRUE(setPoolText(cellAt(s, 1, 1)->value, "short"));
    EXPECT_EQ(poolText(cellAt(s, 1, 1)->value), "short");
}

// --- members, through programs, seen in the record ----------------------------------

TEST(SheetMembers, TheThreeFormsOfFix) {
    // Without arguments the current cell (4; 2) gives 4 rows and 2 columns. One argument is rows
    // alone. With two the column comes first: (1; 2) fixes 1 column and 2 rows, the reverse of the
    // order in ТекущаяЯчейка.
    const struct {
        const char* call;
        int rows, columns;
    } cases[] = {{"Л:Фиксировать()", 4, 2}, {"Л:Фиксировать(3)", 3, 0}, {"Л:Фиксировать(1; 2)", 2, 1}};
    for (const auto& c : cases) {
        runProgramText(std::string("Действие Начало(). Л Это Модуль(\"Лист\"). Л:КоличествоКолонок(3). "
                                   "Л:КоличествоСтрок(5). Л:ТекущаяЯчейка(4; 2). ") +
                       c.call + ". КонецДействия.");
        // The variable holds the number of the sheet's instance, which leads to its record; the
        // record can still be read after the program has ended.
        SheetRecord* s = sheetOfInstance(static_cast<int>(variableNumber("Л")));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->fixedRows, c.rows) << c.call;
        EXPECT_EQ(s->fixedColumns, c.columns) << c.call;
    }
}

TEST(SheetMembers, ADeclaredSheetHasTheDefaults) {
    // Only the row count is set, so the values checked below are those of the declaration itself.
    runProgramText("Действие Начало(). Л Это Модуль(\"Лист\"). Л:КоличествоСтрок(5). КонецДействия.");
    SheetRecord* s = sheetOfInstance(static_cast<int>(variableNumber("Л")));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->left, 5);
    EXPECT_EQ(s->width, 400);
    EXPECT_EQ(s->exStyle, 0x200);
    EXPECT_EQ(s->caretHeight, 14);
    EXPECT_FLOAT_EQ(s->zoom, 100);
}

}  // namespace
