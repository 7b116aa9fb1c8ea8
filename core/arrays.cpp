// Array descriptors (see arrays.h).
#include "core/arrays.h"

#include <cstring>
#include <new>

#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/values.h"
#include "core/variables.h"

namespace tivar {

std::vector<ArrayDescriptor> arrayTable;

namespace {

// Gives descriptor d's offset table room for elements up to n (and 1024
// more); false, reported, when memory runs short.
bool sizeOffsets(ArrayDescriptor& d, std::uint32_t n) {
    try {
        d.offsets.resize(std::size_t(n) + 1024 + 1);
    } catch (const std::bad_alloc&) {
        reportText(cp("Ошибка выделения памяти!"));
        return false;
    }
    return true;
}

// Makes the offset table of descriptor d, whose elements were contiguous.
bool makeOffsets(ArrayDescriptor& d, std::uint32_t n) {
    if (!sizeOffsets(d, n)) return false;
    for (std::uint32_t k = 1; k <= d.capacity; ++k) d.offsets[k] = k - 1;
    return true;
}

// Appends elements until descriptor d has `n`; false when the VariableTable is full.
bool appendElements(ArrayDescriptor& d, std::uint32_t n, int scope) {
    if (!d.offsets.empty() && d.offsets.size() < std::size_t(n) + 1 && !sizeOffsets(d, n)) return false;
    // Contiguous elements at the end of the table are made at once.
    const bool atTheEnd = d.base == 0 || d.base + d.capacity == variableTable.count + 1;
    if (d.offsets.empty() && atTheEnd && n > d.capacity) {
        if (int first = newUnnamedVariables(n - d.capacity, scope)) {
            if (d.base == 0) d.base = static_cast<std::uint32_t>(first);
            d.capacity = n;
            return true;
        }
    }
    for (std::uint32_t k = d.capacity + 1; k <= n; ++k) {
        int v = newVariable({}, 0, kUntyped, scope);
        if (v == 0) return false;
        if (d.base == 0) d.base = static_cast<std::uint32_t>(v);
        std::uint32_t offset = static_cast<std::uint32_t>(v) - d.base;
        if (d.offsets.empty() && offset != k - 1 && !makeOffsets(d, n)) return false;
        if (!d.offsets.empty()) d.offsets[k] = offset;
        d.capacity = k;
    }
    return true;
}

}  // namespace

void resetArrays() { arrayTable.assign(1, ArrayDescriptor{}); }

int findArrayOf(int v) {
    for (std::size_t i = 1; i < arrayTable.size(); ++i)
        if (arrayTable[i].owner == static_cast<std::uint32_t>(v)) return static_cast<int>(i);
    return 0;
}

bool declareArray(int v, std::int64_t n, int scope) {
    if (n < 0) n = 0;
    // The VariableTable bounds how many elements can ever exist.
    if (n > variableTable.limit()) {
        reportErrorWithDetail(5, variableTable[v].name.c_str());
        return false;
    }
    int d = findArrayOf(v);
    if (d == 0) {
        arrayTable.push_back(ArrayDescriptor{0, static_cast<std::uint32_t>(v), 0, 0, {}});
        d = static_cast<int>(arrayTable.size() - 1);
        variableTable[v].kind = kArray;
        variableTable[v].value = d;
    }
    ArrayDescriptor& a = arrayTable[d];
    if (static_cast<std::uint32_t>(n) > a.capacity && !appendElements(a, static_cast<std::uint32_t>(n), scope))
        return false;
    a.count = static_cast<std::uint32_t>(n);
    return true;
}

}  // namespace tivar
