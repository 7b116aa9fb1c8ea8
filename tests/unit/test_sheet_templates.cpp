// Template rows copied with "КопироватьСтроки" below what a program reads
// back: formats, merges and heights moved with their rows, copies between
// sheets of other widths; and cell formulas run as the sheet's window runs
// them. The placeholders as a program sees them are held by the program test
// sheet_templates.v.
#include <gtest/gtest.h>

#include "sheet/formulas.h"
#include "sheet/sheet_copy.h"
#include "sheet/sheet_record.h"
#include "tests/unit/support.h"

using namespace tivar;
using namespace tivar::test;

namespace {

SheetRecord& sheetNamed(const char* utf8) {
    SheetRecord* s = sheetOfInstance(static_cast<int>(variableNumber(utf8)));
    EXPECT_NE(s, nullptr) << utf8;
    static SheetRecord none;
    return s ? *s : none;
}

std::string cellText(const SheetRecord& s, int r, int c) {
    const CellRecord* cell = cellAt(s, r, c);
    return cell ? u8(std::string(poolText(cell->value))) : "<outside>";
}

TEST(SheetTemplates, RowsAreCopiedWithTheirFormatsMergesAndHeights) {
    freshInterpreter();
    SheetRecord t, l;
    setColumnCount(t, 3);
    setRowCount(t, 5);
    setColumnWidth(t, 2, 90);
    for (int r = 1; r <= 5; ++r) setPoolText(cellAt(t, r, 1)->value, "row" + std::to_string(r));
    setRowHeight(t, 4, 30);
    CellRecord& origin = *cellAt(t, 3, 2);
    origin.bold = 1;
    origin.lineBottom = 2;
    origin.lineBottomColor = 255;
    origin.picture = 5;
    setPoolText(origin.formula, "Action");
    setPoolText(origin.fontName, "Arial");
    cellAt(t, 3, 3)->parentRow = 3;  // (3, 2) covers (3, 3) and (4, 2)
    cellAt(t, 3, 3)->parentColumn = 2;
    cellAt(t, 4, 2)->parentRow = 3;
    cellAt(t, 4, 2)->parentColumn = 2;

    ASSERT_TRUE(copyRows(l, t, 3, 99));  // lowered to the template's 5 rows
    ASSERT_EQ(l.rows, 3);
    ASSERT_EQ(l.columns, 3);
    EXPECT_EQ(columnWidth(l, 2), 90);  // an empty sheet takes the template's widths
    EXPECT_EQ(columnLeft(l, 3), 150);
    EXPECT_EQ(cellText(l, 1, 1), "row3");
    EXPECT_EQ(cellText(l, 3, 1), "row5");
    EXPECT_EQ(rowHeight(l, 2), 30);
    EXPECT_EQ(rowTop(l, 3), 48);
    const CellRecord& copied = *cellAt(l, 1, 2);
    EXPECT_EQ(copied.bold, 1);
    EXPECT_EQ(copied.lineBottom, 2);
    EXPECT_EQ(copied.lineBottomColor, 255);
    EXPECT_EQ(copied.picture, 0);
    EXPECT_EQ(poolText(copied.formula), "Action");
    EXPECT_EQ(poolText(copied.fontName), "Arial");
    EXPECT_EQ(cellAt(l, 1, 3)->parentRow, 1);  // shifted with the row
    EXPECT_EQ(cellAt(l, 1, 3)->covered, 1);
    EXPECT_EQ(cellAt(l, 2, 2)->parentRow, 1);
    EXPECT_EQ(cellWidth(l, 1, 2), 150);
    EXPECT_EQ(cellHeight(l, 1, 2), 48);

    ASSERT_TRUE(copyRows(l, t, 3, 3));  // appended below, merges shifted again
    EXPECT_EQ(cellAt(l, 4, 3)->parentRow, 4);
    EXPECT_EQ(rowTop(l, 4), 66);
    EXPECT_TRUE(copyRows(l, t, 0, 3));  // a 0 copies nothing
    EXPECT_TRUE(copyRows(l, t, 4, 2));
    EXPECT_EQ(l.rows, 4);
}

TEST(SheetTemplates, CopiesBetweenSheetsOfOtherWidthsStayInsideBoth) {
    freshInterpreter();
    SheetRecord narrow, wide;
    setColumnCount(narrow, 2);
    setRowCount(narrow, 2);
    setColumnCount(wide, 4);
    setRowCount(wide, 1);
    for (int c = 1; c <= 4; ++c) setPoolText(cellAt(wide, 1, c)->value, "w" + std::to_string(c));
    setPoolText(cellAt(narrow, 1, 2)->value, "kept");

    ASSERT_TRUE(copyRows(narrow, wide, 1, 1));  // the narrow sheet widens, keeping its cells
    ASSERT_EQ(narrow.columns, 4);
    EXPECT_EQ(cellText(narrow, 1, 2), "kept");
    EXPECT_EQ(cellText(narrow, 3, 4), "w4");

    SheetRecord two;
    setColumnCount(two, 2);
    setRowCount(two, 1);
    setPoolText(cellAt(two, 1, 1)->value, "a");
    setPoolText(cellAt(two, 1, 2)->value, "b");
    ASSERT_TRUE(copyRows(wide, two, 1, 1));  // columns the source lacks stay empty
    EXPECT_EQ(cellText(wide, 2, 1), "a");
    EXPECT_EQ(cellText(wide, 2, 2), "b");
    EXPECT_EQ(cellText(wide, 2, 3), "");

    ASSERT_TRUE(copyRows(wide, wide, 1, 2));  // a sheet copied onto itself
    EXPECT_EQ(wide.rows, 4);
    EXPECT_EQ(cellText(wide, 3, 4), "w4");
    EXPECT_EQ(cellText(wide, 4, 1), "a");
}

TEST(SheetFormulas, AFormulaRunsTheActionOfItsNameInTheSheetsScope) {
    runProgramText(R"(Действие Начало().
        Л Это Модуль("Лист"). Л:КоличествоКолонок(2). Л:КоличествоСтрок(2).
        Л:Формула(1; 1; "пересчёт"). Л:Формула(1; 2; "НетТакого"). р = 0.
    КонецДействия.
    Действие Пересчёт(). р = р + 1. КонецДействия.)");
    SheetRecord& l = sheetNamed("Л");
    runCellFormula(l, 1, 1);
    runCellFormula(l, 1, 1);
    runCellFormula(l, 1, 2);  // no such action: nothing happens
    runCellFormula(l, 2, 2);  // no formula
    runCellFormula(l, 9, 9);  // outside
    EXPECT_EQ(variableNumber("р"), 2);
    EXPECT_TRUE(boxes().empty());
}

}  // namespace
