// Array descriptors: one-dimensional arrays whose elements are unnamed
// Variables (16 bytes each). While the elements lie one after the other
// they are found by their number alone; once a later enlargement appends
// elements after other Variables, an offset table finds them.
#pragma once
#include <cstdint>
#include <vector>

namespace tivar {

struct ArrayDescriptor {
    std::uint32_t base;                  // first element's Variable
    std::uint32_t owner;                 // the array Variable
    std::uint32_t count;                 // elements in use
    std::uint32_t capacity;              // elements allocated
    std::vector<std::uint32_t> offsets;  // entry k: element k's Variable - base; empty while contiguous
};

extern std::vector<ArrayDescriptor> arrayTable;  // index from 1

void resetArrays();
// The descriptor owned by Variable v; 0 if none.
int findArrayOf(int v);
// Declares array v with n elements, or resizes it; false after a report.
bool declareArray(int v, std::int64_t n, int scope);
// Variable of element k (1 <= k <= count) of descriptor d.
inline int elementVariable(const ArrayDescriptor& d, std::uint32_t k) {
    return static_cast<int>(d.offsets.empty() ? d.base + k - 1 : d.base + d.offsets[k]);
}

}  // namespace tivar
