// The logic a cell carries: its formula (the name of a program action, or
// the word "Редактировать" / "Edit" that opens the cell editor) and the
// «!name» placeholders that template copies replace by variable values.
#pragma once
#include <string>
#include <string_view>

#include "sheet/sheet_record.h"

namespace tivar {

// Activates cell (row, column) (Enter, double click; the current cell is
// already there): opens the CellEditor for "Редактировать", else runs the
// program action of that name in the scope of the sheet's variable. An
// unknown name does nothing.
void runCellFormula(SheetRecord& s, int row, int column);

// The text a template value becomes in a copy: «!name» gives the value of
// the variable (a number formatted as numbers are, a text as it is, any
// other kind "Формула не определена!"), or the bare name when there is no
// such variable; a cell of the bar-code font keeps its value. Every "|"
// becomes a line feed.
std::string substitutePlaceholder(std::string_view value, std::string_view fontName);

// The bar-code font whose cells are never placeholders.
constexpr const char* kBarcodeFont = "EanGnivc";

}  // namespace tivar
