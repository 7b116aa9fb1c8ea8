// The words of the language in the mode in force: every VocabularyString in
// its fixed buffer (cut to the buffer's size), loaded once per program load.
#pragma once
#include <string>

#include "resources/word_ids.h"

namespace tivar {

enum LanguageMode { kRussian = 0, kEnglish = 1 };
extern int languageMode;

// Well-known VocabularyString numbers: every word's by name (vs::kAction,
// vs::kBegin; generated from resources/strings.txt), and the first module name.
namespace vs {
using namespace wd;
constexpr int kFirstModuleName = wd::kModuleWindow;
}  // namespace vs

// Size of the buffer of text n, NUL included; 0 when the text is not loaded.
int vocabularyBufferSize(int n);

// Fills every buffer from the string table for the current mode (text n, or
// n + 1000 in English) and sets the keyword lengths.
void loadVocabulary();
// The loaded text n (CP1251); empty when none.
const std::string& word(int n);
// Goes up by one at every loadVocabulary, so tables built from the loaded
// words know when to build themselves again.
extern unsigned vocabularyGeneration;

extern int actionKeywordLength;     // 8 "Действие", 6 "Action"
extern int endActionKeywordLength;  // 13 "КонецДействия", 9 "EndAction"

// Text of error n in the current mode (at most 255 characters); empty for n <= 0.
std::string errorText(int n);

}  // namespace tivar
