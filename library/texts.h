// Texts: length, characters and their codes, case conversion, parts of a
// text, trimming, searching and replacing. Texts are CP1251 bytes; positions
// count characters (bytes) from 1.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/symbols.h"
#include "core/values.h"

namespace tivar {

// Puts the handlers of the text built-ins into the OperationTable.
void installTextHandlers(OperationHandler* table, ModuleDispatcher* dispatchers);

// The one-character text of the low 8 bits of the decimal integer read from
// `text` (leading white space, a sign, digits); code 0 gives the empty text.
std::string characterOfCode(std::string_view text);

// The part of s from position start (below 1 counts as 1), at most length
// characters; empty when start lies beyond the end. length must be >= 0.
std::string_view textPart(std::string_view s, std::int32_t start, std::int32_t length);
// The first n characters (all of s when n is not below its length); n >= 0.
std::string_view textLeft(std::string_view s, std::int32_t n);
// The last n characters (all of s when n is not below its length); n >= 0.
std::string_view textRight(std::string_view s, std::int32_t n);

// Without the space characters (code 32) at both ends, at the start, at the end.
std::string_view textTrim(std::string_view s);
std::string_view textTrimLeft(std::string_view s);
std::string_view textTrimRight(std::string_view s);

// Position (from 1) of the first occurrence of what in s that begins at or
// after position start (below 1 counts as 1); 0 when there is none. An empty
// what is found at start while start is not beyond the end + 1.
std::int32_t textFind(std::string_view s, std::string_view what, std::int32_t start);

// s with every occurrence of what replaced by by, from the left; the text a
// replacement puts in is never searched again. An empty what replaces nothing.
// False (out unspecified) when the result would be longer than `limit`.
bool textReplace(std::string_view s, std::string_view what, std::string_view by, std::string& out,
                 std::size_t limit = kSlotTextLimit);

}  // namespace tivar
