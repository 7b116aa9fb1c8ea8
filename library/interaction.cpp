// Interaction and system calls of the library: the error checking switch,
// message boxes, waiting, the input dialog, the beep, starting and ending
// processes, sounds, documents, and running a text as program code.
#include "library/interaction.h"

#include <cstdlib>
#include <new>
#include <string>
#include <unordered_map>

#include "codepage/cp1251.h"
#include "core/executor.h"
#include "core/handler_api.h"
#include "core/loader.h"
#include "core/numbers.h"
#include "core/variables.h"
#include "platform/platform.h"
#include "platform/system.h"

namespace tivar {
namespace {

// Operations that show a box or a dialog, or wait, let the thread's message
// loop run, and with it event actions in nested runs; the formal count of
// the operation must survive them for its result to replace its arguments.
class KeepArgCount {
public:
    KeepArgCount() : count_(currentArgCount) {}
    ~KeepArgCount() { currentArgCount = count_; }
    int count() const { return count_; }

private:
    int count_;
};

// --- the executed-text table ---------------------------------------------------

// Texts run by "ВыполнитьТекст", each translated once per scope: the key is
// the scope and the exact text (texts that differ only in case are different
// code: «т = "abc".» and «т = "ABC".»); the value the start of its code in
// the CodeStream.
std::unordered_map<std::string, std::uint32_t> executedTexts;

// Each run of a text inside another one nests a run of the executor; a text
// that runs itself must end with a report, not by running out of stack.
constexpr int kExecutedTextNesting = 200;
int executedTextRuns = 0;

std::string executedTextKey(std::string_view text, int scope) {
    std::string key;
    key.reserve(text.size() + 2);
    key += static_cast<char>(scope & 0xFF);
    key += static_cast<char>((scope >> 8) & 0xFF);
    key += text;
    return key;
}

// "КонтрольОшибок"(switch): reports are shown while the low 8 bits of the
// stored integer are not all 0.
int opCheckError() {
    errorChecking = static_cast<int>(std::strtol(std::string(argText(1)).c_str(), nullptr, 10));
    return rc::kInstanceNumber;
}

// "Подождать": lets every waiting message be handled, then 1.
int opWait() {
    KeepArgCount keep;
    platform::pumpWaitingMessages();
    return returnNumber(1);
}

// "Ввести"(prompt; caption): the text typed in the input dialog, or the
// empty text.
int opInput() {
    KeepArgCount keep;
    std::string prompt(argText(1)), caption(argText(2));
    textResult = platform::runInputDialog(caption, prompt);
    return rc::kText;
}

// "Сообщить"(text; style; caption): the button pressed.
int opMessage() {
    KeepArgCount keep;
    unsigned style = static_cast<unsigned>(truncToInt32(argNumber(2)));
    return returnNumber(platform::showMessageBox(std::string(argText(3)), std::string(argText(1)), style));
}

// "Сигнал": the simple beep.
int opBeep() {
    platform::beep();
    return returnNumber(1);
}

// "Запустить"(program; arguments): the new process's identifier, 0 when it
// could not be started.
int opShell() {
    std::string line(argText(1));
    line += ' ';
    line.append(argText(2));
    if (line.size() > kCommandLineLimit) return reportText(cp("Слишком длинная командная строка!"));
    return returnNumber(static_cast<double>(platform::startProcess(line)));
}

// "Звук"(sound): plays it and waits for its end.
int opSound() {
    platform::playSound(std::string(argText(1)));
    return returnNumber(1);
}

// "Выполнить"(document): the system's answer to opening it.
int opExecute() {
    KeepArgCount keep;
    return returnNumber(static_cast<double>(platform::openDocument(std::string(argText(1)))));
}

// "сбщ"(text): an OK box titled "ТИВАР-5".
int opMsg() {
    KeepArgCount keep;
    platform::showMessageBox(cp("ТИВАР-5"), std::string(argText(1)), 0);
    return returnNumber(1);
}

// "ЗавершитьПроцесс"(identifier): 1, or 0 when the process cannot be reached.
int opEndProcess() {
    long long id = std::strtoll(std::string(argText(1)).c_str(), nullptr, 10);
    return returnNumber(platform::terminateProcess(id) ? 1 : 0);
}

// "ВыполнитьТекст"(text): runs the text as Sentences standing at the place of
// the call. Its code is translated the first time the text is run in a scope
// and run again from there later. The result is the text result the executed
// code left: that of its last operation that gave a text (empty when none did).
int opExecuteText() {
    KeepArgCount keep;
    std::string text(argText(1));
    textResult.clear();
    if (text.empty()) return rc::kText;
    // A text read from a file saved as UTF-8 is code as its file would be.
    toProgramCodePage(text);
    if (executedTextRuns >= kExecutedTextNesting) return reportText(cp("Слишком много вложенных выполнений текста!"));

    const int scope = executor.runtimeScope;
    std::string key = executedTextKey(text, scope);
    auto found = executedTexts.find(key);
    const bool fresh = found == executedTexts.end();
    std::uint32_t start = 0;
    if (fresh) {
        if (executedTexts.size() >= kExecutedTextLimit) return reportText(cp("Слишком много строк выполнения!"));
        start = codeCount() + 1;
        try {
            executedTexts.emplace(std::move(key), start);
        } catch (const std::bad_alloc&) {
            return reportText(cp("Невозможно выделить память для выполнения текста!"));
        }
    } else {
        start = found->second;
    }

    // The run ends when the code's closing return meets this frame.
    const std::size_t depth = executor.callStack.size();
    const Frame frame{executor.position, valueStack.top - currentArgCount, 0, true, static_cast<std::uint16_t>(scope)};
    executor.callStack.push_back(frame);
    unsigned reportsBefore = reportCount;
    bool runnable = true;
    if (fresh) {
        prepareRuntimeText(text);
        // A CodeStream that ran full took the code only in part (the
        // translator has reported it): that is never run, now or later.
        std::uint32_t end = codeCount();
        if (end < start || codeFlags[end] != 1 || codeValues[end] != Op::Return) {
            executedTexts.erase(executedTextKey(text, scope));
            runnable = false;
        }
    }
    // "No" in a box of the translation ends the program: nothing runs.
    std::string left;
    if (runnable && !(reportCount != reportsBefore && platform::quitPosted())) {
        executor.position = static_cast<std::int32_t>(start);
        ++executedTextRuns;
        std::string outer;
        outer.swap(executor.lastTextResult);
        ++executor.textWatchers;
        execute();
        --executor.textWatchers;
        left.swap(executor.lastTextResult);
        executor.lastTextResult.swap(outer);
        --executedTextRuns;
    }

    if (executor.callStack.size() > depth) {
        // The run ended before the code's return (the program's end, "No" in
        // an error box, a failed translation): the frames it left are dropped
        // and the caller's state comes back, except that an ended program
        // stays ended.
        executor.callStack.dropFrom(depth);
        executor.runtimeScope = frame.savedScope;
        valueStack.top = frame.base + keep.count();
        if (executor.position > 0) executor.position = frame.returnPosition;
    }
    textResult.swap(left);
    return rc::kText;
}

}  // namespace

void installInteractionHandlers(OperationHandler* table, ModuleDispatcher*) {
    // A new program: texts run by the last one are gone with its CodeStream.
    executedTexts.clear();
    executedTextRuns = 0;
    table[Op::Wait] = opWait;
    table[Op::Input] = opInput;
    table[Op::Message] = opMessage;
    table[Op::Beep] = opBeep;
    table[Op::Shell] = opShell;
    table[Op::Sound] = opSound;
    table[Op::Execute] = opExecute;
    table[Op::Msg] = opMsg;
    table[Op::CheckError] = opCheckError;
    table[Op::EndProcess] = opEndProcess;
    table[Op::ExecuteText] = opExecuteText;
}

}  // namespace tivar
