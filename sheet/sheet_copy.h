// Copies between rows and sheets: the format of one row onto another
// ("КопироватьФормат") and template rows appended with their placeholders
// filled in ("КопироватьСтроки").
#pragma once
#include "sheet/sheet_record.h"

namespace tivar {

// Cell (to, c) takes the format of (from, c) for every column; false when
// a row is outside the sheet.
bool copyFormat(SheetRecord& s, int from, int to);

// Appends rows first..last of `source` (last lowered to its row count) to
// `s`, values through substitutePlaceholder; the copy never reads outside
// the source (columns the source lacks stay empty). The same sheet may be
// both. False after a report.
bool copyRows(SheetRecord& s, SheetRecord& source, int first, int last);

// Raises the column count to n, keeping every cell at its row and column.
bool raiseColumnCount(SheetRecord& s, int n);

}  // namespace tivar
