// Loading Variables onto the ValueStack and storing values into them: the
// rules shared by operands, assignment, parameter binding and returns.
#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/executor.h"
#include "core/numbers.h"
#include "core/string_pool.h"
#include "core/values.h"
#include "core/variables.h"

namespace tivar {
namespace {

// Fills `slot` with the text of a text Variable's entry (empty when it has none).
void loadPoolText(StackSlot& slot, const Variable& var, std::int32_t ref) {
    double n = var.value;
    std::int64_t entry = n == 0 ? 0 : static_cast<std::int64_t>(truncToInt32(n));
    if (entry >= 1 && entry <= stringPool.count()) {
        std::uint32_t len = stringPool.entry(static_cast<std::uint32_t>(entry)).length;
        if (len > kSlotTextLimit) {
            reportText(cp("Слишком длинная строка. "));
            slot.setText({}, kText, ref);
        } else {
            slot.setPoolText(static_cast<std::uint32_t>(entry),
                             stringPool.entry(static_cast<std::uint32_t>(entry)).offset, len, kText, ref);
        }
    } else {
        slot.setText({}, kText, ref);
    }
}

}  // namespace

void pushTextVariable(int v) {
    valueStack.ensureRoom();
    loadPoolText(valueStack[++valueStack.top], variableTable[v], v);
}

void loadResult(StackSlot& slot, int r) {
    const Variable& var = variableTable[r];
    if (var.kind == kText)
        loadPoolText(slot, var, -1);
    else
        slot.setNumber(var.value, var.kind, -1);
    slot.kind = var.kind;
}

void assignToVariable(int v, const StackSlot& slot) {
    Variable& var = variableTable[v];
    if (slot.kind == kText) {
        std::uint32_t entry =
            var.kind == kText && var.value != 0 ? static_cast<std::uint32_t>(truncToInt32(var.value)) : 0;
        long long stored = stringPool.store(entry, slot.text(), static_cast<std::uint32_t>(v));
        if (stored >= 0) var.value = static_cast<double>(stored);
    } else {
        var.value = slot.number();
    }
    var.kind = slot.kind;
}

void bindParameter(int v, const StackSlot& slot) {
    Variable& var = variableTable[v];
    if (slot.kind == kText) {
        std::string_view text = slot.text();
        long long stored = -1;
        if (slot.varRef < 0) {
            stored = stringPool.store(0, text, static_cast<std::uint32_t>(v));
        } else if (var.kind == kText && var.value != 0) {
            stored = stringPool.store(static_cast<std::uint32_t>(truncToInt32(var.value)), text,
                                      static_cast<std::uint32_t>(v));
        } else {
            stored = text.empty() ? 0 : stringPool.store(0, text, static_cast<std::uint32_t>(v));
        }
        if (stored >= 0) var.value = static_cast<double>(stored);
    } else {
        // Numbers, and also labels and arrays: the parameter gets the value,
        // so it jumps to the same place or shares the same array.
        var.value = slot.number();
    }
    var.kind = slot.kind;
    var.scope = static_cast<std::uint16_t>(executor.runtimeScope);
}

}  // namespace tivar
