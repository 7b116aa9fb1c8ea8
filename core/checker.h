// The checker («tivar.exe PROGRAM.v -c», «tivar --check PROGRAM.v»): the
// program and its module files are translated as for a run, without
// running them, and what the translation shows is listed by file and line in
// the program's language: calls of names that are neither built-ins nor
// actions, member names no module has, variables named like words of the
// language, «=» inside the arguments of a call outside a condition, numbers
// whose decimal point ends the Sentence, texts cut by the comment rule,
// everything the translator reports (unclosed structures, a Sentence without
// its dot, …), actions that are never called and are no events, and module
// files that cannot be found.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tivar {

// Set while the checker translates: the loader and the translator tell it
// what they see.
extern bool checking;

// A fixed member word of a module (UTF-8, the same in both languages); the
// modules list theirs when they start, the checker knows them as members.
bool addFixedMemberWord(const char* utf8);
template <class Rows>
bool addFixedMemberWords(const Rows& rows) {
    for (const auto& r : rows)
        if (!r.word && r.fixed) addFixedMemberWord(r.fixed);
    return true;
}

// What the translator sees (called only while checking): the words of the
// Sentence about to be translated in `scope`.
void checkSentenceWords(const std::vector<std::string>& words, int scope);
// What the loader sees: the text of a file before its comments are removed
// (texts cut by «//»), and a dot between two digits at `offset` of it.
void checkCommentCuts(const std::string& text, std::uint16_t file);
void checkSplitNumber(const std::string& text, std::size_t dot, std::uint16_t file, std::uint32_t line);

// Checks the program file: the list of findings, one «FILE:LINE: message»
// a line (CP1251), empty when nothing was found.
std::string checkProgramFile(const std::string& path);

// The checker mode of the start-up: checks, shows the list (a box, or what
// the native runner sets) and gives the exit code, 0 when nothing was found.
int runChecker(const std::string& path);
extern void (*showCheckerList)(const std::string& list);

}  // namespace tivar
