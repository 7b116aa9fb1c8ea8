// The fixed records of the run-time tables that live in the table arena.
#pragma once
#include <cstddef>
#include <cstdint>

namespace tivar {

// One entry of the SymbolTable: a built-in operation (0-127) or a user
// action (200 on).
struct SymbolEntry {
    std::int32_t codePosition;  // user action: its code runs from the next cell
    char name[256];
    std::int32_t resultVariable;  // Variable carrying the action's result; 0 = none
    std::uint16_t scope;          // 0 = main program, else the module file instance
    std::int8_t formalCount;      // -1 for the member call
    std::int32_t paramStart;      // first ParameterList entry; -1 for "()"
    std::uint8_t classByte;       // operator priority / statement class
    std::int32_t textOffset;      // user action: position of its keyword in the text
    std::int32_t textLength;
};

// The name of a Variable: a reference into the store of names (0 = no
// name), read as the name's NUL-ended text. Keeping it out of the record
// keeps a Variable, and so every array element, at 16 bytes.
constexpr std::size_t kVariableNameSize = 48;  // bytes of a name with its NUL
const char* variableNameText(std::uint32_t ref);
struct VariableName {
    std::uint32_t ref;
    operator const char*() const { return variableNameText(ref); }
    const char* c_str() const { return variableNameText(ref); }
};

// One Variable of the VariableTable.
struct Variable {
    double value;       // number, StringPool entry, code position or array descriptor
    VariableName name;  // empty for literals, labels and array elements
    std::uint8_t kind;  // ValueKind
    std::uint8_t spare;
    std::uint16_t scope;
};
static_assert(sizeof(Variable) == 16, "a Variable is 16 bytes");

// One Sentence of the SentenceTable: a stretch of an action's text up to,
// not including, its dot, and where it starts.
struct Sentence {
    std::uint32_t offset;  // from the start of the owner's text (or the run-time text)
    std::uint32_t length;
    std::uint16_t owner;  // SymbolTable index of the action; 0 for run-time text
    std::uint16_t file;   // its file in the line table (core/locations.h); 0 for run-time text
    std::uint32_t line;   // the line of the file its first word is on, from 1; 0 for run-time text
};

}  // namespace tivar
