// Cell formulas and template placeholders (see formulas.h).
#include "sheet/formulas.h"

#include "codepage/cp1251.h"
#include "core/events.h"
#include "core/executor.h"
#include "core/module_table.h"
#include "core/string_pool.h"
#include "core/symbols.h"
#include "core/values.h"
#include "core/variables.h"
#include "core/vocabulary.h"
#include "resources/word_ids.h"
#include "sheet/sheet_view.h"

namespace tivar {

namespace {

// Turns text stored in cells into program behaviour: a cell's formula opens the editor or runs an
// action, and a template value may stand for a variable. Formulas are looked up in the scope of
// the sheet's own instance, placeholders in the scope the executor is running in. Both paths read
// the shared program tables and string pool at the moment of the call.
constexpr int kEditWord = wd::kEdit;                           // "Редактировать" / "Edit"
constexpr int kFormulaUndefinedWord = wd::kFormulaNotDefined;  // "Формула не определена!"

// The scope of the Variable holding instance i (0: the main program).
int scopeOfInstance(int instance) {
    // Indices run from 1 to count; anything outside falls back to scope 0 before a table is
    // touched.
    if (instance < 1 || static_cast<std::uint32_t>(instance) > moduleTable.count) return 0;
    int v = moduleTable[static_cast<std::uint32_t>(instance)].variable;
    if (v < 1 || static_cast<std::uint32_t>(v) > variableTable.count) return 0;
    return variableTable[static_cast<std::uint32_t>(v)].scope;
}

// The first user action named `name` (any case) of exactly that scope; 0 if none.
int actionInScope(std::string_view name, int scope) {
    for (std::uint32_t i = kFirstUserAction; i <= symbolTable.count; ++i)
        if (symbolTable[i].scope == scope && equalsNoCase(symbolTable[i].name, name)) return static_cast<int>(i);
    return 0;
}

}  // namespace

void runCellFormula(SheetRecord& s, int row, int column) {
    const CellRecord* cell = cellAt(s, row, column);
    if (!cell) return;
    std::string formula(poolText(cell->formula));
    if (formula.empty()) return;
    if (equalsNoCase(formula, word(kEditWord))) {
        openCellEditor(s, s.currentRow, s.currentColumn);
        return;
    }
    int scope = scopeOfInstance(s.instance);
    // The scope must match exactly: a sheet of another instance does not reach an action of scope
    // 0.
    if (int action = actionInScope(formula, scope)) runEventAction(action, scope);
}

std::string substitutePlaceholder(std::string_view value, std::string_view fontName) {
    std::string out;
    if (equalsNoCase(fontName, kBarcodeFont) || value.empty() || value[0] != '!') {
        out.assign(value);
    } else {
        std::string_view name = value.substr(1);
        // An empty or overlong name is not looked up and counts as unknown, so "!" alone gives an
        // empty text.
        int v = name.empty() || name.size() > kNameLimit ? 0 : findVariable(name, executor.runtimeScope);
        if (v == 0) {
            out.assign(name);
        } else {
            const Variable& var = variableTable[static_cast<std::uint32_t>(v)];
            if (var.kind == kNumber) {
                formatNumber(var.value, out);
            } else if (var.kind == kText) {
                // A text variable holds its pool number as a double. The range is tested before
                // the cast, and a number outside it leaves the result empty.
                double e = var.value;
                if (e >= 1 && e <= stringPool.count()) out.assign(stringPool.text(static_cast<std::uint32_t>(e)));
            } else {
                out = word(kFormulaUndefinedWord);
            }
        }
    }
    // Runs after every branch, so a "|" that came out of a variable's text breaks the line too.
    for (char& c : out)
        if (c == '|') c = '\n';
    return out;
}

}  // namespace tivar
