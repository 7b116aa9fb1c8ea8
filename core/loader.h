// Loading and preparing program text: reading the file, telling the file
// kinds apart, choosing the language, removing comments, registering the
// actions, splitting them into Sentences and translating them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/arena.h"
#include "core/records.h"

namespace tivar {

extern std::string programPath;    // the file being run (or the module file whose code runs)
extern std::string startOption;    // the text after the option dash
extern std::string programFolder;  // programPath up to and including its last backslash
extern std::string commandLine;    // as the interpreter was given it
extern std::string programText;    // the whole program file (CP1251)

extern ArenaTable<Sentence> sentenceTable;

constexpr std::size_t kActionBufferLimit = 512 * 1024 - 1;
constexpr std::size_t kSentenceLimit = 8191;
constexpr std::size_t kPathLimit = 2047;

// Reads a program or module file as the loader does (4096-byte blocks, a NUL
// ends what is taken of its block, twice its size must fit in `region`);
// false after a report.
bool readProgramFile(const std::string& path, Region region, std::string& text, int openError);

// Reads the file into the ProgramText and runs it; 1, or -1 after a report.
int loadProgram(const std::string& path);
// Builds the tables from the ProgramText and runs the start action; 0 when
// there is no code, 1 otherwise.
int runProgram();
// Builds the tables from a text ProgramText (scrambled restored, UTF-8
// converted) without running it; returns the number of CodeCells, or -1.
int buildProgram();
// Prepares `text` (comments, line breaks, actions, Sentences, translation)
// in the given scope; returns the number of CodeCells.
std::uint32_t prepareProgram(std::string& text, int scope);
// Translates text given at run time into new CodeCells ending with a return;
// 0 for an empty text, else 1.
int prepareRuntimeText(const std::string& text);

// Restores a scrambled text in place and plays a pre-translated image; set by
// the program-file code (when not set, such files are refused with a report).
extern bool (*restoreScrambledText)(std::string& text);
extern int (*runPretranslatedImage)(const std::string& image);

// Every text read as program code (the program, module files, scrambled
// files once restored, texts run by "ВыполнитьТекст") passes here: a text
// with a UTF-8 byte-order mark, or valid UTF-8 with bytes above 127, becomes
// CP1251; any other text is left as it is.
void toProgramCodePage(std::string& text);

// The file kinds by their first bytes.
bool isPretranslatedImage(const std::string& text);
bool isScrambledText(const std::string& text);

}  // namespace tivar
