// Variables, the name index and the CodeStream (see variables.h).
#include "core/variables.h"

#include <array>
#include <cstring>
#include <deque>
#include <vector>

#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/limits.h"
#include "platform/platform.h"

namespace tivar {

ArenaTable<Variable> variableTable{Region::Variables};
ArenaTable<std::int32_t> codeValues{Region::CodeValues};
ArenaTable<std::uint8_t> codeFlags{Region::CodeFlags};
std::uint32_t codeGeneration = 1;

namespace {

// A block of new Variables this large (an array's elements) is made
// resident in one call rather than a page fault at a time.
constexpr std::size_t kPrefaultBytes = 256 * 1024;

std::vector<std::uint16_t> variableIndex(kVariableIndexSlots);
bool indexFullReported = false;

// The names of the Variables, 48 bytes each; entry 0 is the empty name. A
// deque, so that a name read stays in place while Variables are added.
std::deque<std::array<char, kVariableNameSize>> nameStore(1);

void enterName(int v, std::string_view name) {
    // The index holds 16-bit Variable numbers: a named Variable beyond them,
    // or a full index, cannot be found by name again; say so once.
    int slot = nameHash(name);
    while (slot < kVariableIndexSlots && variableIndex[slot] != 0) ++slot;
    if (slot >= kVariableIndexSlots || v > 0xFFFF) {
        if (!indexFullReported) reportErrorWithDetail(5, std::string(name));
        indexFullReported = true;
        return;
    }
    variableIndex[slot] = static_cast<std::uint16_t>(v);
}

}  // namespace

const char* variableNameText(std::uint32_t ref) { return ref < nameStore.size() ? nameStore[ref].data() : ""; }

void setVariableName(Variable& var, const char* bytes, std::size_t n) {
    if (n > kVariableNameSize) n = kVariableNameSize;
    bool empty = true;
    for (std::size_t i = 0; i < n; ++i) empty = empty && bytes[i] == 0;
    if (empty) {
        var.name.ref = 0;
        return;
    }
    std::array<char, kVariableNameSize> entry{};
    std::memcpy(entry.data(), bytes, n);
    entry[kVariableNameSize - 1] = '\0';
    var.name.ref = static_cast<std::uint32_t>(nameStore.size());
    nameStore.push_back(entry);
}

int nameHash(std::string_view name) {
    std::string up = toUpper(name.substr(0, kNameLimit));
    std::size_t n = up.size();
    auto c = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(up[i])); };
    unsigned sum = 0;
    if (n == 1) {
        sum = static_cast<unsigned>(static_cast<int>(static_cast<signed char>(up[0])));
    } else if (n >= 2 && n <= 6) {
        for (std::size_t i = 0; i < n; ++i) sum += c(i) << i;
    } else if (n >= 7) {
        sum = c(0) + 4 * c(2) + 16 * c(3) + 64 * c(4) + 8 * c(n - 2) + 32 * c(n - 3);
    }
    sum &= 0xFFFF;
    return sum > 32512 ? 0 : static_cast<int>(sum);
}

bool resetVariables() {
    variableTable.reset();
    std::fill(variableIndex.begin(), variableIndex.end(), 0);
    indexFullReported = false;
    nameStore.resize(1);
    return variableTable.reserve(8192);
}

bool ensureVariableRoom() {
    if (variableTable.count + 1000 < variableTable.capacity) return true;
    if (variableTable.reserve(variableTable.capacity + 8192)) return true;
    // Near the end of the region: use what is left, then refuse.
    return variableTable.reserve(variableTable.limit()) && variableTable.count + 1 < variableTable.capacity;
}

int newVariable(std::string_view name, double value, std::uint8_t kind, int scope) {
    if (variableTable.count + 1 >= variableTable.capacity && !ensureVariableRoom()) {
        reportTableFull("Таблица переменных", variableTable.limit() - 1);
        return 0;
    }
    int v = static_cast<int>(++variableTable.count);
    Variable& var = variableTable[v];
    std::memset(&var, 0, sizeof var);
    std::string_view cut = name.substr(0, kNameLimit);
    if (!cut.empty()) setVariableName(var, cut.data(), cut.size());
    var.value = value;
    var.kind = kind;
    var.scope = static_cast<std::uint16_t>(scope);
    if (!cut.empty()) enterName(v, cut);
    return v;
}

int newUnnamedVariables(std::uint32_t n, int scope) {
    const std::uint64_t want = std::uint64_t(variableTable.count) + n + 1000;
    const std::uint32_t limit = variableTable.limit();
    if (n == 0 || want >= limit) return 0;
    if (want >= variableTable.capacity) {
        const std::uint64_t more = want + 8192 < limit ? want + 8192 : limit;
        if (!variableTable.reserve(static_cast<std::uint32_t>(more))) return 0;
    }
    const std::uint32_t first = variableTable.count + 1;
    Variable* made = &variableTable[first];
    if (std::size_t(n) * sizeof(Variable) >= kPrefaultBytes)
        platform::prefaultMemory(made, std::size_t(n) * sizeof(Variable));
    std::memset(made, 0, std::size_t(n) * sizeof(Variable));
    for (std::uint32_t i = 0; i < n; ++i) made[i].scope = static_cast<std::uint16_t>(scope);
    variableTable.count += n;
    return static_cast<int>(first);
}

int findVariable(std::string_view name, int scope) {
    std::string_view cut = name.substr(0, kNameLimit);
    int slot = nameHash(cut);
    int shared = 0;  // a Variable of the main program of that name
    for (; slot < kVariableIndexSlots && variableIndex[slot] != 0; ++slot) {
        const Variable& var = variableTable[variableIndex[slot]];
        if ((var.scope == scope || var.scope == 0) && equalsNoCase(var.name.c_str(), cut)) {
            // A module file's own Variable (its actions' parameters) comes
            // before the main program's one of the same name.
            if (var.scope == scope) return variableIndex[slot];
            if (!shared) shared = variableIndex[slot];
        }
    }
    return shared;
}

int findOwnVariable(std::string_view name, int scope) {
    int v = findVariable(name, scope);
    return v && variableTable[v].scope == scope ? v : 0;
}

bool resetCodeStream() {
    ++codeGeneration;
    codeValues.reset();
    codeFlags.reset();
    return codeValues.reserve(4096) && codeFlags.reserve(4096);
}

bool ensureCodeRoom(std::uint32_t free) {
    if (codeValues.count + free < codeValues.capacity) return true;
    std::uint32_t want = codeValues.capacity * 2;
    if (want > codeValues.limit()) want = codeValues.limit();
    if (want > codeFlags.limit()) want = codeFlags.limit();
    codeValues.reserve(want);
    codeFlags.reserve(want);
    return codeValues.count + free < codeValues.capacity;
}

bool emitCell(std::int32_t value, std::uint8_t flag) {
    if (codeValues.count + 1 >= codeValues.capacity && !ensureCodeRoom(1)) return false;
    std::uint32_t at = ++codeValues.count;
    codeFlags.count = at;
    codeValues[at] = value;
    codeFlags[at] = flag;
    return true;
}

}  // namespace tivar
