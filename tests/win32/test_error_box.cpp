// The error box under Windows: its title, icon, text in the program's
// language and the continuation question; "No" ends the program once the
// message loop runs, "Yes" lets it go on.
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/win32/support_win32.h"

#include <atomic>
#include <string>
#include <thread>

#include "app/install_library.h"
#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/loader.h"
#include "core/vocabulary.h"
#include "platform/platform.h"
#include "platform/win32/win32_text.h"

using namespace tivar;

namespace {

struct SeenBox {
    std::wstring title, text;
    bool errorIcon = false;
};

// Answers the first message box of this process with `button` and tells
// what it showed.
class BoxAnswerer {
public:
    explicit BoxAnswerer(int button) : button_(button), thread_([this] { run(); }) {}
    ~BoxAnswerer() {
        stop_ = true;
        thread_.join();
    }
    SeenBox seen;
    std::atomic<bool> answered{false};

private:
    void run() {
        for (int i = 0; i < 400 && !stop_ && !answered; ++i) {
            HWND box = ownVisibleDialog();
            if (box) {
                wchar_t buf[1024];
                GetWindowTextW(box, buf, 1024);
                seen.title = buf;
                GetDlgItemTextW(box, 0xFFFF, buf, 1024);
                seen.text = buf;
                seen.errorIcon = GetDlgItem(box, 0x14) != nullptr;  // the icon's static
                PostMessageW(box, WM_COMMAND, MAKEWPARAM(button_, BN_CLICKED), (LPARAM)GetDlgItem(box, button_));
                answered = true;
                return;
            }
            Sleep(50);
        }
    }
    int button_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

std::wstring w(const char* utf8) { return wideText(cp(utf8)); }

void load(const char* utf8Program) {
    installLibrary();
    reserveArena();
    errorChecking = 1;
    platform::clearQuit();
    programPath = "test.v";
    programText = utf8Program;
}

TEST(ErrorBox, MissingStartActionInRussianAndNoEndsTheProgram) {
    load("Действие Другое(). КонецДействия.");
    BoxAnswerer answer(IDNO);
    runProgram();
    ASSERT_TRUE(answer.answered);
    EXPECT_EQ(answer.seen.title, w("ТИВАР-5"));
    EXPECT_EQ(answer.seen.text, w("Не найдено начало программы\nПродолжить выполнение программы?"));
    // "No" has posted the quit request: the message loop ends at once.
    EXPECT_TRUE(platform::quitPosted());
    EXPECT_EQ(platform::runMessageLoop(), 0);
}

TEST(ErrorBox, MissingStartActionInEnglish) {
    load("// Action Begin\nAction Other(). EndAction.");
    BoxAnswerer answer(IDNO);
    runProgram();
    ASSERT_TRUE(answer.answered);
    EXPECT_EQ(answer.seen.text, L"Not found Action Begin.\nContinue program?");
    EXPECT_EQ(platform::runMessageLoop(), 0);
}

TEST(ErrorBox, YesContinuesTheProgram) {
    load("Действие Начало(). а = 1 / 0. КонецДействия.");
    BoxAnswerer answer(IDYES);
    runProgram();
    ASSERT_TRUE(answer.answered);
    // The real box shows where the report was made, on a line of its own.
    EXPECT_EQ(answer.seen.text,
              w("Деление на ноль!\nНачало, test.v, строка 1: а = 1 / 0\nПродолжить выполнение программы?"));
    EXPECT_FALSE(platform::quitPosted());
}

TEST(ErrorBox, StringTableIsCarriedAsAResource) {
    EXPECT_EQ(platform::loadResourceString(2034), cp("Не найдено начало программы"));
    EXPECT_EQ(platform::loadResourceString(3034), "Not found Action Begin.");
    EXPECT_EQ(platform::loadResourceString(1036), "Simbol");
    EXPECT_EQ(platform::loadResourceString(5), cp("Иначе"));
}

}  // namespace
