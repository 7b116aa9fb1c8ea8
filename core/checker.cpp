// The checker (see checker.h).
#include "core/checker.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/executor.h"
#include "core/loader.h"
#include "core/locations.h"
#include "core/module_table.h"
#include "core/program_image.h"
#include "core/string_pool.h"
#include "core/symbols.h"
#include "core/variables.h"
#include "core/vocabulary.h"
#include "platform/platform.h"

namespace tivar {

// Translates a program without running it and gathers what looks wrong into one sorted list.
// checkProgramFile drives the work: it clears the shared `state`, raises `checking`, turns reports
// into findings, then loads and builds the program. Meanwhile the hooks for the loader and the
// translator (checkCommentCuts, checkSplitNumber, checkSentenceWords) add findings and record
// member uses and module declarations. checkMembers and checkUncalledActions come after the build,
// because they need the filled symbol table, code and string pool. listing then makes the text,
// and `state` is emptied again.
bool checking = false;
void (*showCheckerList)(const std::string& list) = nullptr;

namespace {

// What findBuiltin must return for the second and third words of a Sentence before noteDeclaration
// takes it as a module declaration.
constexpr int kOpIs = 17, kOpModule = 18;
constexpr int kTableModuleName = 502;

// `file` is an index into lineTable.files; `line` 0 means that no line is known, and listing then
// prints the path alone.
struct Finding {
    std::uint16_t file = 0;
    std::uint32_t line = 0;
    std::string text;
    bool cutText = false;  // a text cut by the comment rule: what else its line reports follows from it
};

// Kept until the build is over, because a member may be a user action that is defined further on
// than its use.
struct MemberUse {
    std::uint16_t file = 0;
    std::uint32_t line = 0;
    std::string object;  // upper case; empty when not a plain name
    std::string member;
};

struct CheckState {
    std::vector<Finding> findings;
    std::vector<MemberUse> members;
    // Keyed by the name alone, without its scope: a later declaration of the same name replaces
    // the earlier one.
    std::unordered_map<std::string, std::string> declaredModule;  // variable -> module name, upper case
    bool moduleFileMissing = false;                               // its instances' members are not known then
};
CheckState state;

// The vector is built on the first call, so words can be added even while other source files are
// still initializing their static objects.
std::vector<std::string>& fixedMemberWords() {
    static std::vector<std::string> words;
    return words;
}

// An unused vocabulary number gives an empty word; without the test for it, an empty `w` would
// match.
bool is(const std::string& w, int vocabularyNumber) {
    const std::string& v = word(vocabularyNumber);
    return !v.empty() && equalsNoCase(w, v);
}

// Looks at the first character only: x1 passes, 1x does not. The character is taken as unsigned
// because CP1251 letters lie above 127.
bool isName(const std::string& w) {
    if (w.empty()) return false;
    unsigned char c = static_cast<unsigned char>(w[0]);
    return !(c >= '0' && c <= '9') && c != '"' && c != '\'' &&
           std::string_view("=+-/*^()<>;[]:.&").find(static_cast<char>(c)) == std::string_view::npos;
}

// A word that is a word of the language: a built-in, a keyword, a literal word.
bool isLanguageWord(const std::string& w) {
    if (findBuiltin(w) >= 0) return true;
    for (int n : {vs::kAction, vs::kEndAction, vs::kEnd, vs::kExit, vs::kYes, vs::kNo, vs::kTrue, vs::kFalse})
        if (is(w, n)) return true;
    return false;
}

// The finding `text` (an interpreter message, Russian) with `what` after it.
void note(std::uint16_t file, std::uint32_t line, const char* russianUtf8, const std::string& what, bool cut = false) {
    state.findings.push_back({file, line, inProgramLanguage(cp(russianUtf8)) + what, cut});
}

void noteHere(const char* russianUtf8, const std::string& what) {
    const SentencePlace* at = translatedPlace();
    note(at ? at->file : 0, at ? at->line : 0, russianUtf8, what);
}

// The reports of the translation are findings at their place.
void reportAsFinding(const std::string& path, unsigned line, const std::string& message) {
    // A test for a beginning: the message arrives in the program's language, so the prefix has to
    // be put into that language too before they are compared.
    if (message.rfind(inProgramLanguage(cp("Невозможно открыть файл модуля: ")), 0) == 0)
        state.moduleFileMissing = true;
    state.findings.push_back({lineTableFile(path), line, message, false});
}

// The pattern «X Это Модуль("имя")»: X is declared as an instance of «имя».
void noteDeclaration(const std::vector<std::string>& w) {
    // The size is tested first, so that words 0 to 4 can be read. A text word is a quote followed
    // by the number of its string pool entry: for "12 the name is entry 12.
    if (w.size() < 6 || findBuiltin(w[1]) != kOpIs || findBuiltin(w[2]) != kOpModule || w[3] != "(" || w[4].empty() ||
        w[4][0] != '"')
        return;
    long long entry = std::atoll(w[4].c_str() + 1);
    if (entry < 1 || entry > stringPool.count()) return;
    state.declaredModule[toUpper(w[0])] = toUpper(std::string(stringPool.text(static_cast<std::uint32_t>(entry))));
}

// A module type's name (the others name module files).
bool isModuleTypeName(const std::string& upper) {
    if (upper == toUpper(cp("ОБЪЕКТ")) || upper == toUpper(cp("РИСОВАНИЕ")) || upper == toUpper(word(550))) return true;
    for (int n = vs::kFirstModuleName; n <= 516; ++n)
        if (!word(n).empty() && upper == toUpper(word(n))) return true;
    return false;
}

bool knownMember(const std::string& member, const std::unordered_set<std::string>& known) {
    return known.count(toUpper(member)) > 0;
}

// All names go into one set: vocabulary words, fixed member words and user actions. A member
// passes when it is any of these, whichever module its object belongs to.
void checkMembers() {
    std::unordered_set<std::string> known;
    for (int n = 1; n < 1000; ++n)
        if (!word(n).empty()) known.insert(toUpper(word(n)));
    for (const std::string& w : fixedMemberWords()) known.insert(toUpper(cp(w)));
    for (std::uint32_t a = kFirstUserAction; a <= symbolTable.count; ++a) known.insert(toUpper(symbolTable[a].name));
    const std::string table = toUpper(word(kTableModuleName));
    for (const MemberUse& m : state.members) {
        // A data table's members are also the names of its columns.
        auto declared = state.declaredModule.find(m.object);
        if (declared != state.declaredModule.end() && declared->second == table) continue;
        // A module file that could not be read has members nobody knows.
        if (state.moduleFileMissing && declared != state.declaredModule.end() && !isModuleTypeName(declared->second))
            continue;
        if (!knownMember(m.member, known)) note(m.file, m.line, "Неизвестный член модуля: ", m.member);
    }
}

// Actions no Sentence calls, no member call names, no text names (a text
// may be run as code or be a cell's formula) and that are not events.
void checkUncalledActions() {
    std::vector<bool> called(symbolTable.count + 1, false);
    // Flag 1 marks an operation, and values from kFirstUserAction on are calls of user actions.
    // The upper bound keeps the index inside `called`, which has one place for each symbol number.
    for (std::uint32_t p = 1; p <= codeCount(); ++p)
        if (codeFlags[p] == 1 && codeValues[p] >= kFirstUserAction &&
            static_cast<std::uint32_t>(codeValues[p]) <= symbolTable.count)
            called[static_cast<std::size_t>(codeValues[p])] = true;
    std::unordered_set<std::string> members;
    for (const MemberUse& m : state.members) members.insert(toUpper(m.member));
    std::string texts;
    // The line break after each text keeps a name from being found across the end of one text and
    // the start of the next.
    for (std::uint32_t n = 1; n <= stringPool.count(); ++n) texts += toUpper(std::string(stringPool.text(n))) + '\n';
    const int start = findStartAction();
    for (std::uint32_t a = kFirstUserAction; a <= symbolTable.count; ++a) {
        const std::string name = symbolTable[a].name;
        // An underscore in the name marks a possible event, which no code needs to call; the start
        // action is left out for the same reason.
        if (name.empty() || called[a] || static_cast<int>(a) == start || name.find('_') != std::string::npos) continue;
        std::string upper = toUpper(name);
        // The search takes any part of a text, so an action ХОД counts as named when some text
        // contains «выход».
        if (members.count(upper) || texts.find(upper) != std::string::npos) continue;
        const SentencePlace* header = nullptr;
        for (const SentencePlace& p : lineTable.places)
            if (p.action == static_cast<std::int32_t>(a)) {
                header = &p;
                break;
            }
        note(header ? header->file : 0, header ? header->line : 0, "Действие нигде не вызывается: ", name);
    }
}

std::string listing() {
    // By file, then by line; what a line with a cut text reports besides is its consequence.
    std::set<std::pair<std::uint16_t, std::uint32_t>> cutLines;
    for (const Finding& f : state.findings)
        if (f.cutText) cutLines.insert({f.file, f.line});
    // Pointers into state.findings: nothing may be added to it until the loop below is done.
    std::vector<const Finding*> shown;
    for (const Finding& f : state.findings)
        if (f.cutText || !cutLines.count({f.file, f.line})) shown.push_back(&f);
    // The stable sort leaves findings of the same line in the order in which they were recorded.
    std::stable_sort(shown.begin(), shown.end(), [](const Finding* a, const Finding* b) {
        return a->file != b->file ? a->file < b->file : a->line < b->line;
    });
    std::string out;
    std::set<std::string> seen;
    for (const Finding* f : shown) {
        std::string path = f->file < lineTable.files.size() ? lineTable.files[f->file] : std::string();
        if (path.empty()) path = lineTable.files.size() > 1 ? lineTable.files[1] : programPath;
        std::string line = path + ":" + (f->line ? std::to_string(f->line) + ":" : std::string()) + " " + f->text;
        // A message may hold line breaks; as spaces they keep the rule of one finding a line. This
        // comes before the test for duplicates, which compares whole finished lines.
        for (char& c : line)
            if (c == '\n' || c == '\r') c = ' ';
        if (seen.insert(line).second) out += line + "\n";
    }
    return out;
}

}  // namespace

bool addFixedMemberWord(const char* utf8) {
    fixedMemberWords().emplace_back(utf8);
    return true;
}

void checkSentenceWords(const std::vector<std::string>& w, int scope) {
    // The header of an action is skipped: its name before the bracket is being defined, not
    // called.
    if (w.size() < 2 || is(w[0], vs::kAction)) return;
    if (w.size() > 2 && w[1] == "=" && isLanguageWord(w[0])) noteHere("Переменная названа словом языка: ", w[0]);
    noteDeclaration(w);
    // In these Sentences «=» compares, so it is not noted inside arguments.
    const bool condition = is(w[0], vs::kIf) || is(w[0], vs::kWhile) || is(w[0], vs::kUntil);
    std::vector<std::string> brackets;  // the name each open bracket belongs to ("" for none)
    bool assignNoted = false;
    for (std::size_t k = 0; k < w.size(); ++k) {
        const std::string& word = w[k];
        // At either end of the Sentence the missing neighbour is an empty string, which matches
        // none of the signs tested below.
        const std::string& before = k > 0 ? w[k - 1] : std::string();
        const std::string& after = k + 1 < w.size() ? w[k + 1] : std::string();
        if (word == "(" || word == "[") {
            brackets.push_back(word == "(" && isName(before) ? before : std::string());
        } else if (word == ")" || word == "]") {
            // A closing bracket without an opening one is ignored here, as pop_back on an empty
            // vector is undefined.
            if (!brackets.empty()) brackets.pop_back();
        } else if (word == "=" && !condition && !assignNoted && before != "<" && before != ">" && after != "<" &&
                   after != ">") {
            // Looks outwards for the nearest bracket that follows a name. In F((a = 1)) the inner
            // bracket has none, so F is reported; in a[i = 1] no bracket has one and nothing is
            // noted. At most one such finding is made for a Sentence.
            for (auto b = brackets.rbegin(); b != brackets.rend(); ++b)
                if (!b->empty()) {
                    noteHere("Знак = внутри аргументов — присваивание, а не сравнение: ", *b);
                    assignNoted = true;
                    break;
                }
        } else if (before == ":") {
            // This branch stands before the test for unknown calls, so in T:Add(1) the word Add is
            // recorded as a member of T and is not looked up as an action.
            const SentencePlace* at = translatedPlace();
            std::string object = k >= 2 && isName(w[k - 2]) ? toUpper(w[k - 2]) : std::string();
            state.members.push_back({at ? at->file : std::uint16_t(0), at ? at->line : 0u, object, word});
        } else if (after == "(" && isName(word) && findBuiltin(word) < 0 && !findUserAction(word, scope) &&
                   !is(word, vs::kCall)) {
            noteHere("Неизвестное действие или функция: ", word);
        }
    }
}

void checkCommentCuts(const std::string& text, std::uint16_t file) {
    std::uint32_t line = 1;
    std::size_t lineStart = 0;
    // Runs one step past the last character, so that a last line without a line break is examined
    // too.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\n') continue;
        std::string_view l(text.data() + lineStart, i - lineStart);
        std::size_t quotes = 0;
        for (std::size_t j = 0; j + 1 < l.size(); ++j) {
            if (l[j] == '"') ++quotes;
            if (l[j] == '/' && l[j + 1] == '/') {
                // An odd number of quotes before the «//» means that a text is still open there.
                // For x = "a//b" the count is 1 and the finding shows "a, from the opening quote
                // up to the slashes.
                if (quotes % 2 == 1) {
                    std::size_t open = l.rfind('"', j);
                    std::string cut(l.substr(open, j - open));
                    note(file, line, "Текст обрезан комментарием (\"//\" начинает комментарий и в тексте): ", cut,
                         true);
                }
                // The first «//» decides: whatever follows it on the line is comment already.
                break;
            }
        }
        ++line;
        lineStart = i + 1;
    }
}

void checkSplitNumber(const std::string& text, std::size_t dot, std::uint16_t file, std::uint32_t line) {
    // A position past the end counts as no digit, which also stops the search for the number's
    // last digit.
    auto digit = [&](std::size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    if (dot == 0 || !digit(dot - 1) || !digit(dot + 1)) return;
    std::size_t from = dot, to = dot + 1;
    while (from > 0 && digit(from - 1)) --from;
    while (digit(to)) ++to;
    // A number is a word of its own: a digit before it belongs to a name.
    if (from > 0 && isName(std::string(1, text[from - 1])) && text[from - 1] != ' ') return;
    // For 3.14 the finding reads 3.14 (3,14): the number as written, then with the decimal comma.
    std::string number = text.substr(from, to - from);
    std::string comma = number;
    comma[dot - from] = ',';
    note(file, line, "Точка в числе заканчивает предложение: ", number + " (" + comma + ")");
}

std::string checkProgramFile(const std::string& given) {
    // A copy, so the path stays the same even if the caller passed programPath itself, which is
    // assigned below.
    const std::string path = given;
    state = CheckState{};
    // Reports go back to boxes however the check ends (a failed allocation too).
    struct Checking {
        // Must be in place before the file is read, so that reports made while loading become
        // findings as well. The destructor sets the sink to null and does not bring back an
        // earlier one.
        Checking() {
            checking = true;
            reportSink = reportAsFinding;
        }
        ~Checking() {
            reportSink = nullptr;
            checking = false;
        }
    } during;
    programIsPretranslated = false;
    resetLineTable();
    // Has to follow the reset directly: listing relies on number 1 being the program when a
    // finding has no path of its own.
    lineTableFile(path);  // file 1: the program
    programPath = path;
    if (readProgramFile(path, Region::ProgramText, programText, 3)) {
        std::size_t slash = path.rfind('\\');
        programFolder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
        if (isPretranslatedImage(programText)) {
            reportTextWithDetail(cp("Программа уже переведена: "), path);
        } else if (buildProgram() >= 0) {
            // The two checks below run even when the executor could not be reset; only the
            // declaring of modules depends on it.
            if (resetExecutor()) declareModules();
            programPath = path;
            checkMembers();
            checkUncalledActions();
        }
    }
    // The list is made before `state` is emptied, since it is built from the findings there.
    std::string list = listing();
    state = CheckState{};
    return list;
}

int runChecker(const std::string& path) {
    std::string list = checkProgramFile(path);
    if (showCheckerList) {
        showCheckerList(list);
    } else {
        // Every line of the list ends with a line break, and the box is shown without the last
        // one; showCheckerList gets the list with it, or an empty string when nothing was found.
        std::string shown =
            list.empty() ? inProgramLanguage(cp("Ошибок не найдено.")) : list.substr(0, list.size() - 1);
        platform::showInfoBox(cp("ТИВАР-5"), shown);
    }
    return list.empty() ? 0 : 1;
}

}  // namespace tivar
