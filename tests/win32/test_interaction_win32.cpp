// Interaction under Windows: the input dialog and message boxes answered by a
// test thread, waiting that dispatches the thread's messages but leaves the
// quit request, and starting and ending processes.
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/win32/support_win32.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "codepage/cp1251.h"
#include "core/handler_api.h"
#include "core/symbols.h"
#include "library/interaction.h"
#include "platform/platform.h"
#include "platform/win32/win32_text.h"
#include "resources/resource_ids.h"

namespace tivar {
namespace {

std::wstring w(const std::string& utf8) { return wideText(cp(utf8)); }

std::string utf8(const std::string& cp1251) { return cp1251ToUtf8(cp1251); }

// What a dialog of this process showed when the answering thread found it.
struct Seen {
    std::wstring title, prompt, text;
    bool yesAndNo = false;
};

// Waits for the first visible dialog of this process (class "#32770",
// matched by process and control numbers, never by title), notes what it
// shows and lets `act` answer it.
class DialogAnswerer {
public:
    explicit DialogAnswerer(std::function<void(HWND)> act) : act_(std::move(act)), thread_([this] { run(); }) {}
    ~DialogAnswerer() {
        stop_ = true;
        thread_.join();
    }
    Seen seen;
    std::atomic<bool> answered{false};

private:
    void run() {
        for (int i = 0; i < 400 && !stop_; ++i) {
            HWND dlg = ownVisibleDialog();
            if (dlg) {
                wchar_t buf[1024] = L"";
                GetWindowTextW(dlg, buf, 1024);
                seen.title = buf;
                buf[0] = 0;
                GetDlgItemTextW(dlg, IDC_INPUT_PROMPT, buf, 1024);
                seen.prompt = buf;
                buf[0] = 0;
                GetDlgItemTextW(dlg, 0xFFFF, buf, 1024);  // the text of a message box
                seen.text = buf;
                seen.yesAndNo = GetDlgItem(dlg, IDYES) && GetDlgItem(dlg, IDNO);
                act_(dlg);
                answered = true;
                return;
            }
            Sleep(50);
        }
    }
    std::function<void(HWND)> act_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

void press(HWND dlg, int button) {
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, button)));
}

// Types `text` into the input dialog's edit box key by key, then presses `button`.
std::function<void(HWND)> typeAndPress(const std::wstring& text, int button) {
    return [text, button](HWND dlg) {
        HWND edit = GetDlgItem(dlg, IDC_INPUT_EDIT);
        for (wchar_t c : text) SendMessageW(edit, WM_CHAR, c, 1);
        press(dlg, button);
    };
}

class InteractionWin32 : public ::testing::Test {
protected:
    void SetUp() override {
        valueStack.reset();
        textResult.clear();
        installInteractionHandlers(table_, dispatchers_);
    }
    // Calls op on texts (UTF-8) and numbers as the executor does; the result
    // stays in the registers.
    int call(int op, int formal, std::initializer_list<std::string> texts) {
        for (const std::string& t : texts) {
            valueStack.ensureRoom();
            valueStack[++valueStack.top].setText(cp(t));
        }
        currentArgCount = formal;
        int code = table_[op]();
        EXPECT_EQ(currentArgCount, formal);
        valueStack.top -= formal;
        return code;
    }
    OperationHandler table_[kBuiltinCount] = {};
    ModuleDispatcher dispatchers_[kModuleTypeCount] = {};
};

TEST_F(InteractionWin32, InputShowsCaptionAndPromptAndGivesTheFirst31Characters) {
    // 40 characters, Cyrillic ones among them.
    std::wstring typed = w("абвгдеёжзийклмнопрстуфхцчшщъыьэюя") + L"0123456";
    ASSERT_EQ(typed.size(), 40u);
    DialogAnswerer answer(typeAndPress(typed, IDOK));
    ASSERT_EQ(call(Op::Input, 2, {"Введите сумму:", "Оплата"}), rc::kText);
    ASSERT_TRUE(answer.answered);
    EXPECT_EQ(answer.seen.title, w("Оплата"));
    EXPECT_EQ(answer.seen.prompt, w("Введите сумму:"));
    EXPECT_EQ(utf8(textResult), "абвгдеёжзийклмнопрстуфхцчшщъыьэ");
}

TEST_F(InteractionWin32, InputCancelledGivesTheEmptyText) {
    textResult = "left over";
    DialogAnswerer answer(typeAndPress(L"abc", IDCANCEL));
    ASSERT_EQ(call(Op::Input, 2, {"?", ""}), rc::kText);
    ASSERT_TRUE(answer.answered);
    EXPECT_EQ(answer.seen.title, L"");
    EXPECT_EQ(textResult, "");
}

TEST_F(InteractionWin32, MessageWithYesAndNoAnsweredNo) {
    DialogAnswerer answer([](HWND box) { press(box, IDNO); });
    valueStack.ensureRoom();
    valueStack[++valueStack.top].setText(cp("Удалить?"));
    valueStack[++valueStack.top].setNumber(4, kNumber);
    valueStack[++valueStack.top].setText(cp("Вопрос"));
    currentArgCount = 3;
    ASSERT_EQ(table_[Op::Message](), 2);
    valueStack.top -= 3;
    ASSERT_TRUE(answer.answered);
    EXPECT_EQ(numericResult, 7);
    EXPECT_TRUE(answer.seen.yesAndNo);
    EXPECT_EQ(answer.seen.title, w("Вопрос"));
    EXPECT_EQ(answer.seen.text, w("Удалить?"));
}

// A window that counts the messages dispatched to it.
int dispatched = 0;
int routed = 0;
LRESULT CALLBACK countingProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_APP + 1) ++dispatched;
    return DefWindowProcW(h, m, wp, lp);
}

TEST_F(InteractionWin32, WaitDispatchesAndRoutesMessagesAndKeepsTheQuitRequest) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = countingProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TivarWaitTest";
    RegisterClassW(&wc);
    HWND win =
        CreateWindowW(L"TivarWaitTest", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(win, nullptr);
    platform::routeWaitingMessage = [](const void* m) {
        if (static_cast<const MSG*>(m)->message == WM_APP + 1) ++routed;
    };
    PostMessageW(win, WM_APP + 1, 0, 0);
    PostMessageW(win, WM_APP + 1, 0, 0);
    PostQuitMessage(5);
    ASSERT_EQ(call(Op::Wait, 0, {}), rc::kNumber);
    EXPECT_EQ(numericResult, 1);
    EXPECT_EQ(dispatched, 2);
    EXPECT_EQ(routed, 2);
    // The quit request is still there for the message loop.
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 5u);
    platform::routeWaitingMessage = nullptr;
    DestroyWindow(win);
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// Run by the process test below in a child process of its own.
TEST(Child, SleepsWhenAsked) {
    if (GetEnvironmentVariableW(L"TIVAR_TEST_CHILD_SLEEP", nullptr, 0) > 0) Sleep(60000);
}

std::wstring thisProgram() {
    wchar_t path[MAX_PATH + 1];
    GetModuleFileNameW(nullptr, path, MAX_PATH + 1);
    return path;
}

DWORD exitCodeOf(HANDLE h) {
    EXPECT_EQ(WaitForSingleObject(h, 20000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeProcess(h, &code);
    CloseHandle(h);
    return code;
}

TEST_F(InteractionWin32, ShellStartsAProgramAndEndProcessEndsIt) {
    // The program and its arguments make one command line: the file the
    // command writes appears.
    wchar_t tmp[MAX_PATH + 1];
    ASSERT_NE(GetTempPathW(MAX_PATH + 1, tmp), 0u);
    std::wstring file = std::wstring(tmp) + L"tivar_shell_" + std::to_wstring(GetCurrentProcessId()) + L".txt";
    std::string fileText = cp1251ToUtf8(utf16ToCp1251(std::u16string(file.begin(), file.end())));
    ASSERT_EQ(call(Op::Shell, 2, {"cmd.exe", "/c echo started> \"" + fileText + "\""}), rc::kNumber);
    DWORD pid = static_cast<DWORD>(numericResult);
    ASSERT_GT(pid, 0u);
    bool written = false;
    for (int i = 0; i < 200 && !written; ++i, Sleep(50))
        written = GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES;
    EXPECT_TRUE(written);
    Sleep(200);
    DeleteFileW(file.c_str());

    // A program that would run for a minute is ended at once.
    SetEnvironmentVariableW(L"TIVAR_TEST_CHILD_SLEEP", L"1");
    std::wstring me = thisProgram();
    std::u16string self(me.begin(), me.end());
    ASSERT_EQ(
        call(Op::Shell, 2, {"\"" + cp1251ToUtf8(utf16ToCp1251(self)) + "\"", "--gtest_filter=Child.SleepsWhenAsked"}),
        2);
    SetEnvironmentVariableW(L"TIVAR_TEST_CHILD_SLEEP", nullptr);
    pid = static_cast<DWORD>(numericResult);
    ASSERT_GT(pid, 0u);
    HANDLE child = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, pid);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(WaitForSingleObject(child, 500), static_cast<DWORD>(WAIT_TIMEOUT));  // it is still running
    ASSERT_EQ(call(Op::EndProcess, 1, {std::to_string(pid)}), rc::kNumber);
    EXPECT_EQ(numericResult, 1);
    EXPECT_EQ(exitCodeOf(child), 0xFFFFFFFFu);

    ASSERT_EQ(call(Op::Shell, 2, {"no-such-program.exe", ""}), rc::kNumber);
    EXPECT_EQ(numericResult, 0);
    ASSERT_EQ(call(Op::EndProcess, 1, {"-1"}), rc::kNumber);
    EXPECT_EQ(numericResult, 0);
}

}  // namespace
}  // namespace tivar
