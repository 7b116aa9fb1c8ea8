// The member dispatcher of the data table module (see table_module.h).
#include "table/table_module.h"

#include "modules/framework.h"
#include "modules/member_words.h"

#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/member_arguments.h"
#include "core/member_call.h"
#include "core/module_table.h"
#include "core/values.h"
#include "core/variables.h"
#include "core/vocabulary.h"
#include "resources/word_ids.h"
#include "table/aggregates.h"
#include "table/queries.h"
#include "table/sorting.h"
#include "table/table_file.h"

namespace tivar {
namespace {

// Carries out a member call on a data table by handing it to the table functions and turning their
// outcome into a result code. dispatchTable takes the table of currentInstance, looks
// currentMember up among the member words and passes on the arguments, which it addresses by their
// distance from the last one. The returned code says where the result lies: in numericResult for
// rc::kNumber, in textResult for rc::kText. A name that is no member word is tried as a column
// name. installTableModule must run first, since it registers the dispatcher and the callbacks
// that work on table records.
enum class Member {
    Create,
    Get,
    Set,
    Clear,
    Parent,
    Open,
    Save,
    RowCount,
    ColumnCount,
    NewRow,
    NewColumn,
    RemoveRow,
    Load,
    Close,
    User,
    Lock,
    Unlock,
    SelectNumber,
    SelectString,
    SelectDate,
    FindValue,
    ColumnSum,
    Max,
    Min,
    ColumnToArray,
    Sort,
    SortByColumns,
    Collapse,
    GetById,
    None
};

// The member words, resolved once per vocabulary; every member comes before
// the column names.
const MemberWords<Member> kMembers(
    {
        {Member::Create, wd::kCreate},
        {Member::Get, wd::kGet},
        {Member::Set, wd::kSet},
        {Member::Clear, wd::kClear},
        {Member::Parent, wd::kParent},
        {Member::Open, wd::kOpen},
        {Member::Save, wd::kSave},
        {Member::RowCount, wd::kRowCount},
        {Member::ColumnCount, wd::kColumnCount},
        {Member::NewRow, wd::kNewRow},
        {Member::NewColumn, wd::kNewColumn},
        {Member::RemoveRow, wd::kRemoveRow},
        {Member::Load, wd::kLoad},
        {Member::Close, wd::kClose},
        {Member::User, 0, "ПОЛЬЗОВАТЕЛЬ"},
        {Member::Lock, 0, "БЛОКИРОВАТЬ"},
        {Member::Unlock, 0, "РАЗБЛОКИРОВАТЬ"},
        {Member::SelectNumber, wd::kSelectWhereNumber},
        {Member::SelectString, wd::kSelectWhereString},
        {Member::SelectDate, wd::kSelectWhereDate},
        {Member::FindValue, wd::kFindValue},
        {Member::ColumnSum, wd::kColumnSumm},
        {Member::Max, wd::kMax},
        {Member::Min, wd::kMin},
        {Member::ColumnToArray, wd::kColumnToArray},
        {Member::Sort, wd::kSort},
        {Member::SortByColumns, wd::kSortByColumn},
        {Member::Collapse, wd::kMinimize},
        {Member::GetById, wd::kGetByID},
    },
    Member::None);

Member memberOf(const std::string& name) { return kMembers.find(name); }

// Used for the text of a report, so an instance or variable number out of range gives an empty
// name instead of an error. Both tables count from 1, which makes the index equal to count a valid
// one.
std::string instanceName(int instance) {
    if (instance < 1 || static_cast<std::uint32_t>(instance) > moduleTable.count) return {};
    int v = moduleTable[static_cast<std::uint32_t>(instance)].variable;
    return v >= 1 && static_cast<std::uint32_t>(v) <= variableTable.count
               ? variableTable[static_cast<std::uint32_t>(v)].name.c_str()
               : std::string();
}

// The value travels through numericResult and the code merely announces it, so both have to be set
// together.
int number(double v) {
    numericResult = v;
    return rc::kNumber;
}

// A field as the member's text result: never longer than a value can hold.
int fieldResult(int code) {
    // A text of exactly kSlotTextLimit bytes still passes. One byte more clears textResult before
    // the report, so the long text does not stay behind as a result, and the report's code
    // replaces rc::kText.
    if (code == rc::kText && textResult.size() > kSlotTextLimit) {
        textResult.clear();
        return reportText(cp("Слишком длинная строка. "));
    }
    return code;
}

void makeRecord(int instance, int typeIndex) { makeTableRecord(instance, typeIndex); }

}  // namespace

// Fields beyond the narrower table are left out: with 3 columns here and 5 in `other`, fields 1 to
// 3 are copied and 4 and 5 dropped. The return code is the same on every path, so a caller cannot
// tell from it whether all rows arrived.
int tableLoadFrom(DataTable& t, DataTable& other) {
    // Taken once, before any row is added. When a table is loaded into itself, its row count grows
    // with each pass, and a loop testing other.rows would not end; this way 4 rows become 8.
    int count = other.rows;
    if (count <= 0) return rc::kInstanceNumber;
    int columns = columnCount(t), theirs = columnCount(other);
    if (columns == 0) return reportError(23), rc::kInstanceNumber;
    int shared = columns < theirs ? columns : theirs;
    std::string field;
    for (int i = 1; i <= count; ++i) {
        if (tableNewRow(t) != rc::kInstanceNumber) break;
        // The row just added is the last one, so the present row count is its number.
        int row = t.rows;
        for (int j = 1; j <= shared; ++j) {
            std::string_view raw;
            if (!rawField(other, i, j, raw)) continue;
            if (raw.empty()) continue;  // the new row's field is empty already
            // `raw` is a view of text owned by `other`, which may be this same table. The copy can
            // be changed by applyCommaRule and stays valid while tableSetField alters the table.
            field.assign(raw.data(), raw.size());
            applyCommaRule(field);
            // A field that cannot be stored ends the whole load; the rows and fields added up to
            // then stay.
            if (!tableSetField(t, row, j, field)) return rc::kInstanceNumber;
        }
    }
    return rc::kInstanceNumber;
}

int dispatchTable() {
    int instance = currentInstance;
    const ModuleInstance& m = moduleTable[static_cast<std::uint32_t>(instance)];
    // A typeIndex of 0 means that the instance has no record, and it is reported like a record
    // that is not found.
    DataTable* record = m.typeIndex ? tableRecord(m.typeIndex) : nullptr;
    if (!record) return reportTextWithDetail(cp("Переменная не определена как модуль: "), instanceName(instance));
    DataTable& t = *record;
    std::string out;
    switch (memberOf(currentMember)) {
    case Member::Create: {
        std::int32_t parent = integerFromLast(1);
        // The parent must be a window (or 0: none).
        if (parent < 0 || static_cast<std::uint32_t>(parent) > moduleTable.count ||
            (parent != 0 && moduleTable[static_cast<std::uint32_t>(parent)].type != mt::kWindow))
            return reportTextWithDetail(cp("Недопустимый идентификатор родительского окна для модуля Таблица"),
                                        tableName(t)),
                   rc::kInstanceNumber;
        // The argument is a module number, but the table keeps the window's typeIndex: for module
        // 7 with typeIndex 2, t.parent becomes 2. The parent query registered below hands out this
        // same number. A refused argument leaves the earlier parent in place.
        t.parent = parent ? moduleTable[static_cast<std::uint32_t>(parent)].typeIndex : 0;
        return rc::kInstanceNumber;
    }
    case Member::Get: return fieldResult(tableGetField(t, integerFromLast(2), integerFromLast(1), out));
    // For a call with the arguments 5, 2 and "x", the third from last is row 5, the second from
    // last is column 2 and the last is the text.
    case Member::Set: return tableSetField(t, integerFromLast(3), integerFromLast(2), textFromLast(1));
    case Member::Clear: tableClear(t); return rc::kInstanceNumber;
    case Member::Parent: return rc::kInstanceNumber;
    // A failed open or lock gives 0 (also with the reports switched
    // off), so that a program's retry loop sees the failure.
    case Member::Open: return number(tableOpen(t, textFromLast(1)) == rc::kInstanceNumber ? 1 : 0);
    // argumentCount is passed on because a call without an argument saves under the table's own
    // fileName.
    case Member::Save: return tableSave(t, textFromLast(1), argumentCount > 0);
    case Member::RowCount:
        if (argumentCount == 0) return number(t.rows);
        tableNewRows(t, integerFromLast(1));
        return rc::kNumber;  // the number is not set
    case Member::ColumnCount:
        // Columns are added before counting, so the result includes the new ones.
        if (argumentCount > 0) tableNewColumns(t, integerFromLast(1));
        return number(columnCount(t));
    case Member::NewRow: tableNewRow(t); return rc::kInstanceNumber;
    case Member::NewColumn: tableNewColumn(t, textFromLast(1)); return rc::kInstanceNumber;
    case Member::RemoveRow: return tableRemoveRow(t, integerFromLast(1));
    case Member::Load: {
        DataTable* other = tableOfInstance(integerFromLast(1));
        return other ? tableLoadFrom(t, *other) : rc::kInstanceNumber;
    }
    case Member::Close: tableReset(t); return rc::kInstanceNumber;
    case Member::User: t.userName = textFromLast(1).substr(0, 255); return rc::kNumber;
    case Member::Lock: return number(tableLock(t, textFromLast(1)) == rc::kInstanceNumber ? 1 : 0);
    case Member::Unlock: return tableUnlock(t);
    case Member::SelectNumber:
        return tableSelect(t, QueryKind::Number, textFromLast(4), textFromLast(3), textFromLast(2), integerFromLast(1));
    case Member::SelectString:
        return tableSelect(t, QueryKind::String, textFromLast(4), textFromLast(3), textFromLast(2), integerFromLast(1));
    case Member::SelectDate:
        return tableSelect(t, QueryKind::Date, textFromLast(4), textFromLast(3), textFromLast(2), integerFromLast(1));
    case Member::FindValue: {
        int row = tableFindValue(t, textFromLast(2), integerFromLast(1));
        // Row numbers start at 1, so 0 stands for no row; the call then has no result at all
        // rather than the number 0.
        return row == 0 ? rc::kNone : number(row);
    }
    case Member::ColumnSum: return number(tableColumnSum(t, integerFromLast(1)));
    case Member::Max: return number(tableColumnMax(t, integerFromLast(1)));
    case Member::Min: return number(tableColumnMin(t, integerFromLast(1)));
    case Member::ColumnToArray:
        return tableColumnToArray(t, integerFromLast(2), integerFromLast(1)) == rc::kInstanceNumber
                   ? rc::kInstanceNumber
                   : rc::kNone;
    case Member::Sort:
        return tableSort(t, integerFromLast(2), textFromLast(1)) == rc::kInstanceNumber ? rc::kInstanceNumber
                                                                                        : rc::kNone;
    case Member::SortByColumns:
        return tableSortByColumns(t, textFromLast(1)) == rc::kInstanceNumber ? rc::kInstanceNumber : rc::kNone;
    case Member::Collapse:
        return tableCollapse(t, textFromLast(2), textFromLast(1)) == rc::kInstanceNumber ? rc::kInstanceNumber
                                                                                         : rc::kNone;
    case Member::GetById: return fieldResult(tableGetById(t, integerFromLast(2), integerFromLast(1)));
    case Member::None: break;
    }
    // A column's name reads that column of the row given.
    int column = columnOfName(t, currentMember);
    // A name that is neither a member nor a column gives the number 0 without a report from here.
    if (column == 0) return number(0);
    // With a column named "Цена" in second place, Цена(3) reads row 3, column 2. A column that
    // shares its name with a member is not reached this way, because members are matched first;
    // Member::Get still reads it by number.
    return fieldResult(tableGetField(t, integerFromLast(1), column, out));
}

void installTableModule(OperationHandler*, ModuleDispatcher* dispatchers) {
    resetTableRecords();
    dispatchers[mt::kTable] = dispatchTable;
    setRecordFactory(mt::kTable, makeRecord);
    // When its parent window closes, a table lets its file go and is reset.
    setRecordReset(mt::kTable, [](int typeIndex) {
        // The record is looked up by its index at the time of the call, so no pointer is kept that
        // could outlive it, and an index without a record is passed over.
        if (DataTable* t = tableRecord(typeIndex)) tableDetach(*t);
    });
    setParentQuery(mt::kTable, [](int typeIndex) {
        DataTable* t = tableRecord(typeIndex);
        return t ? static_cast<int>(t->parent) : 0;
    });
}

}  // namespace tivar
