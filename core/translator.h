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
    // Structures opened too deep to be kept: nothing is emitted for them or
    // for their closing words, and their action is rejected.
    int rejectedDepth = 0;
    // The action whose header opened last and whose end has not been
    // translated yet (0: none).
    int openAction = 0;
    std::size_t actionControlBase = 0;  // the control stack's size at its header
};
extern TranslatorState translator;

void resetTranslator();

// Splits a Sentence into words, interning complete text literals as «"n»;
// returns the number of words, or -1 after a report (too many or too long).
int splitWords(std::string_view sentence, std::vector<std::string>& words);

// Translates one prepared Sentence owned by SymbolTable entry `owner` (0 for
// run-time text). Returns 1, or one of the result codes 2-5, 9-12, 16, 32.
int translateSentence(std::string_view sentence, int owner);

// Ends the action whose header was translated last when its own end was not
// (its end was inside an unclosed text, or its Sentences were refused):
// what it left open is closed and reported, and its code ends there, so
// that it never runs on into the next action's code.
void finishOpenAction();

// A rejected action (its header or a structure of it could not be
// translated, and that was reported) keeps no code to run: a call of it
// does nothing and gives 0.
void rejectAction(int action);
bool isRejectedAction(int action);

}  // namespace tivar
