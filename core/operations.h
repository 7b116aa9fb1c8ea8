// The built-in operations by name: Op::If, Op::AddDay, ... (their numbers
// come from operations.def), and the rows of that file for the SymbolTable,
// the code listing and the checks of the registration.
#pragma once

namespace tivar {

namespace Op {
enum : int {
#define OP(name, number, russianWord, englishWord, fixedName, shortWord, classByte, formal, handler) name = number,
#include "core/operations.def"
#undef OP
};
}  // namespace Op

// One row of operations.def (the texts are UTF-8).
struct OperationRow {
    int number;
    const char* name;  // "If", "AddDay"
    int russianWord;   // vocabulary numbers; 0 when none
    int englishWord;
    const char* fixedName;  // the name when both word numbers are 0
    const char* shortWord;  // "+", ";", "ret"; "" when listed by name
    int classByte;
    int formal;
    const char* handler;  // "opAddDay"; "none"
};

// Every row, in the order of operations.def.
struct OperationRows {
    const OperationRow* first;
    const OperationRow* last;  // one past the end
    const OperationRow* begin() const { return first; }
    const OperationRow* end() const { return last; }
};
OperationRows operationRows();

// The row of operation `number`; nullptr when no row has that number.
const OperationRow* operationRow(int number);

// Whether the row says a handler is registered for the operation.
bool hasHandler(const OperationRow& row);

}  // namespace tivar
