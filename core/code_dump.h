// The compiled code of a program as words, for debugging and for tests:
// each CodeCell becomes one word (an operand by its Variable's name or
// value, an operation by its sign or name), and a whole program
// can be listed action by action.
#pragma once
#include <string>

namespace tivar {

enum class CellNaming {
    // Operators by their sign («+», «=», «:»; «eq», «neg», «ne» for the
    // three without one), every other operation by its name in the table of
    // operations («If», «AddDay»), labels as «L»: the short form the
    // translator's tests compare.
    Signs,
    // Every operation by its name in the program's language where it has
    // one («Если», «Сообщить», «КонецДействия» for the return), labels as
    // «@N», N being the label's value (the cell it stands for).
    Names,
};

// The words of cells `from` to `to` (both included, `to` clipped to the
// last cell), separated by spaces, in UTF-8. Operands are a Variable's name,
// «"text"» or a number; «;» ends a Sentence; «ret», «start», «elem», «mark»
// are the return, the start of an action, an array element and the start of
// a program text; a user action is «call:Name».
std::string cellWords(unsigned from, unsigned to, CellNaming naming);

// Every action of the prepared program: a line with the action's name and
// its cells, then one line per Sentence, each beginning with its first
// cell's position (UTF-8, lines end with '\n').
std::string programListing();

// Reads the program file at `path` (CP1251), prepares it without running it
// and returns its listing in `listing`. False after a report: the file
// cannot be read or is a pre-translated image (no listing), or preparing it
// reported a fault (the listing of what was translated is still given).
bool listProgramFile(const std::string& path, std::string& listing);

}  // namespace tivar
