// Sheet files, TextMode text files and the export file (see sheet_files.h).
#include "sheet/sheet_files.h"

#include <algorithm>
#include <new>

#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/values.h"
#include "core/vocabulary.h"
#include "modules/framework.h"
#include "platform/files.h"
#include "resources/word_ids.h"
#include "sheet/sheet_shell.h"
#include "sheet/sheet_view.h"
#include "table/data_table.h"
#include "table/table_file.h"

namespace tivar {

namespace {

// Moves sheet contents between memory and disk. A sheet file arrives as a DataTable, is checked
// and read into a separate grid, and replaces the sheet's cells only after that, when tops and
// lefts are computed again. Plain texts are read whole and handed over as lines, and are saved
// through a new file that takes the old one's place. The export turns the cells into tab-separated
// records, writes them out and opens a script on the result. The four functions that open or save
// set the sheet's file name first, so it changes even when the operation then fails.
constexpr int kCannotOpenFile = 3;  // "Не удалось открыть файл."
constexpr int kFileNotFound = 21;   // "Не найден файл таблицы."
constexpr int kUnknownFormat = 28;  // "Неправильный формат таблицы"
constexpr int kExportHeaderWord = wd::kNomerStrokaKolonkaZnachenie;  // the 27 column names of the export file
// There are 1440 twips to an inch, so 15 to a pixel at 96 pixels per inch: a stored width of 1500
// becomes 100.
constexpr int kTwipsPerPixel = 15;
constexpr int kColourFieldsFrom = 27;  // fields 27-31: line colours and lines

// Sheet file fields, by position. The tops and lefts (fields 21 and 22) are
// not read: they are laid again from the heights and widths.
namespace field {
// exportText writes its columns 1 to 25 in this same order, so a position changed here no longer
// matches the export. Widths and heights differ in unit: the sheet file holds twips, while the
// export writes the sheet's own sizes without conversion.
constexpr int kRow = 2, kColumn = 3, kValue = 4, kHorAlign = 5, kVertAlign = 6, kFont = 7, kFontSize = 8, kBold = 9,
              kItalic = 10, kUnderline = 11, kForeColor = 12, kBackColor = 13, kLineTop = 14, kLineBottom = 15,
              kLineLeft = 16, kLineRight = 17, kLineColor = 18, kWidth = 19, kHeight = 20, kFormula = 23,
              kParentRow = 24, kParentColumn = 25, kLineTopColor = 27, kLineBottomColor = 28, kLineLeftColor = 29,
              kLineRightColor = 30, kLines = 31;
}

// Only the name kept in the sheet is shortened. Files are opened, and errors reported, with the
// full path.
std::string cutFileName(const std::string& path) { return path.substr(0, kSheetFileNameLimit); }

// A text field in the read form of the table (the decimal-comma rule).
std::string textField(DataTable& t, int r, int c) {
    // The raw view is copied into a string first because the comma rule changes the text in place.
    // A field that cannot be read gives an empty text.
    std::string_view raw;
    if (!rawField(t, r, c, raw)) return {};
    std::string out(raw);
    applyCommaRule(out);
    return out;
}

// A number outside the 32-bit range gives 0, because casting it would be undefined. The test is
// written as a negated "inside", so that NaN, which fails every comparison, is caught too. The
// cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
std::int32_t intField(DataTable& t, int r, int c) {
    double v = tableGetNumber(t, r, c);
    if (!(v > -2147483648.0 && v < 2147483648.0)) return 0;
    return static_cast<std::int32_t>(v);
}

// Expects a cell that already holds the defaults, since fields the file does not supply are left
// as they are. The narrowing casts keep the low bits only, so 300 in an 8-bit field becomes 44.
void readCell(DataTable& t, int r, bool colourFields, int row, int column, CellRecord& cell) {
    cell.horAlign = static_cast<std::uint8_t>(intField(t, r, field::kHorAlign));
    cell.vertAlign = static_cast<std::uint8_t>(intField(t, r, field::kVertAlign));
    cell.fontSize = static_cast<std::uint8_t>(intField(t, r, field::kFontSize));
    cell.bold = static_cast<std::uint8_t>(intField(t, r, field::kBold));
    cell.italic = static_cast<std::uint8_t>(intField(t, r, field::kItalic));
    cell.underline = static_cast<std::uint8_t>(intField(t, r, field::kUnderline));
    cell.foreColor = intField(t, r, field::kForeColor);
    cell.backColor = intField(t, r, field::kBackColor);
    cell.lineTop = static_cast<std::uint16_t>(intField(t, r, field::kLineTop));
    cell.lineBottom = static_cast<std::uint16_t>(intField(t, r, field::kLineBottom));
    cell.lineLeft = static_cast<std::uint16_t>(intField(t, r, field::kLineLeft));
    cell.lineRight = static_cast<std::uint16_t>(intField(t, r, field::kLineRight));
    cell.lineColor = intField(t, r, field::kLineColor);
    // Column widths are taken from the cells of row 1 and row heights from the cells of column 1.
    // The size fields of other records are ignored.
    if (row == 1) cell.width = clampExtent(intField(t, r, field::kWidth) / kTwipsPerPixel);
    if (column == 1) cell.height = clampExtent(intField(t, r, field::kHeight) / kTwipsPerPixel);
    cell.parentRow = static_cast<std::uint16_t>(intField(t, r, field::kParentRow));
    cell.parentColumn = static_cast<std::uint16_t>(intField(t, r, field::kParentColumn));
    // A cell counts as covered by a merge only when both parent fields are set; 0 means no parent,
    // as rows and columns count from 1.
    cell.covered = cell.parentRow != 0 && cell.parentColumn != 0;
    if (colourFields) {
        cell.lineTopColor = intField(t, r, field::kLineTopColor);
        cell.lineBottomColor = intField(t, r, field::kLineBottomColor);
        cell.lineLeftColor = intField(t, r, field::kLineLeftColor);
        cell.lineRightColor = intField(t, r, field::kLineRightColor);
        cell.lines = intField(t, r, field::kLines);
    } else {
        // A table without the separate colour fields has one line colour per cell, which all four
        // sides take. The lines field keeps its default.
        cell.lineTopColor = cell.lineBottomColor = cell.lineLeftColor = cell.lineRightColor = cell.lineColor;
    }
}

// Writes the texts of record r into the cell; false after a report.
bool readCellTexts(DataTable& t, int r, CellRecord& cell) {
    // All three texts are fetched before the first is stored. Storing stops at the first failure,
    // so the texts after it keep their former value.
    std::string v = textField(t, r, field::kValue), f = textField(t, r, field::kFont),
                formula = textField(t, r, field::kFormula);
    return setPoolText(cell.value, v) && setPoolText(cell.fontName, f) && setPoolText(cell.formula, formula);
}

// Reads a whole file; false after reporting error 21 (or, when its bytes
// find no memory, the memory report).
bool readWholeFile(const std::string& path, std::string& out) {
    namespace fs = platform::fs;
    platform::FileHandle f = fs::open(path, fs::OpenMode{});
    if (f == platform::kNoFile) return reportErrorWithDetail(kFileNotFound, path), false;
    long long size = fs::size(f);
    // A failed size query or a file at or above the table text limit ends in the same report as a
    // missing file.
    bool ok = size >= 0 && static_cast<unsigned long long>(size) < kTableTextLimit;
    if (ok) {
        try {
            out.resize(static_cast<std::size_t>(size));
        } catch (const std::bad_alloc&) {
            // The handle has no owner that closes it by itself, so this early return must do so.
            fs::close(f);
            return reportTextWithDetail(cp("Невозможно выделить память для файла "), path), false;
        }
    }
    // A short read counts as a failure. An empty file skips the read and succeeds with an empty
    // text.
    if (ok && size > 0) ok = fs::read(f, out.data(), out.size()) == size;
    fs::close(f);
    if (!ok) return reportErrorWithDetail(kFileNotFound, path), false;
    return true;
}

// Writes `text` into a new file next to `path`, then puts it in its place.
bool writeByReplacing(const std::string& path, const std::string& text) {
    namespace fs = platform::fs;
    // Building the new file under another name keeps the old contents in place until the new text
    // is complete.
    std::string fresh = path + ".tivar-new";
    fs::OpenMode mode;
    mode.access = fs::Access::ReadWrite;
    mode.share = fs::Share::None;
    // A file of this name left by an earlier save is overwritten.
    mode.disposition = fs::Disposition::CreateAlways;
    platform::FileHandle f = fs::open(fresh, mode);
    if (f == platform::kNoFile) return false;
    // The flush comes before the replacement, so that the old file is not given up for text that
    // has not been written out yet.
    bool ok = fs::write(f, text.data(), text.size()) == static_cast<long long>(text.size()) && fs::flush(f);
    fs::close(f);
    if (ok && sheetos::replaceFile(fresh, path)) return true;
    // Reached when either the write or the replacement failed; the unfinished file is not left
    // behind.
    fs::remove(fresh);
    return false;
}

// Writes straight into the target, unlike writeByReplacing: opening it already empties an existing
// file, so a failed write does not preserve the old contents.
bool writeFile(const std::string& path, const std::string& text) {
    namespace fs = platform::fs;
    fs::OpenMode mode;
    mode.access = fs::Access::ReadWrite;
    mode.share = fs::Share::None;
    mode.disposition = fs::Disposition::CreateAlways;
    platform::FileHandle f = fs::open(path, mode);
    if (f == platform::kNoFile) return false;
    bool ok = fs::write(f, text.data(), text.size()) == static_cast<long long>(text.size());
    fs::close(f);
    return ok;
}

// A field of the export file: CR, LF and TAB become blanks.
void appendField(std::string& out, std::string_view text) {
    // Only the part just appended is scanned. Starting earlier would also blank the tabs and line
    // ends that separate the fields already written.
    std::size_t at = out.size();
    out.append(text);
    for (std::size_t i = at; i < out.size(); ++i)
        if (out[i] == '\r' || out[i] == '\n' || out[i] == '\t') out[i] = ' ';
}

// The tab goes before the number, so this suits every field of a record except the first.
void appendNumber(std::string& out, long long n) {
    out += '\t';
    out += std::to_string(n);
}

}  // namespace

int openSheetFile(SheetRecord& s, const std::string& path) {
    s.fileName = cutFileName(path);
    DataTable t;
    // Any result but 1 from the table reader gives the number 0, and the cells stay as they were.
    if (tableOpen(t, path) != 1) return resultNumber(0);
    return loadSheetTable(s, t, path);
}

int loadSheetTable(SheetRecord& s, DataTable& t, const std::string& path) {
    s.fileName = cutFileName(path);
    if (t.rows == 0) return resultNumber(0);
    int n = t.rows;
    // The last record serves twice: its row and column fields give the grid's size, and the loop
    // below reads it as a cell as well.
    long long rows = intField(t, n, field::kRow), columns = intField(t, n, field::kColumn);
    // A grid of 3 rows and 4 columns needs exactly 13 records, the unread first one and 12 cells.
    // The product is computed in 64 bits because 65535 × 65535 does not fit in 32; once it matches
    // the record count, the later casts to 32 bits cannot overflow.
    if (rows < 1 || columns < 1 || rows > 65535 || columns > 65535 || rows * columns + 1 != n)
        return reportError(kUnknownFormat);
    std::vector<CellRecord> grid;
    try {
        // Cells are indexed from 1, so there is one extra element and element 0 is unused. Every
        // cell starts with the defaults, which remain where no record names it.
        grid.assign(static_cast<std::size_t>(rows * columns) + 1, defaultCell());
    } catch (const std::bad_alloc&) {
        return reportError(29);
    }
    bool colourFields = columnCount(t) >= kColourFieldsFrom;
    long long outside = 0;
    for (int r = 2; r <= n; ++r) {
        long long row = intField(t, r, field::kRow), column = intField(t, r, field::kColumn);
        if (row < 1 || row > rows || column < 1 || column > columns) {
            ++outside;
            continue;
        }
        // Row 2, column 3 of a grid with 4 columns is element 7. Records may come in any order,
        // and a later record for the same cell overwrites the earlier one.
        CellRecord& cell = grid[static_cast<std::size_t>((row - 1) * columns + column)];
        readCell(t, r, colourFields, static_cast<int>(row), static_cast<int>(column), cell);
        if (!readCellTexts(t, r, cell)) break;
    }
    // The old grid is dropped only now, so the failures returned above leave it in the sheet.
    // Clearing must come before the move, or it would empty the new cells.
    clearGrid(s);
    s.cells = std::move(grid);
    s.capacity = static_cast<std::int32_t>(rows * columns);
    s.rows = static_cast<std::int32_t>(rows);
    s.columns = static_cast<std::int32_t>(columns);
    // Tops and lefts always follow heights and widths.
    recomputeTops(s);
    recomputeLefts(s);
    // The former position may lie outside the new grid.
    s.currentRow = s.currentColumn = 1;
    if (outside > 0)
        reportTextWithDetail(cp("Записи ячеек вне строк и колонок листа не прочитаны (") + std::to_string(outside) +
                                 inProgramLanguage(cp("), файл: ")),
                             path);
    textResult = s.fileName;
    return rc::kText;
}

int openTextFile(SheetRecord& s, const std::string& path) {
    s.fileName = cutFileName(path);
    std::string text;
    // readWholeFile has already reported the failure, so only the code is returned.
    if (!readWholeFile(path, text)) return rc::kNone;
    return loadWholeText(s, text) ? rc::kInstanceNumber : rc::kNone;
}

int saveTextFile(SheetRecord& s, const std::string& path) {
    s.fileName = cutFileName(path);
    std::string text;
    for (int r = 1; r <= s.rows; ++r) {
        text += lineText(s, r);
        text += "\r\n";
    }
    // Each row adds at least its CR LF, so the text is empty only when the sheet has no rows. A
    // single blank line is still saved, as two bytes.
    if (text.empty()) return rc::kInstanceNumber;
    if (!writeByReplacing(path, text)) return reportError(kCannotOpenFile);
    return resultNumber(1);
}

std::string exportText(const SheetRecord& s) {
    std::string out(platform::loadResourceString(kExportHeaderWord));  // Russian in both languages
    out += "\r\n";
    long long number = 0;
    for (int r = 1; r <= s.rows; ++r)
        for (int c = 1; c <= s.columns; ++c) {
            const CellRecord* cell = cellAt(s, r, c);
            if (!cell) continue;
            // Numbered after the check for a missing cell, so the record numbers have no gaps.
            out += std::to_string(++number);
            appendNumber(out, r);
            appendNumber(out, c);
            out += '\t';
            std::string_view v = poolText(cell->value);
            // A leading apostrophe makes spreadsheets take the value as text, so "007" goes out as
            // "'007" and keeps its zeros. A plain "0" or "0,5" gets it too.
            if (!v.empty() && v[0] == '0') out += '\'';
            appendField(out, v);
            appendNumber(out, cell->horAlign);
            appendNumber(out, cell->vertAlign);
            out += '\t';
            appendField(out, poolText(cell->fontName));
            // A size of 0 is exported as 8, so the reader of the file gets a usable number.
            appendNumber(out, cell->fontSize == 0 ? 8 : cell->fontSize);
            appendNumber(out, cell->bold);
            appendNumber(out, cell->italic);
            appendNumber(out, cell->underline);
            appendNumber(out, cell->foreColor);
            appendNumber(out, cell->backColor);
            appendNumber(out, cell->lineTop);
            appendNumber(out, cell->lineBottom);
            appendNumber(out, cell->lineLeft);
            appendNumber(out, cell->lineRight);
            appendNumber(out, cell->lineColor);
            appendNumber(out, columnWidth(s, c));
            appendNumber(out, rowHeight(s, r));
            appendNumber(out, rowTop(s, r));
            appendNumber(out, columnLeft(s, c));
            out += '\t';
            appendField(out, poolText(cell->formula));
            appendNumber(out, cell->parentRow);
            appendNumber(out, cell->parentColumn);
            // Columns 26 and 27 carry no cell data, but keep the record as wide as the header.
            appendNumber(out, 0);
            appendNumber(out, 0);
            out += "\r\n";
        }
    return out;
}

int exportSheet(SheetRecord& s, std::string* dataPath) {
    std::string folder = sheetos::systemDirectory() + "\\TIVAR\\";
    std::string text = exportText(s);
    std::string written = folder + "t5file.u";
    if (!writeFile(written, text)) {
        written = sheetos::temporaryFolder() + "t5file.u";
        if (!writeFile(written, text)) {
            reportErrorWithDetail(kCannotOpenFile, written);
            // An empty path tells the code below, and the caller through dataPath, that no data
            // file exists.
            written.clear();
        }
    }
    // Set before the script is looked for, so the caller learns the path even when there is no
    // script to open.
    if (dataPath) *dataPath = written;
    std::string script = folder + "tivar-excel.vbs";
    if (platform::fs::attributes(script) == platform::fs::kInvalidAttributes) {
        if (!written.empty())
            reportTextWithDetail(
                cp("Не найден сценарий экспорта ") + script + inProgramLanguage(cp(". Данные листа записаны в файл: ")),
                written);
        return rc::kInstanceNumber;
    }
    // The quotes keep a path with blanks together as one argument.
    sheetos::openWithShell(script, "\"" + written + "\"");
    return rc::kInstanceNumber;
}

}  // namespace tivar
