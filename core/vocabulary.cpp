// Loading of the VocabularyStrings (see vocabulary.h).
#include "core/vocabulary.h"

#include "platform/platform.h"

namespace tivar {

// Fills one array of words from the string table and hands them out by number, while error texts
// skip the array and are read afresh at each request. languageMode has to be set before
// loadVocabulary, because the stored words keep the old language until the next load, whereas
// errorText follows a change at once.
int languageMode = kRussian;
int actionKeywordLength = 8;
int endActionKeywordLength = 13;

namespace {

constexpr int kLastWord = 999;
std::string words[kLastWord + 1];

bool in(int n, int a, int b) { return n >= a && n <= b; }

// Texts that exist only in Russian: in English their buffers stay empty.
bool russianOnly(int n) { return in(n, 300, 397) || in(n, 551, 560); }

}  // namespace

int vocabularyBufferSize(int n) {
    switch (n) {
    // These numbers also fall inside the ranges tested below, so the switch has to come first: 406
    // would otherwise get 32 from the range 300 to 413.
    case 217:
    case 406:
    case 547: return 0;
    case 238: return 7;
    case 239: return 5;  // "ЧСП", "CHSP"
    case 337: return 23;
    case 556: return 6;
    case 557: return 10;
    case 558: return 30;
    case 559:
    case 560: return 20;
    case 401:
    case 402:
    case 403:
    case 404:
    case 405:
    case 407:
    case 409:
    case 410:
    case 515:
    case 516:
    case 517: return 16;
    default: break;
    }
    if (in(n, 218, 232) || in(n, 500, 513)) return 16;
    if (in(n, 1, 237) || in(n, 300, 413) || in(n, 514, 560) || in(n, 600, kLastWord)) return 32;
    return 0;
}

unsigned vocabularyGeneration = 0;

void loadVocabulary() {
    ++vocabularyGeneration;
    for (int n = 1; n <= kLastWord; ++n) {
        // Cleared before the skip, so a text left out in English does not keep its Russian wording
        // from an earlier load.
        words[n].clear();
        int size = vocabularyBufferSize(n);
        if (size == 0 || (languageMode == kEnglish && russianOnly(n))) continue;
        std::string text = platform::loadResourceString(languageMode == kEnglish ? n + 1000 : n);
        // One place belongs to the NUL: a size of 7 keeps at most 6 characters.
        if (static_cast<int>(text.size()) > size - 1) text.resize(size - 1);
        words[n] = std::move(text);
    }
    actionKeywordLength = static_cast<int>(words[vs::kAction].size());
    endActionKeywordLength = static_cast<int>(words[vs::kEndAction].size());
}

const std::string& word(int n) {
    static const std::string empty;
    return n >= 1 && n <= kLastWord ? words[n] : empty;
}

std::string errorText(int n) {
    if (n <= 0) return {};
    std::string text = platform::loadResourceString((languageMode == kEnglish ? 3000 : 2000) + n);
    if (text.size() > 255) text.resize(255);
    return text;
}

}  // namespace tivar
