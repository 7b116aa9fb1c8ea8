// The table arena (see arena.h).
#include "core/arena.h"

#include "core/records.h"
#include "platform/platform.h"

namespace tivar {
namespace {

constexpr std::size_t kMiB = 1024 * 1024;
constexpr std::size_t kPage = 65536;

// Each region holds as many records as the sizes of the original record
// layout allow (the limits programs meet), whatever our records' sizes are.
std::size_t roundToPage(std::size_t n) { return (n + kPage - 1) / kPage * kPage; }

std::size_t sizes[static_cast<int>(Region::Count)] = {
    2 * kMiB,                                        // ProgramText
    roundToPage(kMiB / 284 * sizeof(SymbolEntry)),   // SymbolTable
    3 * kMiB,                                        // CodeStream values
    2 * kMiB,                                        // CodeStream flags
    6 * kMiB,                                        // SentenceTable
    4 * kMiB,                                        // action work buffer
    4 * kMiB,                                        // pre-translated image buffer
    4 * kMiB,                                        // module file text
    6 * kMiB,                                        // ModuleTable
    roundToPage(32 * kMiB / 64 * sizeof(Variable)),  // VariableTable
};

ArenaRegion regions[static_cast<int>(Region::Count)];
bool reserved = false;

}  // namespace

std::size_t regionSize(Region r) { return sizes[static_cast<int>(r)]; }
ArenaRegion& region(Region r) { return regions[static_cast<int>(r)]; }

bool ArenaRegion::commit(std::size_t bytes) {
    if (bytes <= committed) return true;
    if (bytes > size) return false;
    std::size_t want = roundToPage(bytes);
    if (want > size) want = size;
    if (!platform::commitMemory(base + committed, want - committed)) return false;
    committed = want;
    return true;
}

bool reserveArena() {
    if (reserved) return true;
    std::size_t total = 0;
    for (std::size_t s : sizes) total += s;
    auto* base = static_cast<char*>(platform::reserveAddressSpace(total));
    if (!base) return false;
    for (int i = 0; i < static_cast<int>(Region::Count); ++i) {
        regions[i].base = base;
        regions[i].size = sizes[i];
        base += sizes[i];
    }
    reserved = true;
    return true;
}

void clearArena() {
    for (ArenaRegion& r : regions)
        if (r.committed) std::memset(r.base, 0, r.committed);
}

}  // namespace tivar
