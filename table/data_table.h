// The data table: a table of named text columns and numbered rows kept as
// the lines of a TAB-separated text (the TableFile of table_file.h). Each
// line is a stretch of the table's store, so that a field is found within
// its own line and a changed line is written without moving the others.
//
// A table can be a view: the rows of a query, held as row numbers of its
// source table, whose text it reads and writes. A sort leaves the text in
// place and orders the rows through an index.
//
// Row numbers are the visible ones (through the sort order and the view);
// row 0 is the header line, whose fields are the column names.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/platform.h"

namespace tivar {

// The most rows and text bytes one table holds; beyond them an operation is
// refused with a report (a 32-bit process could not hold more).
constexpr int kTableRowLimit = 1 << 25;
constexpr std::size_t kTableTextLimit = std::size_t(1) << 30;

struct TableLine {
    std::uint32_t offset;  // in the store
    std::uint32_t length;  // without the line end
};

enum SortMode { kFileOrder = 0, kTextSorted = 1, kNumberSorted = 2 };

struct DataTable {
    DataTable() = default;
    DataTable(const DataTable&) = delete;
    DataTable& operator=(const DataTable&) = delete;
    ~DataTable();

    std::uint32_t parent = 0;                       // typeIndex of the parent window
    platform::FileHandle file = platform::kNoFile;  // held between БЛОКИРОВАТЬ and РАЗБЛОКИРОВАТЬ

    // The text: lines[0] is the header, lines[1..rows] the rows. A last
    // line without a line end (openLast) is kept and written back, but it is
    // not a row.
    std::string store;
    std::vector<TableLine> lines;
    bool openLast = false;
    std::size_t deadBytes = 0;  // store bytes no line uses any more

    bool isView = false;
    int source = 0;  // a view's source: the typeIndex of its DataTable
    int columns = 0;
    int rows = 0;

    int sortMode = kFileOrder;
    std::vector<std::int32_t> order;     // sorted: order[position] = row in the unsorted numbering, 1..rows
    std::vector<std::int32_t> viewRows;  // a view: viewRows[r] = the source's row, 1..rows

    // The row-identifier index: identifier → row (0 = none).
    std::vector<std::int32_t> idIndex;
    std::unordered_map<std::int32_t, std::int32_t> sparseIds;  // used instead when identifiers are sparse
    bool idsSparse = false;
    bool idsStale = false;  // rows were removed since the index was built
    std::int32_t highestId = 0;

    std::string userName;
    bool loadedFromFile = false;
    std::string fileName;
    std::vector<int> columnList, sumList;
    int instance = 0;   // ModuleTable index; 0 for a table of no instance
    int typeIndex = 0;  // its number in the module's ControlTable; 0 for none

    bool hasText() const { return !lines.empty(); }
    std::string_view line(std::size_t i) const { return {store.data() + lines[i].offset, lines[i].length}; }
};

// --- the ControlTable of the module ------------------------------------------

// The DataTable of typeIndex t, or nullptr.
DataTable* tableRecord(int typeIndex);
// A new empty record at typeIndex for instance `instance` (the record maker
// of the module type); the record that was there is released.
DataTable* makeTableRecord(int instance, int typeIndex);
// The DataTable of a module instance number, or nullptr when the instance is
// not a data table.
DataTable* tableOfInstance(int instance);
// Releases every record (their held files too): a new program.
void resetTableRecords();
// The name of the table's variable, for messages.
std::string tableName(const DataTable& t);

// --- reading -------------------------------------------------------------------

// Columns of the table (a view: its source's).
int columnCount(const DataTable& t);
// The table that holds the text of visible row r (0 = the header) and the
// line of that row there; nullptr when r leads to no line.
DataTable* baseRow(DataTable& t, int r, int& line);
// Field c (from 1) of a line; empty when the line has fewer fields.
std::string_view fieldOf(std::string_view line, int c);
// The decimal reading of a field (parseNumber, after the comma rule), quicker
// for short decimals.
double readNumber(std::string_view field);
// The raw text of field c of visible row r; false when there is none.
bool rawField(DataTable& t, int r, int c, std::string_view& out);

// Reads the fields of the rows 1..rows of a table in their order, with the
// lines of the rows ahead fetched early, so that a sorted table or a view
// (whose rows lie anywhere in the text) does not wait for memory at every
// row. Valid while the table is not changed.
class RowReader {
public:
    explicit RowReader(DataTable& t);
    // The raw field c of visible row r; false when there is none.
    bool field(int r, int c, std::string_view& out);
    double number(int r, int c);

private:
    DataTable* base_ = nullptr;
    int rows_ = 0;
    bool direct_ = false;               // row r is line r of the table itself
    std::vector<std::int32_t> lineOf_;  // otherwise: the line of row r in base_, -1 for none
};

// The decimal-comma rule of the read form: a number written with a decimal
// comma before its last one or two digits («12,5», «-3,75») reads with a
// point; any other text is left as it is.
void applyCommaRule(std::string& field);
// A date text as the table sees one: length 10 or 8, points as the 3rd and
// 6th characters.
bool looksLikeDate(std::string_view text);

// TableGetField: field c of row r in its read form into `out` and TextResult
// (date-key mode: a date field gives its DateKey in `out`, the field itself
// in TextResult). Returns rc::kText, or rc::kNone after a report.
// The check TableGetField makes of a column, made once for a whole pass
// (reported as it reports it); false for a column below 1 or beyond the last.
bool columnReadable(DataTable& t, int c);

int tableGetField(DataTable& t, int r, int c, std::string& out, bool dateKeyMode = false);
// TableGetNumber: the field's raw text read as a decimal number (a number
// with a decimal comma under the comma rule reads as that number; any other
// comma ends it); 0 for a field that does not exist. No messages.
double tableGetNumber(DataTable& t, int r, int c);
// Column of a name (without regard to case; a view uses its source's); 0 if none.
int columnOfName(DataTable& t, std::string_view name);

// --- editing ---------------------------------------------------------------------

// TableSetField: CR, LF and TAB in `value` become spaces (a value can never
// split its field or its line); a row with fewer fields is extended. Returns
// 1 (TextResult = the value stored), or 0 after a report.
int tableSetField(DataTable& t, int r, int c, std::string value);
int tableSetNumber(DataTable& t, int r, int c, std::int32_t value);
// Appends an empty row (a view: to its source, and the row to the view).
// Returns rc::kInstanceNumber, or rc::kNone after a report.
int tableNewRow(DataTable& t);
// Appends n empty rows (a table without columns reports each one, as n
// single calls do); more rows than a table holds are refused at once.
int tableNewRows(DataTable& t, long long n);
// Appends a column (a view: to its source). Returns rc::kInstanceNumber, or rc::kNone after a report.
int tableNewColumn(DataTable& t, const std::string& name);
// Appends n columns with empty names.
int tableNewColumns(DataTable& t, long long n);
// Removes visible row r (0 = the header line); a view loses the row from its
// list only. Returns rc::kInstanceNumber, or 0 when r is no row.
int tableRemoveRow(DataTable& t, int r);
// "Очистить": no text, no rows, no columns; fileName and a held file stay.
void tableClear(DataTable& t);
// TableReset ("Закрыть", and the first step of every load).
void tableReset(DataTable& t);
// TableDetach: the reset when the parent window closes.
void tableDetach(DataTable& t);

// --- shared by the file format and the queries -----------------------------------

// Replaces the whole text (the lines of `text`) and counts rows and columns.
void takeText(DataTable& t, std::string text);
// The text as the file holds it: every line with CR LF (the open last line
// without); a view's header and rows in its order.
bool tableText(DataTable& t, std::string& out);
// Drops store bytes that no line uses when they are many.
void compactStore(DataTable& t);
// Removes the rows flagged in `removed` (by visible row number, 1..rows)
// keeping the order of the rest; the sort order follows.
void removeRows(DataTable& t, const std::vector<char>& removed);

}  // namespace tivar
