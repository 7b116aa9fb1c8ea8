// Where the code comes from: the line table (for every Sentence its first
// CodeCell, its file, its line, its action and its first words), the place
// a report made now belongs to (the Sentence being translated, or the one
// whose cell is running), the location line of an error box, and which
// reports of one Sentence are only the consequences of its first.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tivar {

struct SentencePlace {
    std::uint32_t firstCell = 0;  // the first CodeCell of its code
    std::uint32_t line = 0;       // from 1; 0 when not known
    std::uint16_t file = 0;       // in LineTable::files; 0 when none
    std::int32_t action = 0;      // its action's SymbolTable entry; 0 when none
    std::string words;            // its first words (CP1251)
    bool reportedWhenTranslated = false;
};

struct LineTable {
    std::vector<std::string> files{std::string()};  // file 0: none
    std::vector<SentencePlace> places;              // by firstCell, ascending
};
extern LineTable lineTable;

// Counts the ends of Sentences the executor has run (a Sentence that runs
// again is a new run of it).
extern std::uint64_t sentenceEnds;

void resetLineTable();
// The number of a file in the table (added when new).
std::uint16_t lineTableFile(const std::string& path);

// The Sentence about to be translated: its place is added to the table (its
// first cell is the next one) and the reports made until its translation
// ends are located there.
void beginTranslatedPlace(SentencePlace place);
void endTranslatedPlace();
// The place of the Sentence being translated; nullptr when none is.
const SentencePlace* translatedPlace();
// The place of the Sentence running the cell `position` (its action and file
// are those of the code the cell belongs to); nullptr when there is none.
const SentencePlace* placeOfCell(std::int32_t position);

// The Sentence's first words, as they stand in the program (blanks between
// them made single), shortened to a few words with « …».
std::string firstWords(std::string_view sentence);

// A report about to be made: where it was made, for the box and for the
// console. `shown` is false for a follow-on report of the Sentence whose
// first report was shown already (it is counted, not shown); a Sentence
// reported when it was translated shows no reports when it runs.
struct ReportPlace {
    bool shown = true;
    std::string line;  // «Начало, prog.v, строка 12: т = Выбор(а = 1; …»; empty when none
    std::string path;  // the file as the program named it; empty when none
    std::uint32_t number = 0;
};
ReportPlace placeOfReport();
// The box of the report whose place was asked last is shown: the reports of
// the same Sentence (of its translation, or of the same run) that follow are
// its follow-ons.
void reportShown();

// The file name shown in a location: the path without its folders.
std::string shortFileName(const std::string& path);

}  // namespace tivar
