// The line table and the places of reports (see locations.h).
#include "core/locations.h"

#include <algorithm>

#include "codepage/cp1251.h"
#include "core/executor.h"
#include "core/symbols.h"
#include "core/vocabulary.h"

namespace tivar {

// Maps CodeCells back to the Sentences they were translated from, and decides whether a report is
// shown or merely counted as a consequence of an earlier one. Translation appends places in order
// of first cell; at run time the executor's position is looked up among them by binary search, so
// that order must hold. A report takes two steps: placeOfReport describes the place and leaves a
// pending key, then reportShown turns that key into remembered state. Another placeOfReport
// between the two would replace the pending key.
LineTable lineTable;
std::uint64_t sentenceEnds = 0;

namespace {

constexpr std::size_t kWordsShown = 28;  // characters of a Sentence's first words
constexpr std::size_t kNameShown = 40;   // characters of an action's name
constexpr std::size_t kFileShown = 60;   // characters of a file's name
const char kEllipsis = '\x85';           // «…» in code page 1251

// The place whose translation is in progress (its index), or -1.
long translating = -1;
// Belongs to the place in `translating`: beginTranslatedPlace clears it, so each Sentence can show
// its own first mistake.
bool translatingShown = false;

// The run of a Sentence whose report was shown last.
struct RunKey {
    long place = -1;
    std::uint64_t ends = 0;
    std::size_t depth = 0;
    int runDepth = 0;
    // The place alone is not enough: a loop reaches the same Sentence again with a higher `ends`,
    // and a nested call or run reaches it with another `depth` or `runDepth`. Each of these counts
    // as a new run and may show a report again.
    bool operator==(const RunKey& o) const {
        return place == o.place && ends == o.ends && depth == o.depth && runDepth == o.runDepth;
    }
};
RunKey lastShownRun;
// The report being made: what becomes the last shown one once its box is up.
RunKey pendingRun;
bool pendingTranslated = false;

std::string shortened(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) return text;
    return text.substr(0, limit) + kEllipsis;
}

// Finds the first place that starts after `position` and steps back one. With first cells 1, 5 and
// 9, position 7 stops at index 2 and gives 1. A position before the first place gives -1.
long indexOfCell(std::int32_t position) {
    const auto& places = lineTable.places;
    if (position <= 0 || places.empty()) return -1;
    auto after = std::upper_bound(places.begin(), places.end(), static_cast<std::uint32_t>(position),
                                  [](std::uint32_t p, const SentencePlace& s) { return p < s.firstCell; });
    if (after == places.begin()) return -1;
    return static_cast<long>(after - places.begin()) - 1;
}

std::string locationLine(const SentencePlace& p) {
    std::string out;
    if (p.action >= kFirstUserAction && static_cast<std::uint32_t>(p.action) <= symbolTable.count &&
        symbolTable[static_cast<std::uint32_t>(p.action)].name[0])
        out = shortened(symbolTable[static_cast<std::uint32_t>(p.action)].name, kNameShown) + ", ";
    if (p.file > 0 && p.file < lineTable.files.size())
        out += shortened(shortFileName(lineTable.files[p.file]), kFileShown) + ", ";
    if (p.line > 0)
        out += (languageMode == kEnglish ? std::string("line ") : cp("строка ")) + std::to_string(p.line);
    else if (!out.empty())
        out.resize(out.size() - 2);
    if (!p.words.empty()) out += (out.empty() ? "" : ": ") + p.words;
    return out;
}

ReportPlace describe(const SentencePlace& p, bool shown) {
    ReportPlace r;
    r.shown = shown;
    r.line = locationLine(p);
    if (p.file > 0 && p.file < lineTable.files.size()) r.path = lineTable.files[p.file];
    r.number = p.line;
    return r;
}

}  // namespace

void resetLineTable() {
    lineTable = LineTable{};
    translating = -1;
    translatingShown = false;
    lastShownRun = pendingRun = RunKey{};
    pendingTranslated = false;
}

std::uint16_t lineTableFile(const std::string& path) {
    if (path.empty()) return 0;
    auto& files = lineTable.files;
    for (std::size_t i = 1; i < files.size(); ++i)
        if (files[i] == path) return static_cast<std::uint16_t>(i);
    // File numbers are 16 bits wide: the last one given out is 65535, and later files get 0,
    // meaning no file.
    if (files.size() > 0xFFFF) return 0;
    files.push_back(path);
    return static_cast<std::uint16_t>(files.size() - 1);
}

void beginTranslatedPlace(SentencePlace place) {
    auto& places = lineTable.places;
    // A Sentence that gave no code owns no cell: the next one takes its place.
    while (!places.empty() && places.back().firstCell >= place.firstCell) places.pop_back();
    // The loop above keeps first cells strictly ascending: with places at 10 and 14, a new one at
    // 14 replaces the second.
    places.push_back(std::move(place));
    translating = static_cast<long>(places.size()) - 1;
    translatingShown = false;
}

void endTranslatedPlace() { translating = -1; }

// The pointer leads into a vector that grows, so it must not be kept past the next
// beginTranslatedPlace.
const SentencePlace* translatedPlace() {
    if (translating < 0 || static_cast<std::size_t>(translating) >= lineTable.places.size()) return nullptr;
    return &lineTable.places[static_cast<std::size_t>(translating)];
}

const SentencePlace* placeOfCell(std::int32_t position) {
    long i = indexOfCell(position);
    return i < 0 ? nullptr : &lineTable.places[static_cast<std::size_t>(i)];
}

std::string firstWords(std::string_view sentence) {
    std::string flat;
    for (char c : sentence) {
        bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        if (blank) {
            if (!flat.empty() && flat.back() != ' ') flat += ' ';
        } else {
            flat += c;
        }
    }
    while (!flat.empty() && flat.back() == ' ') flat.pop_back();
    // The allowance of 2 is the room the blank and the ellipsis would take: a text of 30
    // characters is returned whole, as its shortened form could be just as long.
    if (flat.size() <= kWordsShown + 2) return flat;
    std::size_t cut = flat.rfind(' ', kWordsShown);
    if (cut == std::string::npos || cut == 0) return flat.substr(0, kWordsShown) + kEllipsis;
    return flat.substr(0, cut) + ' ' + kEllipsis;
}

std::string shortFileName(const std::string& path) {
    std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

ReportPlace placeOfReport() {
    pendingTranslated = false;
    pendingRun = RunKey{};
    // Translation is asked about first because it can happen while code runs: declaring a module
    // file's first instance translates its text, and a mistake there belongs to that text, not to
    // the running Sentence.
    if (translating >= 0 && static_cast<std::size_t>(translating) < lineTable.places.size()) {
        SentencePlace& p = lineTable.places[static_cast<std::size_t>(translating)];
        pendingTranslated = true;
        return describe(p, !translatingShown);
    }
    // Nothing runs, so the report has no place; the default ReportPlace still has `shown` true.
    if (executor.runDepth <= 0) return {};
    long i = indexOfCell(executor.position);
    if (i < 0) return {};
    const SentencePlace& p = lineTable.places[static_cast<std::size_t>(i)];
    // A Sentence reported when it was translated has named its mistake; the
    // reports of its runs, and every report after the first of one run,
    // only follow from it.
    RunKey run{i, sentenceEnds, executor.callStack.size(), executor.runDepth};
    pendingRun = run;
    return describe(p, !p.reportedWhenTranslated && !(run == lastShownRun));
}

// Commits what placeOfReport left pending. A translation report also marks the place itself, which
// silences the Sentence's later runs; a run report is remembered by its key. Clearing both pending
// values makes a repeated call do nothing.
void reportShown() {
    if (pendingTranslated) {
        translatingShown = true;
        if (translating >= 0 && static_cast<std::size_t>(translating) < lineTable.places.size())
            lineTable.places[static_cast<std::size_t>(translating)].reportedWhenTranslated = true;
    } else if (pendingRun.place >= 0) {
        lastShownRun = pendingRun;
    }
    pendingTranslated = false;
    pendingRun = RunKey{};
}

}  // namespace tivar
