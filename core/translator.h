// The sentence translator: one prepared Sentence (operators spaced, trimmed,
// ending with its dot) becomes CodeCells in postfix order, by an
// operator-precedence method driven by the class bytes of the SymbolTable;
// control words become jumps through hidden label Variables.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tivar {

constexpr int kWordLimit = 191;
constexpr std::size_t kWordLength = 4095;
constexpr int kOperatorStackLimit = 256;
constexpr int kControlStackLimit = 127;

struct ControlEntry {
    int kind;   // 1 end of conditional, 2 else, 3 loop-back, 4 loop exit, 5 repeat start
    int label;  // the hidden label Variable
};

// State that lives from Sentence to Sentence.
struct TranslatorState {
    std::vector<ControlEntry> controlStack;
    bool operandAllowed = true;
    bool functionAllowed = true;
    int currentAction = 0;
    int translationScope = 0;
};
extern TranslatorState translator;

void resetTranslator();

// Splits a Sentence into words, interning complete text literals as «"n»;
// returns the number of words, or -1 after a report (too many or too long).
int splitWords(std::string_view sentence, std::vector<std::string>& words);

// Translates one prepared Sentence owned by SymbolTable entry `owner` (0 for
// run-time text). Returns 1, or one of the result codes 2-5, 9-12, 16, 32.
int translateSentence(std::string_view sentence, int owner);

}  // namespace tivar
