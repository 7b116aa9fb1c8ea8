// The table arena: one reservation of address space in which every growable
// run-time table has a fixed region. A table grows by committing a longer
// prefix of its region, so its records never move; the region's size is the
// table's hard limit.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tivar {

enum class Region {
    ProgramText,
    SymbolTable,
    CodeValues,
    CodeFlags,
    Sentences,
    ActionBuffer,
    ImageBuffer,
    ModuleText,
    ModuleTable,
    Variables,
    Count
};

struct ArenaRegion {
    char* base = nullptr;
    std::size_t size = 0;       // bytes reserved
    std::size_t committed = 0;  // bytes usable from base
    // Makes at least `bytes` usable; false when that is beyond the region.
    bool commit(std::size_t bytes);
};

// Sizes of the regions in bytes, in address order.
std::size_t regionSize(Region r);

// Reserves the arena once per process; false on failure.
bool reserveArena();
ArenaRegion& region(Region r);
// Forgets every table's contents (a new program load in the same process).
void clearArena();

// A table of fixed records living in one region, numbered from 1.
template <typename T>
struct ArenaTable {
    Region where;
    std::uint32_t count = 0;     // records in use (the last used index)
    std::uint32_t capacity = 0;  // records committed

    T* base = nullptr;  // the region's start, known once something is committed

    T* data() const { return base; }
    T& operator[](std::uint32_t i) const { return base[i]; }
    // The most records the region can ever hold (index 0 included).
    std::uint32_t limit() const { return static_cast<std::uint32_t>(regionSize(where) / sizeof(T)); }
    // Commits room for records 0..n-1; false when the region is too small.
    bool reserve(std::uint32_t n) {
        if (n <= capacity) return true;
        if (n > limit() || !region(where).commit(std::size_t(n) * sizeof(T))) return false;
        base = reinterpret_cast<T*>(region(where).base);
        capacity = n;
        return true;
    }
    void reset() {
        count = 0;
        capacity = 0;
    }
};

}  // namespace tivar
