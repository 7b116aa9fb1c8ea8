// The executor: runs the CodeStream from the execution position — its
// compiled form (compiled_code.h; core/README.md says how it works and how
// an operation gets a fast path), or the plain interpretation that pushes
// operands and calls OperationHandlers and user actions cell by cell; the
// CallStack of user-action frames; the load and store rules of Variables.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "core/values.h"
#include "core/variables.h"

namespace tivar {

struct Frame {
    std::int32_t returnPosition;
    std::int32_t base;            // ValueStack depth below the frame's arguments
    std::int32_t resultVariable;  // 0 = none
    bool stop;                    // a nested run ends when this frame returns
    std::uint16_t savedScope;
};

// The frames of the user actions being run, the innermost last. It keeps
// room for 256 frames more than it holds, so that a reference to a frame
// stays good while a few more are pushed. (Its own array rather than a
// std::vector: the compiled form's loop pushes and pops frames in place,
// with nothing of a template that another file's copy could stand for.)
#if defined(__GNUC__)
#define TIVAR_FRAME_INLINE inline __attribute__((always_inline))
#else
#define TIVAR_FRAME_INLINE inline
#endif
class CallStack {
public:
    TIVAR_FRAME_INLINE bool empty() const { return count_ == 0; }
    TIVAR_FRAME_INLINE std::size_t size() const { return count_; }
    TIVAR_FRAME_INLINE Frame& back() { return frames_[count_ - 1]; }
    TIVAR_FRAME_INLINE const Frame& back() const { return frames_[count_ - 1]; }
    Frame& operator[](std::size_t i) { return frames_[i]; }
    TIVAR_FRAME_INLINE void push_back(const Frame& f) {
        if (room_ - count_ <= kSpare) grow();
        frames_[count_++] = f;
    }
    TIVAR_FRAME_INLINE void pop_back() { --count_; }
    void clear() { count_ = 0; }
    // Drops the frames from the n-th on (none where it holds n or fewer).
    void dropFrom(std::size_t n) {
        if (n < count_) count_ = static_cast<std::uint32_t>(n);
    }

private:
    static constexpr std::uint32_t kSpare = 256;
    void grow();  // (executor.cpp) doubles the room
    std::unique_ptr<Frame[]> frames_;
    std::uint32_t count_ = 0;
    std::uint32_t room_ = 0;
};

struct ExecutorState {
    std::int32_t position = 0;  // the cell being executed
    CallStack callStack;
    int runtimeScope = 0;
    bool startFlag = true;  // until the first run has found the start action
    int runDepth = 0;       // executor runs in progress (nested runs count)
    // While a text runs as code ("ВыполнитьТекст"), the text result of
    // every operation is also kept here: the run yields the last one.
    int textWatchers = 0;
    std::string lastTextResult;
};
extern ExecutorState executor;

// The position that ends a run (a run goes on while the position is above 0).
constexpr std::int32_t kEndRun = -1000;

// The cells the executor may still run, over all runs of the program (the
// fuzz targets give a budget); negative: no limit. A program whose budget
// is spent ends as after a "No".
extern std::int64_t stepBudget;

// How the executor runs the CodeStream: its compiled form (compiled_code.h),
// or the plain one-cell-at-a-time interpretation that the compiled form must
// agree with (the environment variable TIVAR_EXECUTOR=reference chooses it;
// the tests run both).
enum class ExecutorForm { Compiled, Reference };
extern ExecutorForm executorForm;

// Resets the stacks and the position for a new program (start flag set).
bool resetExecutor();

// Runs from the current position until it becomes 0 or less or a handler
// stops the run; returns 1, or -1 when the start action is missing or the
// position runs past the CodeStream.
int execute();
void callUserAction(int index);
// Op::Return: return from the current action (rc::kNone, or rc::kStop for a stop frame).
int returnFromAction();
// Operation 0.
int endOfSentence();

// Where a jump goes on: the cell a label holds, moved by `offset` (the
// executor then steps to the next cell). A label that holds no cell of the
// code (only damage could give one) leads past the code, where the run
// ends with the report that the position left the CodeStream.
constexpr std::int32_t kPastTheCode = INT32_MAX - 1;  // (the step after it still fits)
inline std::int32_t jumpTarget(double label, int offset) {
    // (A label of a cell before the last, the rule, is decided on its
    // truncation alone: label 1 .. count - 1 truncates to 1 .. count - 1, and
    // whatever truncates to those lies in the same range.)
    const std::int32_t cell = truncToInt32(label);
    if (cell > 0 && static_cast<std::uint32_t>(cell) < codeValues.count) return cell + offset;
    if (!(label >= 0 && label <= static_cast<double>(codeValues.count))) return kPastTheCode;
    return static_cast<std::int32_t>(label) + offset;
}

// Where a false «Если» jumps: past its «Иначе» where the else label holds
// one (not 0), else to its end (the executor then steps to the next cell).
inline std::int32_t ifJumpTarget(double elseLabel, double endLabel) {
    return elseLabel != 0 ? jumpTarget(elseLabel, 2) : jumpTarget(endLabel, 0);
}

// Load and store rules of Variables.
void pushTextVariable(int v);
// Pushes Variable v: its number, or its text read in place from the pool.
inline void pushVariable(int v) {
    const Variable& var = variableTable[v];
    if (var.kind == kText) return pushTextVariable(v);
    valueStack.ensureRoom();
    valueStack[++valueStack.top].setNumber(var.value, var.kind, v);
}
void assignToVariable(int v, const StackSlot& slot);
// Binds one argument slot to a parameter Variable (by value).
void bindParameter(int v, const StackSlot& slot);
// Fills a slot from Variable r as a returned value (variable reference -1).
void loadResult(StackSlot& slot, int r);

// The user action searched for at the first run: "Начало" / "Begin".
int findStartAction();

}  // namespace tivar
