// Loading and preparing program text (see loader.h).
#include "core/loader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/executor.h"
#include "core/limits.h"
#include "core/locations.h"
#include "core/module_table.h"
#include "core/program_text.h"
#include "core/string_pool.h"
#include "core/arrays.h"
#include "core/checker.h"
#include "core/symbols.h"
#include "core/translator.h"
#include "core/variables.h"
#include "core/vocabulary.h"
#include "platform/platform.h"

namespace tivar {

std::string programPath, startOption, programFolder, commandLine, programText;
ArenaTable<Sentence> sentenceTable{Region::Sentences};
bool (*restoreScrambledText)(std::string& text) = nullptr;
int (*runPretranslatedImage)(const std::string& image) = nullptr;

namespace {

bool startsWithNoCase(const std::string& text, const char* head) {
    std::size_t n = std::strlen(head);
    return text.size() >= n && equalsNoCase(std::string_view(text).substr(0, n), head);
}

// The text of a user action: from its keyword, textLength characters.
std::string actionText(const std::string& text, const SymbolEntry& e) {
    std::size_t from = static_cast<std::size_t>(e.textOffset);
    if (from > text.size()) return {};
    return text.substr(from, static_cast<std::size_t>(e.textLength));
}

// Where the lines of a prepared text start (their offsets are the same in
// the text before and after its line breaks became blanks).
struct LineStarts {
    std::vector<std::size_t> breaks;  // the offsets of its line feeds
    std::uint16_t file = 0;
    explicit LineStarts(const std::string& withLines, std::uint16_t f) : file(f) {
        for (std::size_t i = 0; i < withLines.size(); ++i)
            if (withLines[i] == '\n') breaks.push_back(i);
    }
    std::uint32_t lineAt(std::size_t offset) const {
        return static_cast<std::uint32_t>(std::upper_bound(breaks.begin(), breaks.end(), offset) - breaks.begin()) + 1;
    }
};

bool addSentence(std::uint32_t offset, std::uint32_t length, int owner, std::uint16_t file, std::uint32_t line) {
    std::uint32_t next = sentenceTable.count + 1;
    if (next + 100 > sentenceTable.capacity && !sentenceTable.reserve(sentenceTable.capacity + 4096) &&
        next >= sentenceTable.capacity) {
        reportTableFull("Таблица предложений", sentenceTable.limit() - 1);
        return false;
    }
    sentenceTable.count = next;
    sentenceTable[next] = Sentence{offset, length, static_cast<std::uint16_t>(owner), file, line};
    return true;
}

// Splits `text` at its dots; `lines` tells the line of each Sentence's first
// word (`text` starts at offset `from` of their text), nullptr for text given
// at run time.
void splitSentences(const std::string& text, int owner, const LineStarts* lines = nullptr, std::size_t from = 0) {
    if (text.empty()) {
        reportError(4);
        return;
    }
    std::size_t start = 0;
    for (long d; (d = findOutsideQuotes(".", text, start)) >= 0; start = static_cast<std::size_t>(d) + 1) {
        std::uint32_t line = 0;
        if (lines && checking)
            checkSplitNumber(text, static_cast<std::size_t>(d), lines->file,
                             lines->lineAt(from + static_cast<std::size_t>(d)));
        if (lines) {
            std::size_t first = text.find_first_not_of(' ', start);
            line = lines->lineAt(from + (first == std::string::npos ? start : first));
        }
        if (!addSentence(static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(d - start), owner,
                         lines ? lines->file : 0, line))
            return;
    }
}

// While it lives, reports are made at the line of `offset` of the text (a
// place of its own, which the next Sentence's takes over).
struct ReportsAtLine {
    ReportsAtLine(const LineStarts& lines, std::size_t offset, int action, std::string_view words) {
        SentencePlace place;
        place.firstCell = codeCount() + 1;
        place.line = lines.lineAt(offset);
        place.file = lines.file;
        place.action = action;
        place.words = firstWords(words);
        beginTranslatedPlace(place);
    }
    ~ReportsAtLine() { endTranslatedPlace(); }
};

// Registers the actions of `text` in `scope`; returns the first new index.
// A report about an action's header or end is made at the header's line.
int registerActions(const std::string& text, int scope, const LineStarts& lines) {
    const std::string& kwAction = word(vs::kAction);
    const std::string& kwEnd = word(vs::kEndAction);
    int first = static_cast<int>(symbolTable.count) + 1;
    if (kwAction.empty() || kwEnd.empty()) return first;
    std::size_t pos = 0;
    for (;;) {
        long a = findOutsideQuotes(kwAction, text, pos);
        if (a < 0) break;
        long e = findOutsideQuotes(kwEnd, text, static_cast<std::size_t>(a) + kwAction.size());
        if (e < 0) {
            std::string_view header = std::string_view(text).substr(static_cast<std::size_t>(a), 60);
            ReportsAtLine at(lines, static_cast<std::size_t>(a), 0, header.substr(0, header.find('.')));
            reportError(6);
            break;
        }
        int index = newActionEntry();
        if (!index) break;
        SymbolEntry& entry = symbolTable[index];
        entry.scope = static_cast<std::uint16_t>(scope);
        entry.textOffset = static_cast<std::int32_t>(a);
        entry.textLength = static_cast<std::int32_t>(e - a + 15);
        std::string copy = actionText(text, entry);
        std::size_t endInCopy = copy.find(kwEnd, 1);
        if (endInCopy == std::string::npos || copy.find('.', endInCopy + kwEnd.size()) == std::string::npos) break;
        long headerEnd = findOutsideQuotes(".", copy, 0);
        std::string header = copy.substr(0, headerEnd < 0 ? copy.size() : static_cast<std::size_t>(headerEnd));
        if (header.size() > 259) header.resize(259);
        std::size_t paren = header.find('(', 1);
        std::size_t nameStart = kwAction.size() + 1;
        if (paren == std::string::npos) {
            ReportsAtLine at(lines, static_cast<std::size_t>(a), 0, header);
            reportTextWithDetail(cp("Отсутствуют входные параметры в действии "), header);
        } else if (paren > nameStart) {
            // The name without the spaces around it: «Действие Имя (а).» is «Имя».
            std::string name = header.substr(nameStart, paren - nameStart);
            trimSpaces(name);
            std::strncpy(entry.name, name.c_str(), sizeof entry.name - 1);
        }
        pos = static_cast<std::size_t>(e) + kwEnd.size();
    }
    return first;
}

// A text left unclosed in an action takes in the rest of the program (its
// end, other actions) without a word: an action with an odd number of
// quotes is reported with its name and the line where the unclosed text
// most likely starts (the first text that runs over a line end).
void reportUnclosedText(const std::string& withLines, const SymbolEntry& e, int action, const LineStarts& lines) {
    std::size_t from = static_cast<std::size_t>(e.textOffset);
    if (from >= withLines.size()) return;
    std::string_view body = std::string_view(withLines).substr(from, static_cast<std::size_t>(e.textLength));
    std::vector<std::size_t> quotes;
    for (std::size_t i = 0; i < body.size(); ++i)
        if (body[i] == '"') quotes.push_back(i);
    if (quotes.size() % 2 == 0) return;
    std::size_t start = quotes.back();
    for (std::size_t q = 0; q + 1 < quotes.size(); q += 2)
        if (body.substr(quotes[q], quotes[q + 1] - quotes[q]).find('\n') != std::string_view::npos) {
            start = quotes[q];
            break;
        }
    std::size_t lineStart = body.rfind('\n', start);
    lineStart = lineStart == std::string_view::npos ? 0 : lineStart + 1;
    std::string line(body.substr(lineStart, body.find('\n', start) - lineStart));
    while (!line.empty() && line.back() == '\r') line.pop_back();
    trimSpaces(line);
    if (line.size() > 80) line.resize(80);
    ReportsAtLine at(lines, from + start, action, line);  // where the text starts
    reportTextWithDetail(cp("Не закрыт текст в действии ") + e.name + ": ", line);
}

// The place of Sentence s in the line table. A Sentence of text given at
// run time is where the Sentence that runs the text is.
SentencePlace placeOf(const Sentence& s, const std::string& source) {
    SentencePlace p;
    p.firstCell = codeCount() + 1;
    p.words = firstWords(std::string_view(source).substr(s.offset, s.length));
    if (s.owner > 0) {
        p.file = s.file;
        p.line = s.line;
        p.action = s.owner;
    } else if (const SentencePlace* caller = placeOfCell(executor.position)) {
        p.file = caller->file;
        p.line = caller->line;
        p.action = caller->action;
    }
    return p;
}

// Copies, spaces and translates the Sentences from `firstSentence` on.
void translateSentences(const std::string& text, std::uint32_t firstSentence, bool runtime) {
    for (std::uint32_t i = firstSentence; i <= sentenceTable.count; ++i) {
        const Sentence& s = sentenceTable[i];
        std::string source = runtime || s.owner == 0 ? text : actionText(text, symbolTable[s.owner]);
        if (s.offset > source.size()) continue;
        std::string sentence = source.substr(s.offset, std::size_t(s.length) + 1);
        spaceOperators(sentence);
        beginTranslatedPlace(placeOf(s, source));
        if (sentence.size() > kSentenceLimit) {
            reportTextWithDetail(cp("Слишком длинное предложение! "), sentence.substr(0, 80));
        } else {
            translateSentence(sentence, s.owner);
        }
        endTranslatedPlace();
    }
}

}  // namespace

void toProgramCodePage(std::string& text) {
    // Modern editors save UTF-8: such a text becomes CP1251 here.
    bool bom = text.compare(0, 3, "\xEF\xBB\xBF") == 0;
    bool nonAscii = false;
    for (char c : text) nonAscii |= static_cast<unsigned char>(c) >= 0x80;
    if (bom || (nonAscii && isValidUtf8(text))) text = utf8ToCp1251(std::string_view(text).substr(bom ? 3 : 0));
}

bool isPretranslatedImage(const std::string& text) { return startsWithNoCase(text, "!TIVAR5binaryfile"); }
bool isScrambledText(const std::string& text) { return startsWithNoCase(text, "!RNKZIipcade"); }

bool readProgramFile(const std::string& path, Region where, std::string& text, int openError) {
    text.clear();
    platform::FileHandle f = platform::openForRead(path);
    if (f == platform::kNoFile) {
        reportError(openError);
        return false;
    }
    long long size = platform::fileSize(f);
    // Twice the file's size must fit in its region (as it is committed there).
    const long long limit = static_cast<long long>((regionSize(where) - 1) / 2);
    if (size > limit) {
        platform::closeFile(f);
        reportTextWithDetail(inProgramLanguage(cp("Файл программы больше допустимого (")) +
                                 std::to_string(regionSize(where) / 2 / 1024) + inProgramLanguage(cp(" КиБ): ")),
                             path);
        return false;
    }
    if (size < 0 || !region(where).commit(static_cast<std::size_t>(size) * 2 + 1)) {
        platform::closeFile(f);
        reportErrorWithDetail(openError, path);
        return false;
    }
    char block[4096];
    for (;;) {
        long long n = platform::readFile(f, block, sizeof block);
        if (n < 0) {
            reportText(cp("Невозможно прочитать файл!"));
            break;
        }
        // A NUL byte ends what is taken of this block.
        std::size_t take = strnlen(block, static_cast<std::size_t>(n));
        text.append(block, take);
        if (n < static_cast<long long>(sizeof block)) break;
        if (text.size() > static_cast<std::size_t>(size) * 2) break;  // the file grew while read
    }
    platform::closeFile(f);
    return true;
}

int loadProgram(const std::string& path) {
    if (!readProgramFile(path, Region::ProgramText, programText, 3)) return -1;
    runProgram();
    return 1;
}

int runProgram() {
    if (isPretranslatedImage(programText)) {
        if (runPretranslatedImage) return runPretranslatedImage(programText);
        return reportTextWithDetail(cp("Неизвестный формат файла программы: "), programPath);
    }
    programIsPretranslated = false;
    if (buildProgram() <= 0) return 0;
    resetExecutor();
    // A "No" while the program was prepared ends it before it starts.
    if (platform::quitPosted()) return 1;
    executor.position = 1;
    execute();
    return 1;
}

int buildProgram() {
    if (isPretranslatedImage(programText))
        return reportTextWithDetail(cp("Неизвестный формат файла программы: "), programPath);
    if (isScrambledText(programText)) {
        if (!restoreScrambledText || !restoreScrambledText(programText))
            return reportTextWithDetail(cp("Неизвестный формат файла программы: "), programPath);
    }
    toProgramCodePage(programText);

    resetTableFullReports();
    resetModuleTable();
    resetArrays();
    stringPool.reset();
    if (!resetSymbolTable()) return reportError(5);
    languageMode = findOutsideQuotes("Action Begin", programText, 0) >= 0 ? kEnglish : kRussian;
    loadVocabulary();
    registerBuiltins();
    if (!resetCodeStream() || !resetVariables()) return reportError(5);
    resetLineTable();
    sentenceTable.reset();
    if (!sentenceTable.reserve(4096)) return reportError(5);
    resetTranslator();
    return static_cast<int>(prepareProgram(programText, 0));
}

std::uint32_t prepareProgram(std::string& text, int scope) {
    translator.operandAllowed = true;
    translator.translationScope = scope;
    if (checking) checkCommentCuts(text, lineTableFile(programPath));
    removeComments(text);
    const std::string withLines = text;  // the same offsets, for reports by line
    const LineStarts lines(withLines, lineTableFile(programPath));
    replaceLineBreaks(text);
    emitCell(Op::Mark, 1);
    int firstAction = registerActions(text, scope, lines);
    std::uint32_t firstSentence = sentenceTable.count + 1;
    for (std::uint32_t i = static_cast<std::uint32_t>(firstAction); i <= symbolTable.count; ++i) {
        const SymbolEntry& e = symbolTable[i];
        if (e.scope != scope) continue;
        std::string body = actionText(text, e);
        if (body.size() > kActionBufferLimit) {
            reportTextWithDetail(cp("Слишком длинное действие "), e.name);
            continue;
        }
        reportUnclosedText(withLines, e, static_cast<int>(i), lines);
        splitSentences(body, static_cast<int>(i), &lines, static_cast<std::size_t>(e.textOffset));
    }
    translateSentences(text, firstSentence, false);
    finishOpenAction();
    return codeCount();
}

int prepareRuntimeText(const std::string& given) {
    if (given.empty()) return 0;
    std::string text = given;
    replaceLineBreaks(text);
    translator.translationScope = executor.runtimeScope;
    translator.operandAllowed = true;
    std::uint32_t before = sentenceTable.count;
    splitSentences(text, 0);
    translateSentences(text, before + 1, true);
    sentenceTable.count = before;
    emitCell(Op::Return, 1);
    return 1;
}

}  // namespace tivar
