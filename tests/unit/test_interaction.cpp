// Interaction and system calls in the native build: text run as program
// code ("ВыполнитьТекст") where programs cannot see it (its translation kept
// once per text and scope, the CallStack after it), the input line of the
// console, the command line of "Запустить" and ending processes.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "core/executor.h"
#include "core/variables.h"
#include "library/interaction.h"
#include "platform/platform.h"
#include "platform/system.h"
#include "tests/unit/support.h"

using namespace tivar;
using namespace tivar::test;

namespace {

void run(const std::string& body, const std::string& actions = "", bool answerYes = true) {
    runProgramText("Действие Начало().\n" + body + "\nКонецДействия.\n" + actions, answerYes);
}

int countBoxes(const std::string& utf8) {
    int n = 0;
    for (const Box& b : boxes())
        if (b.text.find(utf8) != std::string::npos) ++n;
    return n;
}

// Runs «ВыполнитьТекст(text)» as an operation of its own after a program
// has run; returns the CodeCells it added.
unsigned executeText(const std::string& utf8) {
    unsigned before = codeCount();
    pushText(utf8);
    EXPECT_EQ(callOperation(Op::ExecuteText), rc::kText);
    EXPECT_EQ(topText(), "");
    --valueStack.top;
    return codeCount() - before;
}

TEST(ExecuteText, TranslatedOncePerExactTextAndScope) {
    run("x = 1.");
    EXPECT_GT(executeText("x = Целое(x) + 10."), 0u);
    EXPECT_EQ(variableNumber("x"), 11);
    EXPECT_EQ(executeText("x = Целое(x) + 10."), 0u);
    EXPECT_GT(executeText("X = ЦЕЛОЕ(X) + 10."), 0u);  // other capitals: another text
    EXPECT_EQ(variableNumber("x"), 31);
    EXPECT_GT(executeText("x = Целое(x) + 1."), 0u);  // another text
    // The same text run in another scope is translated for it.
    executor.runtimeScope = 1;
    EXPECT_GT(executeText("x = Целое(x) + 10."), 0u);
    EXPECT_EQ(executeText("x = Целое(x) + 10."), 0u);
    executor.runtimeScope = 0;
    EXPECT_EQ(valueStack.top, 0);
    EXPECT_TRUE(executor.callStack.empty());
    EXPECT_TRUE(boxes().empty());
}

// What programs cannot see of texts run as code: after a text that runs
// itself until it is stopped, after «Конец» inside a text and after "No"
// to a report inside one, no call is left on the CallStack. (What the texts
// do is held by the program tests execute_text*.v.)
TEST(ExecuteText, NoCallIsLeftBehind) {
    run("сам = \"глубина = глубина + 1. ВыполнитьТекст(сам).\". глубина = 0. ВыполнитьТекст(сам). после = 1.");
    EXPECT_EQ(countBoxes("Слишком много вложенных выполнений текста!"), 1);
    EXPECT_TRUE(executor.callStack.empty());
    run("ВыполнитьТекст(\"a = 1. Конец. a = 2.\"). b = 1.");
    EXPECT_TRUE(platform::quitPosted());
    EXPECT_TRUE(executor.callStack.empty());
    run("ВыполнитьТекст(\"a = 1 / 0. c = 1.\"). b = 1.", "", false);
    EXPECT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(executor.callStack.empty());
}

TEST(InputLine, OneLineOfAtMost31Characters) {
    struct Case {
        const char* input;
        const char* first;
        const char* second;
    } cases[] = {
        {"abc\nnext\n", "abc", "next"},
        {"abc\r\nlast", "abc", "last"},  // CR LF, and a last line without its end
        {"", "", ""},                    // end of input
        {"\n\n", "", ""},
        {"абвгдеёжзийклмнопрстуфхцчшщъыьэюя0123456\nдва\n", "абвгдеёжзийклмнопрстуфхцчшщъыьэ", "два"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.input);
        EXPECT_EQ(u8(platform::readInputLine(in)), c.first) << c.input;
        EXPECT_EQ(u8(platform::readInputLine(in)), c.second) << c.input;
    }
    // A very long line is dropped past its first 31 characters.
    std::istringstream in(std::string(100000, 'x') + "\nnext\n");
    EXPECT_EQ(platform::readInputLine(in), std::string(31, 'x'));
    EXPECT_EQ(platform::readInputLine(in), "next");
    // Bytes that are not UTF-8 are taken as CP1251.
    std::istringstream raw("\xC0\xC1\n");
    EXPECT_EQ(platform::readInputLine(raw), "\xC0\xC1");
}

TEST(InputLine, InputShowsItsCaptionAndPromptAndReadsStandardInput) {
    freshInterpreter();
    std::istringstream in("Иван Петров\n");
    std::streambuf* saved = std::cin.rdbuf(in.rdbuf());
    pushText("Ваше имя:");
    pushText("Анкета");
    EXPECT_EQ(callOperation(Op::Input), rc::kText);
    std::string first = topText();
    pushText("Ещё:");
    pushText("");
    callOperation(Op::Input);
    std::cin.rdbuf(saved);
    EXPECT_EQ(first, "Иван Петров");
    EXPECT_EQ(topText(), "");  // end of input
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[0].title, "Анкета");
    EXPECT_EQ(boxes()[0].text, "Ваше имя:");
}

class Processes : public ::testing::Test {
protected:
    void SetUp() override {
        freshInterpreter();
        char tmpl[] = "/tmp/tivar-interaction.XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
    // "Запустить"(program; arguments): the number it gives.
    double shell(const std::string& program, const std::string& arguments) {
        pushText(program);
        pushText(arguments);
        callOperation(Op::Shell);
        double pid = topNumber();
        --valueStack.top;
        return pid;
    }
    static int waitFor(double pid) {
        int status = 0;
        EXPECT_EQ(waitpid(static_cast<pid_t>(pid), &status, 0), static_cast<pid_t>(pid));
        return status;
    }
    bool exists(const std::string& name) { return access((dir_ + "/" + name).c_str(), F_OK) == 0; }
    std::string dir_;
};

TEST_F(Processes, ProgramAndArgumentsAreWordsWithoutAShell) {
    // Quotes group words; a backslash in the program is a separator; no shell
    // sees the text, so ";" and "$" are plain characters of a file name.
    double pid = shell("\\usr\\bin\\env", "touch \"" + dir_ + "/a b\" " + dir_ + "/c;$d");
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(WIFEXITED(waitFor(pid)));
    EXPECT_TRUE(exists("a b"));
    EXPECT_TRUE(exists("c;$d"));
    EXPECT_FALSE(exists("a"));
    EXPECT_EQ(shell("no-such-program-here", ""), 0);
    EXPECT_EQ(shell("", ""), 0);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(Processes, CommandLineOfMoreThan1023CharactersIsRefused) {
    struct Case {
        std::size_t programLength, argumentsLength;
        bool refused;
    } cases[] = {{1000, 22, false}, {1000, 23, true}, {1023, 0, true}, {5000, 5000, true}};
    for (const Case& c : cases) {
        clearBoxes();
        pushText(std::string(c.programLength, 'p'));
        pushText(std::string(c.argumentsLength, 'a'));
        int code = callOperation(Op::Shell);
        if (c.refused) {
            EXPECT_EQ(code, rc::kNone);
            ASSERT_EQ(boxes().size(), 1u);
            EXPECT_EQ(boxes()[0].text, "Слишком длинная командная строка!\nПродолжить выполнение программы?");
            valueStack.top -= 2;
        } else {
            EXPECT_EQ(code, rc::kNumber);
            EXPECT_EQ(topNumber(), 0);  // no such program
            EXPECT_TRUE(boxes().empty());
            --valueStack.top;
        }
    }
}

TEST_F(Processes, EndProcessEndsAStartedProgramAndNoGroups) {
    double pid = shell("sleep", "30");
    ASSERT_GT(pid, 0);
    pushText(formatNumber(pid));
    callOperation(Op::EndProcess);
    EXPECT_EQ(topNumber(), 1);
    int status = waitFor(pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // 0 and negative numbers would name process groups; a process that is
    // gone cannot be reached.
    for (const char* id : {"0", "-1", "abc", "2147483647", "99999999999"}) {
        pushText(id);
        callOperation(Op::EndProcess);
        EXPECT_EQ(topNumber(), 0) << id;
        --valueStack.top;
    }
}

}  // namespace
