// Aggregates of the data table: column sums and extremes, a column copied
// into an array, and "Свернуть", which collapses the rows with equal group
// keys into the first of them, summing the sum columns.
#pragma once
#include <string>
#include <string_view>

#include "table/data_table.h"

namespace tivar {

// All read the fields as TableGetNumber does («10950,50» is 10950.5).
double tableColumnSum(DataTable& t, int column);
double tableColumnMax(DataTable& t, int column);  // the largest of 0 and the values
double tableColumnMin(DataTable& t, int column);  // the smallest of 0 and the values

// "КолонкуВМассив": element r of the array (descriptor number `array`)
// becomes the number of row r; an array with fewer elements than the table
// has rows gets as many as it holds, and a report. Returns rc::kInstanceNumber, or rc::kNone after a report.
int tableColumnToArray(DataTable& t, int column, int array);

// "Свернуть"(groups; sums): column lists as for "СортироватьКолонки".
// Returns rc::kInstanceNumber, or rc::kNone after a report.
int tableCollapse(DataTable& t, std::string_view groups, std::string_view sums);

// The collapse's own sort of key records: a merge sort of halves split at
// b div 2 + a div 2, ranges of up to five records sorted by selection; the
// left record is taken first unless its key is greater. `keys` are
// collation keys; `records` (1..n in `records[1..n]`) are sorted by them.
void collapseSort(std::vector<std::int32_t>& records, const std::vector<std::string>& keys);

}  // namespace tivar
