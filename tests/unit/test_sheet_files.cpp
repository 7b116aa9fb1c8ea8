// Sheet files read in grid mode (the count check, cells outside the sheet,
// twips, the 27-column rule), TextMode texts read and written, and the
// export file's fields and folders.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "core/values.h"
#include "sheet/sheet_files.h"
#include "sheet/sheet_record.h"
#include "table/table_file.h"
#include "tests/unit/support.h"

using namespace tivar;
using namespace tivar::test;

namespace {

// A position outside the sheet gives "<outside>", so a test can tell a missing cell from an empty
// one. The pool's bytes go through u8, and results compare with plain UTF-8 literals.
std::string cellText(const SheetRecord& s, int r, int c) {
    const CellRecord* cell = cellAt(s, r, c);
    return cell ? u8(std::string(poolText(cell->value))) : "<outside>";
}

// One sheet-file record: number, row, column, value, then `rest` (fields 5 on).
std::string record(int n, int r, int c, const std::string& value, const std::string& rest = "") {
    // `rest` must bring its own leading tab. Without it the record ends after field 4: record(3,
    // 7, 1, "far") is "3\t7\t1\tfar" and a line end.
    return std::to_string(n) + "\t" + std::to_string(r) + "\t" + std::to_string(c) + "\t" + value + rest + "\r\n";
}

// 26 names: the sheet file's columns without the extra five.
const char* kHeader26 =
    "Номер\tСтрока\tКолонка\tЗначение\tГорПоложение\tВерПоложение\tШрифт\tШрифтНомер\tЖирный\tКурсив\t"
    "Подчеркнутый\tЦветБукв\tЦветФона\tРамкаСверху\tРамкаСнизу\tРамкаСлева\tРамкаСправа\tЦветРамки\tШирина\t"
    "Высота\tВерх\tЛево\tФормула\tРодСтрока\tРодКолонка\tИмя";

// Takes the way of a real file: UTF-8 to the code page, text to a table, table to the sheet. The
// result is loadSheetTable's own: 3 for a loaded sheet, 2 for a file without records and -1 for a
// failed check in the tests below.
int load(SheetRecord& s, const std::string& utf8) {
    DataTable t;
    tableFromText(t, cp(utf8));
    return loadSheetTable(s, t, "test.sht");
}

// Fields 5-26 with the given horAlign, width and height twips and colour.
std::string format(int hor, int widthTwips, int heightTwips, int lineColor = 0) {
    // The leading tab closes field 4, and the tab at the end leaves field 26 empty, so anything
    // appended must start with a tab to become field 27. Width and height are fields 19 and 20,
    // the line colour is field 18.
    return "\t" + std::to_string(hor) + "\t1\tArial\t10\t1\t0\t0\t0\t0\t1\t1\t1\t1\t" + std::to_string(lineColor) +
           "\t" + std::to_string(widthTwips) + "\t" + std::to_string(heightTwips) + "\t0\t0\t\t0\t0\t";
}

// A negative width or height in a file counts as none: the sizes of the
// sheet never add up to less than one of its cells.
TEST(SheetFile, NegativeSizesCountAsNone) {
    freshInterpreter();
    // The record for row 0, column 0 fills no cell but counts: a sheet of 2 × 2 cells needs 2 × 2
    // + 1 = 5 records.
    std::string text = std::string(kHeader26) + "\r\n" + record(1, 0, 0, "", format(1, 900, 270));
    // Cell (1, 1) gives both the width of column 1 and the height of row 1, so one record tests
    // both sizes.
    text += record(2, 1, 1, "a", format(1, -900, -270));
    text += record(3, 1, 2, "b", format(1, 900, 270));
    text += record(4, 2, 1, "c", format(1, 900, 270));
    text += record(5, 2, 2, "d", format(1, 900, 270));
    SheetRecord s;
    ASSERT_EQ(load(s, text), 3);
    EXPECT_EQ(columnWidth(s, 1), 0);
    EXPECT_EQ(rowHeight(s, 1), 0);
    // Column 1 adds nothing, so column 2 starts at 0 as well; a width kept at -60 would put it
    // left of the sheet.
    EXPECT_EQ(columnLeft(s, 2), 0);
    EXPECT_EQ(rowTop(s, 2), 0);
    // 270 twips at 15 to the pixel are 18: the row after the negative one keeps its own height.
    EXPECT_EQ(rowHeight(s, 2), 18);
}

// The sheet is 2 × 3, so 7 records. Each value names its own cell ("v23" is row 2, column 3),
// which shows a record put in the wrong place.
TEST(SheetFile, CellsComeFromTheirRecordsWithSizesInTwips) {
    freshInterpreter();
    // The sizes of 9999 twips would be 666 pixels; none of the sizes checked below may show them.
    std::string text = std::string(kHeader26) + "\r\n" + record(1, 0, 0, "ignored", format(3, 9999, 9999));
    int n = 2;
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 3; ++c) {
            // At 15 twips to the pixel 1200 gives 80, 900 gives 60, 450 gives 30 and 270 gives 18.
            // Row heights are set apart only in column 1, the column they are read from.
            int width = r == 1 && c == 2 ? 1200 : 900, height = c == 1 && r == 2 ? 450 : 270;
            if (r == 2 && c == 2) width = 3000;  // only row 1 gives widths
            // The column number serves as the horizontal alignment too, so cell (1, 3) must come
            // back with alignment 3.
            text += record(n++, r, c, "v" + std::to_string(r) + std::to_string(c), format(c, width, height, 255));
        }
    SheetRecord s;
    ASSERT_EQ(load(s, text), 3);
    EXPECT_EQ(textResult, "test.sht");
    ASSERT_EQ(s.rows, 2);
    ASSERT_EQ(s.columns, 3);
    EXPECT_EQ(cellText(s, 2, 3), "v23");
    EXPECT_EQ(columnWidth(s, 2), 80);
    EXPECT_EQ(columnWidth(s, 1), 60);
    EXPECT_EQ(rowHeight(s, 2), 30);
    // 60 + 80: the widths of columns 1 and 2. The file's own top and left fields are 0 in every
    // record and are not what is used.
    EXPECT_EQ(columnLeft(s, 3), 140);  // lefts and tops follow the widths and heights
    EXPECT_EQ(rowTop(s, 2), 18);
    const CellRecord& c = *cellAt(s, 1, 3);
    EXPECT_EQ(c.horAlign, 3);
    EXPECT_EQ(c.fontSize, 10);
    EXPECT_EQ(c.bold, 1);
    EXPECT_EQ(poolText(c.fontName), "Arial");
    EXPECT_EQ(c.lineTopColor, 255);  // fewer than 27 columns: every line in the frame's colour
    EXPECT_EQ(c.lineRightColor, 255);
    EXPECT_EQ(c.lines, 0);
    EXPECT_EQ(s.currentRow, 1);
    EXPECT_TRUE(boxes().empty());
}

// Sizes no window can have (negative, or wider than any screen) are held at
// 0 and at the largest extent, so positions and merged sizes stay sums of them.
TEST(SheetFile, NegativeAndHugeSizesAreHeldInRange) {
    freshInterpreter();
    std::string text = std::string(kHeader26) + "\r\n" + record(1, 0, 0, "", format(0, 0, 0));
    text += record(2, 1, 1, "a", format(0, -30000, -300000));
    // 2000000000 twips are over 133 million pixels; the sum of a few such columns would not fit an
    // int.
    text += record(3, 1, 2, "b", format(0, 2000000000, 270));
    text += record(4, 2, 1, "c", format(0, 900, 2000000000));
    text += record(5, 2, 2, "d", format(0, 900, 270));
    SheetRecord s;
    ASSERT_EQ(load(s, text), 3);
    EXPECT_EQ(columnWidth(s, 1), 0);
    EXPECT_EQ(rowHeight(s, 1), 0);
    EXPECT_EQ(columnWidth(s, 2), kMaxCellExtent);
    EXPECT_EQ(rowHeight(s, 2), kMaxCellExtent);
    EXPECT_EQ(columnLeft(s, 2), 0);
    EXPECT_EQ(rowTop(s, 2), 0);
    // The setters hold the same range as the loader, so a program cannot bring in a size that a
    // file could not.
    setRowHeight(s, 1, -5);
    EXPECT_EQ(rowHeight(s, 1), 0);
    setColumnWidth(s, 1, 100000);
    // Column 2 starts where column 1 ends, so its left shows that the 100000 pixels were cut to
    // the largest extent.
    EXPECT_EQ(columnLeft(s, 2), kMaxCellExtent);
}

// The check has to come before the old sheet is touched: the size, 4 × 2, and the text in its last
// cell must both outlive the failed load.
TEST(SheetFile, AFailedCountCheckKeepsTheOldSheet) {
    freshInterpreter();
    SheetRecord s;
    setColumnCount(s, 2);
    setRowCount(s, 4);
    setPoolText(cellAt(s, 4, 2)->value, "old");
    // 2 × 3 cells need 7 records; 6 are given.
    std::string text = std::string(kHeader26) + "\r\n";
    // Every record says row 2, column 3, so the size read from them is 2 × 3 whichever record it
    // is taken from.
    for (int n = 1; n <= 6; ++n) text += record(n, 2, 3, "x");
    EXPECT_EQ(load(s, text), -1);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text.find("Неправильный формат таблицы"), 0u);
    EXPECT_EQ(s.rows, 4);
    EXPECT_EQ(s.columns, 2);
    EXPECT_EQ(cellText(s, 4, 2), "old");
    // The box of the first load is cleared, and the second load starts from the sheet that the
    // first one left.
    clearBoxes();
    EXPECT_EQ(load(s, std::string(kHeader26) + "\r\n"), 2);  // no records: the number 0
    EXPECT_EQ(numericResult, 0);
    EXPECT_EQ(s.rows, 4);
}

TEST(SheetFile, RecordsOutsideTheSheetAreSkippedAndReportedOnce) {
    freshInterpreter();
    std::string text = std::string(kHeader26) + "\r\n" + record(1, 0, 0, "");
    // The size follows the last record, (2, 2), and not the largest row: 2 × 2 + 1 = 5 fits the
    // five records, while a size of 7 rows would need 15. Row 7 and column -2 then lie outside.
    text += record(2, 1, 1, "a") + record(3, 7, 1, "far") + record(4, 1, -2, "neg") + record(5, 2, 2, "d");
    SheetRecord s;
    ASSERT_EQ(load(s, text), 3);  // 2 × 2 + 1 records
    EXPECT_EQ(cellText(s, 1, 1), "a");
    EXPECT_EQ(cellText(s, 2, 2), "d");
    // No record names (2, 1): it is a cell of the sheet with an empty text, not "<outside>".
    EXPECT_EQ(cellText(s, 2, 1), "");
    ASSERT_EQ(boxes().size(), 1u);
    // Both skipped records share one box, and the number in brackets is how many there were.
    EXPECT_NE(boxes()[0].text.find("(2)"), std::string::npos) << boxes()[0].text;
}

TEST(SheetFile, TwentySevenColumnsOrMoreGiveTheLineColoursAndLines) {
    freshInterpreter();
    // Five more names make 31 columns. One cell needs 1 × 1 + 1 = 2 records.
    std::string text = std::string(kHeader26) + "\tИзображение\t\t\t\t\r\n" + record(1, 0, 0, "");
    // format() ends with field 26 empty, so 11 is field 27 and the lines value 3 is field 31. The
    // frame's colour 7 differs from all four, so a fallback to it would show.
    text += record(2, 1, 1, "a", format(1, 900, 270, 7) + "\t11\t22\t33\t44\t3");
    SheetRecord s;
    ASSERT_EQ(load(s, text), 3);
    const CellRecord& c = *cellAt(s, 1, 1);
    EXPECT_EQ(c.lineColor, 7);
    EXPECT_EQ(c.lineTopColor, 11);
    EXPECT_EQ(c.lineBottomColor, 22);
    EXPECT_EQ(c.lineLeftColor, 33);
    EXPECT_EQ(c.lineRightColor, 44);
    EXPECT_EQ(c.lines, 3);
}

// --- TextMode files ------------------------------------------------------------

class SheetTextFile : public ::testing::Test {
protected:
    // Each test gets a fresh folder and a sheet already in text mode. mkdtemp writes the name into
    // its argument, so the pattern is an array and not a literal. When it fails, the assertion
    // ends SetUp and the test body does not run.
    void SetUp() override {
        freshInterpreter();
        char pattern[] = "/tmp/tivar-sheet-text.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        s.textMode = 1;
    }
    // Runs after a failed test as well. If no folder was made, the name is empty and rm gets
    // nothing to remove.
    void TearDown() override { std::system(("rm -rf " + folder).c_str()); }
    std::string path(const char* name) const { return folder + "/" + name; }
    // Binary mode keeps "\r\n" as it is on disk, so texts are compared byte for byte. A file that
    // cannot be opened reads as "".
    static std::string read(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream b;
        b << in.rdbuf();
        return b.str();
    }
    // The stream is a temporary: it is closed at the end of the statement, so the bytes are in the
    // file before the next call opens it.
    static void write(const std::string& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
    std::string folder;
    SheetRecord s;
};

TEST_F(SheetTextFile, LinesAreReadWholeAndWrittenBackTheSame) {
    // Four lines, each a case of its own: a leading tab with a comma, a tab within quotes, an
    // empty line, and a last line without a line end.
    std::string text = "\tif x = 1,5 then\r\nСообщить(\"a\tb\").\r\n\r\nlast line without an end";
    write(path("p.v"), text);
    ASSERT_EQ(openTextFile(s, path("p.v")), 1);
    ASSERT_EQ(s.rows, 4);
    // Column 1 holds the line's number, as the "3" in row 3 below shows.
    ASSERT_EQ(s.columns, 2);
    EXPECT_EQ(lineText(s, 1), "\tif x = 1,5 then");  // tabs and commas as they are
    EXPECT_EQ(lineText(s, 4), "last line without an end");
    EXPECT_EQ(cellText(s, 3, 1), "3");
    EXPECT_EQ(cellAt(s, 2, 2)->hiliting, 1);
    ASSERT_EQ(saveTextFile(s, path("p.v")), 2);
    EXPECT_EQ(numericResult, 1);
    // Saving ends every line, so the last one gains the "\r\n" it lacked; the rest is unchanged.
    EXPECT_EQ(read(path("p.v")), text + "\r\n");
    std::string whole;
    ASSERT_TRUE(readWholeText(s, whole));
    EXPECT_EQ(whole, text + "\r\n");
    EXPECT_TRUE(boxes().empty());
}

TEST_F(SheetTextFile, EmptyLinesAreWrittenAndAnEmptySheetWritesNothing) {
    // Three line ends are three empty lines and not four: the last one closes its line and starts
    // no other, or the file written would have a fourth end.
    ASSERT_TRUE(loadWholeText(s, "\r\n\r\n\r\n"));
    ASSERT_EQ(saveTextFile(s, path("three.txt")), 2);
    EXPECT_EQ(read(path("three.txt")), "\r\n\r\n\r\n");
    SheetRecord empty;
    empty.textMode = 1;
    // The result 1 in place of 2 tells that nothing was written, and no file of that name may
    // appear.
    EXPECT_EQ(saveTextFile(empty, path("none.txt")), 1);
    EXPECT_NE(access(path("none.txt").c_str(), F_OK), 0);
}

TEST_F(SheetTextFile, ASaveThatCannotBeWrittenLeavesNoTraceAndIsReported) {
    ASSERT_TRUE(loadWholeText(s, "new\r\n"));
    ASSERT_EQ(mkdir(path("folder").c_str(), 0700), 0);  // a folder cannot be replaced by a file
    EXPECT_EQ(saveTextFile(s, path("folder")), -1);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text.find("Не удалось открыть файл."), 0u);
    // The name beside the target with ".tivar-new" must be gone after the failure, so that a
    // failed save leaves no half-made file.
    EXPECT_NE(access(path("folder.tivar-new").c_str(), F_OK), 0);
    clearBoxes();
    EXPECT_EQ(openTextFile(s, path("missing.txt")), -1);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].text.find("missing.txt"), std::string::npos);
    // The failed open left the sheet's text alone: the line loaded at the start is still there.
    EXPECT_EQ(lineText(s, 1), "new");
}

// --- export -----------------------------------------------------------------------

TEST(SheetExport, FieldsFollowTheCellsInPixels) {
    freshInterpreter();
    SheetRecord s;
    setColumnCount(s, 2);
    setRowCount(s, 2);
    setColumnWidth(s, 2, 75);
    setRowHeight(s, 2, 40);
    setPoolText(cellAt(s, 1, 1)->value, "007");
    // Each of the three control characters becomes one space, hence the two spaces before "and"
    // below. Left as they are, they would break the record into further lines and fields.
    setPoolText(cellAt(s, 1, 2)->value, "two\nlines\r\tand tab");
    cellAt(s, 2, 2)->fontSize = 0;
    std::string text = exportText(s);
    std::vector<std::string> lines;
    // Splits at the full "\r\n" only. What follows the last line end is not taken as a line, so
    // the count is the header and 2 × 2 cells.
    for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    ASSERT_EQ(lines.size(), 5u);
    auto fields = [](const std::string& line) {
        std::vector<std::string> f;
        std::size_t at = 0;
        for (std::size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1)
            f.push_back(line.substr(at, tab - at));
        // The part after the last tab is kept even when empty, so the count of 27 holds for
        // records with empty fields too.
        f.push_back(line.substr(at));
        return f;
    };
    EXPECT_EQ(fields(lines[0]).size(), 27u);
    EXPECT_EQ(u8(fields(lines[0])[26]), "Изображение");
    std::vector<std::string> a = fields(lines[1]), b = fields(lines[2]), d = fields(lines[4]);
    ASSERT_EQ(a.size(), 27u);
    // In spreadsheet programs a leading apostrophe marks a text, which keeps the zeros of 007.
    EXPECT_EQ(a[3], "'007");
    EXPECT_EQ(b[3], "two lines  and tab");
    // Records run row by row from 1, without one for row 0, column 0: cell (2, 2) is the fourth.
    EXPECT_EQ(d[0], "4");
    EXPECT_EQ(d[1] + d[2], "22");
    EXPECT_EQ(d[7], "8");                     // font size 0 exports as 8
    EXPECT_EQ(d[18] + "," + d[21], "75,60");  // width and left of column 2
    EXPECT_EQ(d[19] + "," + d[20], "40,18");  // height and top of row 2
    EXPECT_EQ(d[25] + d[26], "00");
}

TEST(SheetExport, TheDataFileFallsBackToTheTemporaryFolderAndAMissingScriptIsReported) {
    freshInterpreter();
    char pattern[] = "/tmp/tivar-sheet-export.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    // getcwd allocates the buffer here, so it is freed once its text is copied. The old folder is
    // needed to go back at the end.
    char* here = getcwd(nullptr, 0);
    std::string folder = pattern, old = here ? here : "/";
    std::free(here);
    ASSERT_EQ(chdir(folder.c_str()), 0);  // the native runner's system folder is the current one
    setenv("TMPDIR", (folder + "/tmp").c_str(), 1);
    mkdir((folder + "/tmp").c_str(), 0700);
    SheetRecord s;
    setColumnCount(s, 1);
    setRowCount(s, 1);
    setPoolText(cellAt(s, 1, 1)->value, "x");
    std::string written;
    // The first call lacks both the folder and the script: the data still goes to the temporary
    // folder, and the one box names the script and the file written.
    exportSheet(s, &written);  // no folder TIVAR here: the temporary folder
    EXPECT_EQ(written, folder + "/tmp/t5file.u");
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].text.find("tivar-excel.vbs"), std::string::npos);
    EXPECT_NE(boxes()[0].text.find(written), std::string::npos);
    clearBoxes();
    mkdir((folder + "/TIVAR").c_str(), 0700);
    // The script only has to exist; its one line is a comment.
    std::ofstream(folder + "/TIVAR/tivar-excel.vbs") << "' script";
    exportSheet(s, &written);
    // The 15 characters are "\TIVAR\" (7) and "t5file.u" (8). The path is given with backslashes,
    // while the file is found on disk under the same names with slashes.
    EXPECT_EQ(written.substr(written.size() - 15), "\\TIVAR\\t5file.u");
    EXPECT_EQ(access((folder + "/TIVAR/t5file.u").c_str(), F_OK), 0);
    EXPECT_TRUE(boxes().empty());
    // The environment and the current folder belong to the whole process, so both are put back for
    // the tests that follow, the folder before it is removed.
    unsetenv("TMPDIR");
    ASSERT_EQ(chdir(old.c_str()), 0);
    std::system(("rm -rf " + folder).c_str());
}

}  // namespace
