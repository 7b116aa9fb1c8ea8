// The rows of operations.def as data (see operations.h), checked when
// compiled: numbers within 0-127 and none used twice.
#include "core/operations.h"

#include <cstring>

namespace tivar {

namespace {

// Redefining OP turns each line of operations.def into an initializer of one constant array, with
// the handler's name kept as text by #handler. Callers walk the array through operationRows or
// look up one row by number through operationRow; a row that breaks the numbering rules stops the
// build instead of failing at run time.
constexpr OperationRow kRows[] = {
#define OP(name, number, russianWord, englishWord, fixedName, shortWord, classByte, formal, handler) \
    {number, #name, russianWord, englishWord, fixedName, shortWord, classByte, formal, #handler},
#include "core/operations.def"
#undef OP
};
constexpr int kRowCount = static_cast<int>(sizeof kRows / sizeof kRows[0]);

constexpr bool numbersInRange() {
    for (const OperationRow& r : kRows)
        if (r.number < 0 || r.number > 127) return false;
    return true;
}

constexpr bool numbersDistinct() {
    for (int i = 0; i < kRowCount; ++i)
        for (int j = i + 1; j < kRowCount; ++j)
            if (kRows[i].number == kRows[j].number) return false;
    return true;
}

static_assert(numbersInRange(), "an operation number outside 0-127");
static_assert(numbersDistinct(), "two operations with the same number");

}  // namespace

OperationRows operationRows() { return {kRows, kRows + kRowCount}; }

const OperationRow* operationRow(int number) {
    static const OperationRow* byNumber[128] = {};
    static bool filled = false;
    if (!filled) {
        // Filled once, on the first call. The static_asserts above guarantee that each write lands
        // inside the 128 slots and overwrites no other row; numbers without a row stay nullptr.
        for (const OperationRow& r : kRows) byNumber[r.number] = &r;
        filled = true;
    }
    return number >= 0 && number < 128 ? byNumber[number] : nullptr;
}

bool hasHandler(const OperationRow& row) { return std::strcmp(row.handler, "none") != 0; }

}  // namespace tivar
