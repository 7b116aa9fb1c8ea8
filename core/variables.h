// The VariableTable, its hash index of named Variables (VariableIndex and
// nameHash), and the CodeStream the translator fills.
#pragma once
#include <cstdint>
#include <string_view>

#include "core/arena.h"
#include "core/records.h"

namespace tivar {

extern ArenaTable<Variable> variableTable;  // count = the last Variable's index

constexpr int kVariableIndexSlots = 32513;
constexpr int kNameLimit = 47;

bool resetVariables();
// Keeps at least 1000 Variables free (grows by 8192); false when full (reported).
bool ensureVariableRoom();
// A new Variable (name cut to 47 characters; empty for literals and labels);
// returns its index, or 0 after a report.
int newVariable(std::string_view name, double value, std::uint8_t kind, int scope);
// n Variables as newVariable({}, 0, kUntyped, scope) makes them, one after
// the other; the first one's index, or 0 (nothing made, nothing reported)
// when the table has no room for them all and a thousand more.
int newUnnamedVariables(std::uint32_t n, int scope);
// The named Variable of that scope (or of scope 0); 0 if none.
int findVariable(std::string_view name, int scope);
// Only a Variable of exactly that scope (for scope 0: of the main program).
int findOwnVariable(std::string_view name, int scope);
int nameHash(std::string_view name);
// Gives var the name in `bytes` (at most 48 of them, cut to 47 and a NUL);
// all-zero bytes give it no name.
void setVariableName(Variable& var, const char* bytes, std::size_t n);

// The CodeStream: cells from 1, each a 32-bit value and a flag (1 = operation).
extern ArenaTable<std::int32_t> codeValues;
extern ArenaTable<std::uint8_t> codeFlags;
// Counts the resets of the CodeStream (a new program), so that what is
// derived from its cells knows when to start again.
extern std::uint32_t codeGeneration;
bool resetCodeStream();
// Keeps at least `free` cells free (doubling); false when the region is full.
bool ensureCodeRoom(std::uint32_t free);
// Appends a cell; false (reported once per Sentence by the translator) when full.
bool emitCell(std::int32_t value, std::uint8_t flag);
inline std::uint32_t codeCount() { return codeValues.count; }

}  // namespace tivar
