// Queries of the data table: the three "ВыбратьГде…" members that make
// another table a view of the matching rows, "НайтиЗначение", and the
// row-identifier index behind "ПолучитьПоКоду".
#pragma once
#include <string>
#include <string_view>

#include "table/data_table.h"

namespace tivar {

enum class QueryKind { Number, String, Date };

// The query of `kind` on table t: column by name, condition ("=", "<>", ">",
// "<", "*" for numbers; "=", "<>", "*" for texts; "=", ">", "<", ">=", "<="
// for dates; "*" = one of the elements of the array whose descriptor number
// is `value`). The table of instance `target` becomes the view of the rows
// that match, in t's row numbering. Returns rc::kInstanceNumber.
int tableSelect(DataTable& t, QueryKind kind, std::string_view columnName, std::string_view condition,
                const std::string& value, int target);

// "НайтиЗначение": the first row whose field in `column` equals `value`
// without regard to case (dates compared as DateKeys); -1 when none, 0
// after a report.
int tableFindValue(DataTable& t, const std::string& value, int column);

// Rebuilds the row-identifier index from column 1 (after every load).
void buildIdIndex(DataTable& t);
// The row of identifier id (0 = none), the index rebuilt first when rows
// were removed since it was made.
int rowOfId(DataTable& t, int id);
// "ПолучитьПоКоду": the field of the row with identifier id. Returns the
// result code: 3 with TextResult, 2 with the number 0, 0 for no row, -1
// after a report.
int tableGetById(DataTable& t, int id, int column);

}  // namespace tivar
