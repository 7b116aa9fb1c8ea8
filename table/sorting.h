// Sorting the data table: "Сортировать" by one column as numbers, texts or
// dates, and "СортироватьКолонки" by the joined texts of several columns.
// The text stays in place; the table's rows are ordered through its sort
// index. Sorting is stable and ascending (texts in the alphabetical order,
// without regard to case); a sorted table sorted again keeps its present
// order among equal keys.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "table/data_table.h"

namespace tivar {

// "Сортировать": `kind` is the word "Число", "Строка" or "Дата" of the
// language in force (compared without regard to case); any other sorts
// nothing. Returns rc::kInstanceNumber, or rc::kNone after a report.
int tableSort(DataTable& t, int column, std::string_view kind);
// "СортироватьКолонки": the column list («2;5») into columnList, then a text
// sort by the fields of those columns joined without separators.
int tableSortByColumns(DataTable& t, std::string_view list);

// A column list: decimal numbers separated by ";"; an empty text gives none.
std::vector<int> parseColumnList(std::string_view list);

// The key of a text under which plain byte order is the alphabetical order
// without regard to case (compareAlphabetic).
std::string collationKey(std::string_view text);
void appendCollationKey(std::string& key, std::string_view text);

}  // namespace tivar
