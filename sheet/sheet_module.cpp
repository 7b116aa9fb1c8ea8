// The spreadsheet's member dispatcher, record maker and reset (see
// sheet_module.h). Member routines read their arguments from the member
// call's registers: buffer argumentCount holds the first argument, buffer 1
// the last.
#include "sheet/sheet_module.h"

#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/member_call.h"
#include "core/module_table.h"
#include "core/values.h"
#include "modules/framework.h"
#include "modules/member_words.h"
#include "resources/word_ids.h"
#include "sheet/sheet_copy.h"
#include "sheet/sheet_files.h"
#include "sheet/sheet_print.h"
#include "sheet/sheet_record.h"
#include "sheet/sheet_view.h"

namespace tivar {

namespace {

// Carries out the sheet's members when a program calls them. dispatchSheet takes the checked
// record, looks up currentMember in kMembers and hands both to run, whose switch either answers
// directly or calls a small handler. Handlers share the argument buffers and argumentCount, which
// often decides between a read and a write; they leave a number or text in the shared result
// variables and return a code saying what is there. Cell work goes through addressed and the grid
// functions of the data model. installSheetModule must have registered the dispatcher, the record
// maker and the reset before calls can arrive.
enum class Member {
    Create,
    Parent,
    Left,
    Top,
    Width,
    Height,
    Location,
    Show,
    Visible,
    Focus,
    Refresh,
    ShowScroll,
    ExStyle,
    VisibleTop,
    VisibleLeft,
    CellView,
    Fix,
    CurrentRow,
    CurrentColumn,
    CurrentCell,
    OpenCell,
    ColumnCount,
    RowCount,
    NewColumn,
    NewRow,
    RemoveRow,
    Clear,
    WidthCell,
    HeightCell,
    LeftCell,
    TopCell,
    CopyFormat,
    CopyRows,
    CopyCells,
    Get,
    Set,
    Formula,
    HorAlign,
    VertAlign,
    FontName,
    FontSize,
    FontBold,
    FontItalic,
    FontUnderline,
    ForeColor,
    BackColor,
    LineTop,
    LineBottom,
    LineLeft,
    LineRight,
    LineColor,
    Frame,
    WordWrap,
    Picture,
    Hiliting,
    Open,
    SaveText,
    Export,
    Print,
    PrintPreview,
    PrintSetup,
    PrintFields,
    Monochrome,
    Zoom,
    TextMode,
    Text,
    SelStart,
    SelLength,
    SelText,
    Cut,
    Copy,
    Paste,
    Undo,
    None
};

// The copy member is the word of the built-in «Копировать» (wd::kCopyFile:
// "CopyFile" in English programs).
const MemberWords<Member> kMembers(
    {
        {Member::Create, wd::kCreate},
        {Member::Parent, wd::kParent},
        {Member::Left, wd::kLeft},
        {Member::Top, wd::kTop},
        {Member::Width, wd::kWidth},
        {Member::Height, wd::kHeight},
        {Member::Location, wd::kLocation},
        {Member::Show, wd::kShow},
        {Member::Visible, wd::kVisible},
        {Member::Focus, wd::kFocus},
        {Member::Refresh, wd::kRefresh},
        {Member::ShowScroll, wd::kShowScroll},
        {Member::ExStyle, 0, "ВИД"},
        {Member::VisibleTop, 0, "ВерхВидимогоЛиста"},
        {Member::VisibleLeft, 0, "ЛевоВидимогоЛиста"},
        {Member::CellView, wd::kCellView},
        {Member::Fix, wd::kFix},
        {Member::CurrentRow, wd::kCurrentRow},
        {Member::CurrentColumn, wd::kCurrentColumn},
        {Member::CurrentCell, wd::kCurrentCell},
        {Member::OpenCell, wd::kOpenCell},
        {Member::ColumnCount, wd::kColumnCount},
        {Member::RowCount, wd::kRowCount},
        {Member::NewColumn, wd::kNewColumn},
        {Member::NewRow, wd::kNewRow},
        {Member::RemoveRow, wd::kRemoveRow},
        {Member::Clear, wd::kClear},
        {Member::WidthCell, wd::kWidthCell},
        {Member::HeightCell, wd::kHeightCell},
        {Member::LeftCell, wd::kLeftCell},
        {Member::TopCell, wd::kTopCell},
        {Member::CopyFormat, wd::kCopyFormat},
        {Member::CopyRows, wd::kCopyRows},
        {Member::CopyCells, wd::kCopyCells},
        {Member::Get, wd::kGet},
        {Member::Set, wd::kSet},
        {Member::Formula, wd::kFormula},
        {Member::HorAlign, wd::kHorAlign},
        {Member::VertAlign, wd::kVertAlign},
        {Member::FontName, wd::kFontName},
        {Member::FontSize, wd::kFontSize},
        {Member::FontBold, wd::kFontBold},
        {Member::FontItalic, wd::kFontItalic},
        {Member::FontUnderline, wd::kFontUnderline},
        {Member::ForeColor, wd::kForeColor},
        {Member::BackColor, wd::kBackColor},
        {Member::LineTop, wd::kLineTop},
        {Member::LineBottom, wd::kLineBottom},
        {Member::LineLeft, wd::kLineLeft},
        {Member::LineRight, wd::kLineRight},
        {Member::LineColor, wd::kLineColor},
        {Member::Frame, wd::kFrame},
        {Member::WordWrap, wd::kWordWrap},
        {Member::Picture, wd::kPicture},
        {Member::Hiliting, wd::kHiliting},
        {Member::Open, wd::kOpen},
        {Member::SaveText, 0, "СОХРАНИТЬ"},
        {Member::Export, wd::kExport},
        {Member::Print, wd::kPrint},
        {Member::PrintPreview, wd::kPrintPreview},
        {Member::PrintSetup, wd::kPrintSetup},
        {Member::PrintFields, wd::kPrintFields},
        {Member::Monochrome, 0, "ЧБПечать"},
        {Member::Zoom, 0, "Масштаб"},
        {Member::TextMode, 0, "РЕЖИМТЕКСТА"},
        {Member::Text, wd::kText},
        {Member::SelStart, wd::kSelStart},
        {Member::SelLength, wd::kSelLength},
        {Member::SelText, wd::kSelText},
        {Member::Cut, wd::kCut},
        {Member::Copy, wd::kCopyFile},
        {Member::Paste, wd::kPaste},
        {Member::Undo, wd::kUndo},
    },
    Member::None);

// A row or column outside the sheet: no value (code 0, the number 0).
int nothing() {
    // Set to 0 so that a number left by an earlier call isn't taken for this one's result.
    numericResult = 0;
    return 0;
}

// Argument i counted from the first (1) as the program writes them.
const std::string& argText(int i) {
    // The buffers run backwards: of three arguments the first is in buffer 3 and the last in
    // buffer 1. A number that falls outside 1..kArgumentLimit goes to buffer 0, so asking for a
    // missing argument stays within the array, but its content means nothing and callers check
    // argumentCount.
    int k = argumentCount + 1 - i;
    return argumentTexts[k >= 1 && k <= kArgumentLimit ? k : 0];
}
std::int32_t argInt(int i) { return integerOfText(argText(i)); }

int number(double v) { return resultNumber(v); }

int text(std::string_view t) {
    // An overlong text is not cut: the result is emptied and the error's code returned instead of
    // rc::kText.
    if (t.size() > kSlotTextLimit) {
        textResult.clear();
        return reportText(cp("Слишком длинная строка. "));
    }
    // Copies the characters, so a view into the string pool needn't stay valid after this call.
    textResult.assign(t);
    return rc::kText;
}

// --- window and view -------------------------------------------------------------

int create(SheetRecord& s) {
    // A second call while the window exists changes nothing.
    if (s.window) return kDone;
    WindowRecord* parent = parentForCreate(s, "Модуль Лист: Не указано родительское окно!");
    if (!parent) return kDone;
    // The window is attached to the record only when it was really made; a failure leaves the
    // record without one.
    if (createSheetWindow(s, *parent)) attachWindow(s, s.window);
    return kDone;
}

// Serves left, top, width and height alike: the caller passes the field by reference, and it must
// belong to the same record, because the window is then moved from the record. A write answers
// with the old value.
int side(SheetRecord& s, std::int16_t& field) {
    if (argumentCount == 0) return number(field);
    double old = field;
    // Places are kept in 16 bits, so an argument of 70000 is stored as 4464.
    field = static_cast<std::int16_t>(argInt(1));
    moveSheetWindow(s, false);
    refreshSheet(s);
    return number(old);
}

// Sets the four values together and moves the window once, where four calls through side would
// move and refresh it four times. With fewer than four arguments nothing changes.
int location(SheetRecord& s) {
    if (argumentCount < 4) return kDone;
    s.left = static_cast<std::int16_t>(argInt(1));
    s.top = static_cast<std::int16_t>(argInt(2));
    s.width = static_cast<std::int16_t>(argInt(3));
    s.height = static_cast<std::int16_t>(argInt(4));
    moveSheetWindow(s, true);
    return number(1);
}

int show(SheetRecord& s) {
    showSheetWindow(s, 5);
    drawSheet(s);
    updateScrollBars(s);
    showCurrentCell(s);
    return kDone;
}

// Without arguments the current row and column set the fixed area. One argument gives the rows and
// frees the columns.
int fix(SheetRecord& s) {
    if (argumentCount == 0) {
        s.fixedRows = s.currentRow;
        s.fixedColumns = s.currentColumn;
    } else if (argumentCount == 1) {
        s.fixedRows = argInt(1);
        s.fixedColumns = 0;
    } else {
        // With two arguments the column count comes first, the reverse of the row; column order
        // the cell members use.
        s.fixedColumns = argInt(1);
        s.fixedRows = argInt(2);
    }
    // Negative counts become 0, that is, nothing fixed. There is no upper bound here, so a count
    // may be larger than the sheet.
    if (s.fixedRows < 0) s.fixedRows = 0;
    if (s.fixedColumns < 0) s.fixedColumns = 0;
    drawSheet(s);
    return kDone;
}

int openCell(SheetRecord& s) {
    // Both are read before the count is checked; that does no harm, since a missing argument reads
    // buffer 0 and the check below then discards the values.
    int row = argInt(1), column = argInt(2);
    if (argumentCount < 2 || !insideGrid(s, row, column)) return nothing();
    // The current cell is changed first because showCurrentCell is given no position and has only
    // the record to go by.
    s.currentRow = row;
    s.currentColumn = column;
    showCurrentCell(s);
    openCellEditor(s, row, column);
    return kDone;
}

// --- grid structure -------------------------------------------------------------

// A geometry read of row or column `n` of `count`: 0 for 0 or less, nothing
// beyond the sheet, else the value.
int geometryRead(int n, int count, std::int32_t value) {
    // Callers work out the value before this check. That is allowed because the geometry functions
    // answer 0 for a row or column outside the sheet.
    if (n < 1) return number(0);
    if (n > count) return nothing();
    return number(value);
}

// "ТекущаяСтрока", "ТекущаяКолонка", "ТекущаяЯчейка": a cell outside the
// sheet is not taken (nothing); the current row is the number.
int currentCell(SheetRecord& s, int row, int column) {
    if (!insideGrid(s, row, column)) return nothing();
    s.currentRow = row;
    s.currentColumn = column;
    return number(s.currentRow);
}

// A write passes row, column and width, but the row is ignored because a width belongs to the
// whole column.
int widthCell(SheetRecord& s) {
    if (argumentCount >= 3) {
        int column = argInt(2);
        // Widths are stored in the cells of row 1, so without a row there is nowhere to keep one.
        if (column < 1 || column > s.columns || s.rows < 1) return nothing();
        setColumnWidth(s, column, argInt(3));
        drawSheet(s);
        // Answers the argument as the program wrote it, not the width kept: setColumnWidth may
        // have clamped it.
        return text(argText(3));
    }
    if (argumentCount == 0) return nothing();
    return geometryRead(integerArgument(1), s.columns, columnWidth(s, integerArgument(1)));
}

// A write passes row, column and height, and the column is ignored. A read needs two arguments as
// well, although only the row counts.
int heightCell(SheetRecord& s) {
    int row = argInt(1);
    if (argumentCount >= 3) {
        // Heights are stored in column 1, so a sheet without columns can't take one.
        if (row < 1 || row > s.rows || s.columns < 1) return nothing();
        setRowHeight(s, row, argInt(3));
        drawSheet(s);
        return text(argText(3));
    }
    if (argumentCount < 2) return nothing();
    // A row past the end is reported as an error here, unlike in the other geometry reads, which
    // answer nothing. A row below 1 reads as 0 through rowHeight.
    if (row > s.rows) return reportText(cp("Номер строки больше, чем количество строк"));
    return number(rowHeight(s, row));
}

// The first argument is the instance of the source sheet. If it isn't a sheet the call passes
// quietly; only a copy that fails gives rc::kNone.
int copyRowsMember(SheetRecord& s) {
    if (argumentCount < 3) return kDone;
    SheetRecord* source = sheetOfInstance(argInt(1));
    if (!source) return kDone;
    return copyRows(s, *source, argInt(2), argInt(3)) ? kDone : rc::kNone;
}

// --- cell attributes --------------------------------------------------------------

// The cell of a read (row; column) or a write (row; column; value).
CellRecord* addressed(SheetRecord& s) { return argumentCount >= 2 ? cellAt(s, argInt(1), argInt(2)) : nullptr; }
bool isWrite() { return argumentCount >= 3; }

// Every row's columns 1 and 2 in TextMode.
template <class F>
void forTextColumns(SheetRecord& s, F apply) {
    for (int r = 1; r <= s.rows; ++r)
        for (int c = 1; c <= 2; ++c)
            if (CellRecord* cell = cellAt(s, r, c)) apply(*cell);
}

// One routine for the plain cell fields: the pointer to member picks the field and fixes T. A
// write is cut to that type, so 300 written to the 8-bit bold becomes 44. kDone marks a write that
// went through, and fontSize and fontStyle test for it before they touch the other cells.
template <class T>
int numericAttribute(SheetRecord& s, T CellRecord::*field) {
    CellRecord* cell = addressed(s);
    if (!cell) return nothing();
    if (!isWrite()) return number(cell->*field);
    cell->*field = static_cast<T>(argInt(3));
    return kDone;
}

// The counterpart for fields that hold a string pool entry. A write the pool refuses gives
// rc::kNone, so fontName doesn't spread it to the other cells.
int textAttribute(SheetRecord& s, std::uint32_t CellRecord::*field) {
    CellRecord* cell = addressed(s);
    if (!cell) return nothing();
    if (!isWrite()) return text(poolText(cell->*field));
    return setPoolText(cell->*field, argText(3)) ? kDone : rc::kNone;
}

// Whether a cell's text may take more than one line: it wraps, or it holds
// a line feed after its first character.
bool mayTakeLines(const CellRecord& cell) {
    if (cell.lines > 0) return true;
    std::string_view v = poolText(cell.value);
    // The search starts at index 1: "a\nb" counts, while a text whose only line feed comes first,
    // such as "\nab", doesn't.
    return v.size() > 1 && v.find('\n', 1) != std::string_view::npos;
}

// The row is fitted only when the text written may take lines: the other
// cells of the row were fitted when they were written, and a program that
// fills a large sheet pays nothing for its plain values.
int setValue(SheetRecord& s) {
    CellRecord* cell = addressed(s);
    if (!cell) return nothing();
    if (argumentCount < 3) return kDone;
    if (!setPoolText(cell->value, argText(3))) return rc::kNone;
    // Must follow the store, since mayTakeLines looks at the text now in the cell. A cell that
    // wraps has its row fitted on every write, even for a short text.
    if (mayTakeLines(*cell)) fitRowHeight(s, argInt(1));
    return kDone;
}

// In TextMode the font belongs to the whole text, so after the addressed cell is written the name
// goes to columns 1 and 2 of all rows.
int fontName(SheetRecord& s) {
    int code = textAttribute(s, &CellRecord::fontName);
    if (code == kDone && s.textMode) {
        std::string name = argText(3);
        bool ok = true;
        // setPoolText stands before "&& ok" on purpose: the other way round, the first failure
        // would stop the remaining cells from being written. One failure is still enough for
        // rc::kNone.
        forTextColumns(s, [&](CellRecord& c) { ok = setPoolText(c.fontName, name) && ok; });
        if (!ok) return rc::kNone;
    }
    return code;
}

int fontSize(SheetRecord& s) {
    int code = numericAttribute(s, &CellRecord::fontSize);
    if (code == kDone && s.textMode) {
        // Cut to 8 bits once, so that the cells, the caret and the row heights are all worked out
        // from the same size.
        auto size = static_cast<std::uint8_t>(argInt(3));
        forTextColumns(s, [&](CellRecord& c) { c.fontSize = size; });
        // The fraction is dropped: at 96 pixels per inch, size 10 gives 13.28 and so a caret
        // height of 13.
        s.caretHeight = static_cast<std::int32_t>(screenPixelsPerInchY() * size * 0.013837);
        // Heights are written straight into column 1 and the tops summed once afterwards. Calling
        // setRowHeight for each row would recompute all the tops below it every time. Size 10
        // gives rows of height 20.
        for (int r = 1; r <= s.rows; ++r)
            if (CellRecord* first = cellAt(s, r, 1)) first->height = 2 * size;
        recomputeTops(s);
    }
    return code;
}

// Used for bold and italic. As with the name and size, a write in TextMode is repeated for both
// columns of every row, and a read or a refused write changes nothing more.
int fontStyle(SheetRecord& s, std::uint8_t CellRecord::*field) {
    int code = numericAttribute(s, field);
    if (code == kDone && s.textMode) {
        auto v = static_cast<std::uint8_t>(argInt(3));
        forTextColumns(s, [&](CellRecord& c) { c.*field = v; });
    }
    return code;
}

// A read looks at the top line only and lets it stand for the whole frame. On a write the third
// argument is needed to mark it as one, but its value isn't used: the four lines are set to 1.
int frame(SheetRecord& s) {
    CellRecord* cell = addressed(s);
    if (!cell) return nothing();
    if (!isWrite()) return number(cell->lineTop);
    cell->lineTop = cell->lineBottom = cell->lineLeft = cell->lineRight = 1;
    return kDone;
}

int wordWrap(SheetRecord& s) {
    CellRecord* cell = addressed(s);
    if (!cell) return nothing();
    if (!isWrite()) return number(cell->lines);
    // Keeps the lowest 8 bits without a sign: 300 becomes 44, -1 becomes 255 and 256 becomes 0,
    // which mayTakeLines takes as no wrapping.
    cell->lines = static_cast<std::int32_t>(static_cast<std::uint32_t>(argInt(3)) % 256);
    // The row is fitted after the new setting is stored, so that the fit can take it into account.
    fitRowHeight(s, argInt(1));
    return kDone;
}

int picture(SheetRecord& s) {
    CellRecord* cell = addressed(s);
    if (!cell) return nothing();
    if (!isWrite()) return number(cell->picture);
    // The cell stores the picture's number in the sheet's list, not its name. numberOf adds a new
    // name or, when it refuses one, reports the reason and gives 0; the cell then keeps its old
    // picture.
    int n = s.pictures.numberOf(argText(3));
    if (n == 0) return rc::kNone;
    cell->picture = static_cast<std::uint16_t>(n);
    return kDone;
}

// --- files, printing, TextMode ----------------------------------------------------

int wholeText(SheetRecord& s) {
    // With an argument this replaces the text; without one it returns the text and also updates
    // the selection start.
    if (argumentCount > 0) return loadWholeText(s, argText(1)) ? kDone : rc::kNone;
    std::string out;
    if (!readWholeText(s, out)) return rc::kNone;
    // The start is the caret's column plus, for each line before the current row, its length and 2
    // more. With lines "abc" and "de" before row 3 and the caret at column 1 that makes 1 + 5 + 4
    // = 10.
    std::int64_t offset = s.caretColumn;
    for (int r = 1; r < s.currentRow && r <= s.rows; ++r)
        offset += static_cast<std::int64_t>(lineText(s, r).size()) + 2;
    s.selectionStart = static_cast<std::int32_t>(offset);
    return text(out);
}

int oldValueFlag(std::uint8_t& field) {
    // The old value is saved before the write, because it is the answer in both cases: a program
    // can set the flag and put it back later.
    double old = field;
    if (argumentCount > 0) field = static_cast<std::uint8_t>(argInt(1));
    return number(old);
}

int zoom(SheetRecord& s) {
    if (argumentCount == 0) return number(s.zoom);
    double z = fractionalArgument(1);
    // Takes values above 0 and up to 1000; anything else is ignored without an error and the old
    // zoom stays.
    if (z > 0 && z <= 1000) s.zoom = static_cast<float>(z);
    return kDone;
}

// Each case either answers here or returns its handler's code. New members need an entry in the
// enum, a word in kMembers and a case in this switch.
int run(SheetRecord& s, Member m) {
    switch (m) {
    case Member::Create: return create(s);
    case Member::Parent: return parentMember(s);
    case Member::Left: return side(s, s.left);
    case Member::Top: return side(s, s.top);
    case Member::Width: return side(s, s.width);
    case Member::Height: return side(s, s.height);
    case Member::Location: return location(s);
    case Member::Show: return show(s);
    case Member::Visible:
        if (argumentCount == 0) return number(s.visible);
        s.visible = argInt(1);
        showSheetWindow(s, s.visible);
        return kDone;
    case Member::Focus: focusSheetWindow(s); return kDone;
    case Member::Refresh: refreshSheet(s); return number(1);
    case Member::ShowScroll:
        // The scroll bars are updated on a read as well, and the answer is the state after the
        // call, not the old one.
        if (argumentCount > 0) s.showScrollBars = argInt(1) != 0;
        updateScrollBars(s);
        return number(s.showScrollBars);
    case Member::ExStyle: {
        double old = s.exStyle;
        // Stored only when there is exactly one argument; the answer is the old style either way.
        // The window itself is not touched here.
        if (argumentCount != 1) return number(old);
        s.exStyle = argInt(1);
        return number(old);
    }
    // The sign is turned: a scrollY of -120 is read as 120.
    case Member::VisibleTop: return number(-static_cast<double>(s.scrollY));
    case Member::VisibleLeft: return number(-static_cast<double>(s.scrollX));
    case Member::CellView: s.clipText = argInt(1); return kDone;
    case Member::Fix: return fix(s);
    case Member::CurrentRow:
        if (argumentCount == 0) return number(s.currentRow);
        // A row outside the sheet is refused and the current row stays as it was. In an empty
        // sheet every row is refused.
        if (argInt(1) < 1 || argInt(1) > s.rows) return nothing();
        s.currentRow = argInt(1);
        return number(s.currentRow);
    case Member::CurrentColumn:
        if (argumentCount == 0) return number(s.currentColumn);
        if (argInt(1) < 1 || argInt(1) > s.columns) return nothing();
        s.currentColumn = argInt(1);
        return number(s.currentColumn);
    case Member::CurrentCell:
        if (argumentCount < 2) return number(s.currentRow);
        return currentCell(s, argInt(1), argInt(2));
    case Member::OpenCell: return openCell(s);

    case Member::ColumnCount:
        // The count is set only for exactly one argument; otherwise this is a plain read. A failed
        // change gives rc::kNone and the count isn't returned.
        if (argumentCount == 1 && !setColumnCount(s, argInt(1))) return rc::kNone;
        return number(s.columns);
    case Member::RowCount:
        if (argumentCount > 0 && !setRowCount(s, argInt(1))) return rc::kNone;
        return number(s.rows);
    case Member::NewColumn: return raiseColumnCount(s, s.columns + 1) ? number(s.columns) : rc::kNone;
    // The answer is the number of the new last row, which setRowCount has also made the current
    // one.
    case Member::NewRow: return setRowCount(s, s.rows + 1) ? number(s.rows) : rc::kNone;
    case Member::RemoveRow: return removeRow(s, argInt(1)) ? number(s.rows) : nothing();
    case Member::Clear:
        // An open editor belongs to a cell that clearGrid is about to free, so it must be
        // cancelled first.
        if (s.editorOpen) cancelCellEditor(s);
        clearGrid(s);
        return kDone;
    case Member::WidthCell: return widthCell(s);
    case Member::HeightCell: return heightCell(s);
    case Member::LeftCell:
        // The arguments are row and column and only the second matters, so a single argument gives
        // 0. TopCell below needs just the row.
        return argumentCount >= 2 ? geometryRead(argInt(2), s.columns, columnLeft(s, argInt(2))) : number(0);
    case Member::TopCell: return argumentCount >= 1 ? geometryRead(argInt(1), s.rows, rowTop(s, argInt(1))) : number(0);
    case Member::CopyFormat: return argumentCount >= 2 && copyFormat(s, argInt(1), argInt(2)) ? kDone : nothing();
    case Member::CopyRows: return copyRowsMember(s);
    case Member::CopyCells: return kDone;

    case Member::Get: {
        CellRecord* cell = addressed(s);
        return cell ? text(poolText(cell->value)) : nothing();
    }
    case Member::Set: return setValue(s);
    case Member::Formula: return textAttribute(s, &CellRecord::formula);
    case Member::HorAlign: return numericAttribute(s, &CellRecord::horAlign);
    case Member::VertAlign: return numericAttribute(s, &CellRecord::vertAlign);
    case Member::FontName: return fontName(s);
    case Member::FontSize: return fontSize(s);
    case Member::FontBold: return fontStyle(s, &CellRecord::bold);
    case Member::FontItalic: return fontStyle(s, &CellRecord::italic);
    case Member::FontUnderline: return numericAttribute(s, &CellRecord::underline);
    case Member::ForeColor: return numericAttribute(s, &CellRecord::foreColor);
    case Member::BackColor: return numericAttribute(s, &CellRecord::backColor);
    case Member::LineTop: return numericAttribute(s, &CellRecord::lineTop);
    case Member::LineBottom: return numericAttribute(s, &CellRecord::lineBottom);
    case Member::LineLeft: return numericAttribute(s, &CellRecord::lineLeft);
    case Member::LineRight: return numericAttribute(s, &CellRecord::lineRight);
    case Member::LineColor: return numericAttribute(s, &CellRecord::lineColor);
    case Member::Frame: return frame(s);
    case Member::WordWrap: return wordWrap(s);
    case Member::Picture: return picture(s);
    case Member::Hiliting: return numericAttribute(s, &CellRecord::hiliting);

    case Member::Open:
        if (argumentCount == 0) return kDone;
        // The mode in force at the call chooses the loader, so a program must set TextMode before
        // it opens a text file.
        return s.textMode ? openTextFile(s, argText(1)) : openSheetFile(s, argText(1));
    case Member::SaveText: return argumentCount > 0 ? saveTextFile(s, argText(1)) : kDone;
    case Member::Export: return exportSheet(s);
    case Member::Print: return printSheet(s);
    case Member::PrintPreview: return previewSheet(s);
    case Member::PrintSetup:
        // Only 1 and 2 are taken as an orientation; other values leave it unchanged, without an
        // error.
        if (argumentCount > 0 && (argInt(1) == 1 || argInt(1) == 2))
            s.orientation = static_cast<std::uint8_t>(argInt(1));
        return kDone;
    case Member::PrintFields: return kDone;
    case Member::Monochrome: return oldValueFlag(s.monochrome);
    case Member::Zoom: return zoom(s);

    // Only the flag changes here; cells already in the grid stay as they are.
    case Member::TextMode: s.textMode = argInt(1) != 0; return kDone;
    case Member::Text: return wholeText(s);
    // The flag tells the routine whether an argument was given. Without one argInt(1) reads buffer
    // 0, so the number must not be used.
    case Member::SelStart: return selStartMember(s, argumentCount > 0, argInt(1));
    case Member::SelLength: return selLengthMember(s, argumentCount > 0, argInt(1));
    case Member::SelText: return selTextMember(s, argumentCount > 0, argText(1));
    case Member::Cut:
        // The clipboard members and Undo work on the text of TextMode; for an ordinary sheet they
        // do nothing and still answer kDone.
        if (s.textMode) textModeCut(s);
        return kDone;
    case Member::Copy:
        if (s.textMode) textModeCopy(s);
        return kDone;
    case Member::Paste:
        if (s.textMode) textModePaste(s);
        return kDone;
    case Member::Undo:
        if (s.textMode) textModeUndo(s);
        return kDone;
    // A word that matched no member ends here and answers kDone, like a member without a result.
    case Member::None: break;
    }
    return kDone;
}

// Shared by makeSheetRecord and resetSheetRecord, so that a reset sheet gets the same place as a
// new one.
void defaultPlace(SheetRecord& s) {
    s.left = 5;
    s.top = 5;
    s.width = 400;
    s.height = 400;
}

}  // namespace

// The cast makes sure the record really is a sheet. If there is none, the call ends with rc::kNone
// before any member is looked up.
int dispatchSheet() {
    SheetRecord* s = dynamic_cast<SheetRecord*>(checkedRecord());
    if (!s) return rc::kNone;
    return run(*s, kMembers.find(currentMember));
}

// Sets only the place; the other fields start as SheetRecord constructs them. When the record
// can't be made there is nothing to set.
void makeSheetRecord(int instance, int typeIndex) {
    SheetRecord* s = makeRecord<SheetRecord>(mt::kSheet, instance, typeIndex, "Невозможно создать элемент Лист!");
    if (s) defaultPlace(*s);
}

void resetSheetRecord(int typeIndex) {
    SheetRecord* s = sheetRecord(typeIndex);
    if (!s) return;
    // The window goes first, while the cells it shows still exist; then the record lets go of it,
    // and only after that are the texts emptied and the grid freed.
    destroySheetWindow(*s);
    attachWindow(*s, 0);
    clearGrid(*s);
    defaultPlace(*s);
    s->highlightCurrent = 1;
    s->showScrollBars = 1;
    s->editorOpen = 0;
    s->marginTop = s->marginRight = s->marginBottom = s->marginLeft = 10;
    s->painting = 0;
    s->orientation = 1;
    // Rows and columns count from 1, so the shown position starts at 1, while the fixed counts
    // below start at 0 for nothing fixed.
    s->shownRow = s->shownColumn = 1;
    s->clipText = 0;
    s->fixedHeight = s->fixedWidth = s->fixedRows = s->fixedColumns = 0;
    s->zoom = 100.0f;
}

// Fills the sheet's slot in the dispatcher table and registers the maker and the reset under the
// same type number. The operation table isn't used, because the sheet adds no operations of its
// own here.
void installSheetModule(OperationHandler*, ModuleDispatcher* dispatchers) {
    dispatchers[mt::kSheet] = dispatchSheet;
    setRecordFactory(mt::kSheet, makeSheetRecord);
    setRecordReset(mt::kSheet, resetSheetRecord);
}

}  // namespace tivar
