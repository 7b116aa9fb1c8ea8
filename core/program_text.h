// Operations on program text: the search outside double quotes that splits
// programs everywhere, and the small in-place edits used while preparing it.
#pragma once
#include <string>
#include <string_view>

namespace tivar {

// Position of the first occurrence of `needle` at or after `start` that does
// not lie inside a double-quoted text, or -1.
long findOutsideQuotes(std::string_view needle, std::string_view text, std::size_t start);

// Replaces every occurrence of one character; false when the text is missing.
bool replaceChar(std::string& text, char from, char to);
// Inserts a character at a position not beyond the end (else does nothing).
void insertChar(std::string& text, std::size_t at, char c);
// Deletes occurrences of c; of two adjacent occurrences only the first goes.
void removeChar(std::string& text, char c);
// Strips spaces at both ends.
void trimSpaces(std::string& text);
// Replaces every occurrence of `from` by `to` (plain search); false when
// `from` is empty.
bool replaceText(std::string& text, std::string_view from, std::string_view to);

// Deletes every "//" comment (a plain search, quotes not respected) up to,
// not including, the next line feed.
void removeComments(std::string& text);
// Carriage returns, line feeds and tabs become spaces.
void replaceLineBreaks(std::string& text);
// Spaces the operator characters "=+-/*^()<>;[]:." outside quotes, then trims.
void spaceOperators(std::string& sentence);

}  // namespace tivar
