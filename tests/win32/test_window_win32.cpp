// The window module and the event routing under Windows: programs declare
// windows and the test drives them with real window messages through the
// main loop's routing and the "Window" procedure, reads them back with
// Win32 and checks what they draw by pixels. Every box that shows up is
// answered by the test (and counts as a failure).
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/win32/support_win32.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/install_library.h"
#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/loader.h"
#include "core/member_call.h"
#include "core/module_table.h"
#include "core/string_pool.h"
#include "core/symbols.h"
#include "core/variables.h"
#include "core/vocabulary.h"
#include "modules/framework.h"
#include "platform/platform.h"
#include "platform/win32/window_hooks.h"
#include "resources/word_ids.h"

using namespace tivar;

namespace {

class Window : public ::testing::Test {
protected:
    void SetUp() override {
        static bool registered = false;
        installLibrary();
        reserveArena();
        if (!registered) platform::registerWindowClasses();
        registered = true;
        pump(20);  // what an earlier test left behind
        quitSeen = false;
        platform::clearQuit();
        errorChecking = 1;
    }
    void TearDown() override {
        pump(20);
        EXPECT_TRUE(boxes.seen().empty()) << "a box was shown";
    }
    void start(const std::string& utf8Program) {
        programPath = "test.v";
        programText = utf8Program;
        runProgram();
    }
    // A name the program never made fails the test: it would read 0 whatever the program did.
    static int variable(const char* utf8) {
        int v = findVariable(cp(utf8), 0);
        if (!v) ADD_FAILURE() << "the program has no variable " << utf8;
        return v;
    }
    static double number(const char* utf8) {
        int v = variable(utf8);
        return v ? variableTable[v].value : 0;
    }
    static std::string text(const char* utf8) {
        int v = variable(utf8);
        if (!v) return {};
        const Variable& var = variableTable[v];
        if (var.kind != kText) return formatNumber(var.value);
        return cp1251ToUtf8(std::string(stringPool.text(static_cast<std::uint32_t>(var.value))));
    }
    static void setNumber(const char* utf8, double value) {
        Variable& var = variableTable[variable(utf8)];
        var.value = value;
        var.kind = kNumber;
    }
    static HWND windowOf(const char* utf8) {
        WindowRecord* r = windowOfInstance(static_cast<int>(number(utf8)));
        return r ? reinterpret_cast<HWND>(r->window) : nullptr;
    }
    // Calls a member of an instance as a member call does; returns its code.
    static int member(const char* instance, int name, std::vector<std::string> args = {}) {
        currentInstance = static_cast<int>(number(instance));
        currentMember = word(name);
        if (currentMember.empty()) ADD_FAILURE() << "word " << name << " does not exist in the program's language";
        argumentCount = static_cast<int>(args.size());
        for (std::size_t k = 0; k < args.size(); ++k) argumentTexts[args.size() - k] = args[k];
        int code = dispatcherTable[mt::kWindow]();
        // -1: the module does not know the member (or the routine failed).
        if (code == rc::kNone) ADD_FAILURE() << "member word " << name << " of " << instance << " gave -1";
        return code;
    }
    static COLORREF pixel(HWND h, int x, int y) {
        HDC dc = GetDC(h);
        COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(h, dc);
        return c;
    }
    BoxAnswerer boxes;
};

TEST_F(Window, ADeclaredWindowIsHiddenUntilShownWithItsTitleAndPlace) {
    start(
        "Действие Начало(). Окно1 Это Модуль(\"Окно\"). Окно1:Заголовок(\"Проба окна\").\n"
        "Окно1:Положение(30; 40; 300; 200). в = Окно1:Видимость(). КонецДействия.");
    HWND h = windowOf("Окно1");
    ASSERT_TRUE(h);
    EXPECT_FALSE(IsWindowVisible(h));
    wchar_t title[64];
    GetWindowTextW(h, title, 64);
    EXPECT_EQ(std::wstring(title), w("Проба окна"));
    RECT rc;
    GetWindowRect(h, &rc);
    EXPECT_EQ(rc.left, 30);
    EXPECT_EQ(rc.top, 40);
    EXPECT_EQ(rc.right - rc.left, 300);
    EXPECT_EQ(rc.bottom - rc.top, 200);
    EXPECT_EQ(member("Окно1", wd::kShow), 2);  // "Показать"
    pump(100);
    EXPECT_TRUE(IsWindowVisible(h));
    // The user resizes it: reading the width stores the new one, and the
    // window is centred with it.
    SetWindowPos(h, nullptr, 0, 0, 400, 250, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(member("Окно1", wd::kWidth), 2);
    EXPECT_EQ(numericResult, 400);
    member("Окно1", wd::kOnCenter);  // "ПоЦентру"
    HDC dc = GetDC(h);
    int screenWidth = GetDeviceCaps(dc, HORZRES);
    ReleaseDC(h, dc);
    GetWindowRect(h, &rc);
    EXPECT_EQ(rc.left, (screenWidth - 400) / 2);
    EXPECT_EQ(rc.right - rc.left, 400);
}

TEST_F(Window, EventsOfAMemberRunInsideTheStartAction) {
    // Showing the window sends it a size message while "Показать" runs.
    start(
        "Действие Начало(). Р = \"\". Окно1 Это Модуль(\"Окно\"). Окно1:Показать(). Р = Р & \"после\". КонецДействия.\n"
        "Действие Окно1_ПриИзменении(). Р = Р & \"размер \". КонецДействия.");
    EXPECT_EQ(text("Р"), "размер после");
}

TEST_F(Window, AClickRaisesMouseDownThenClick) {
    start(
        "Действие Начало(). Р = \"\". Окно1 Это Модуль(\"Окно\"). Окно1:Показать(). КонецДействия.\n"
        "Действие Окно1_МышьВниз(кн; ф; х; у). Р = Р & \"вниз\" & кн & \",\" & х & \",\" & у & \" \". КонецДействия.\n"
        "Действие Окно1_МышьВверх(кн; ф; х; у). Р = Р & \"вверх\" & кн & \" \". КонецДействия.\n"
        "Действие Окно1_Щелк(). Р = Р & \"щелк \". КонецДействия.");
    HWND h = windowOf("Окно1");
    pump(50);
    PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(15, 25));
    PostMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(15, 25));
    pump(100);
    EXPECT_EQ(text("Р"), "вниз1,15,25 щелк вверх1 ");
    // A right button: the loop and the window procedure both see it, its
    // press is raised once; the procedure also raises the click. Sent
    // without the loop, the procedure raises the press itself.
    PostMessageW(h, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 6));
    pump(100);
    EXPECT_EQ(text("Р"), "вниз1,15,25 щелк вверх1 вниз2,5,6 щелк ");
    SendMessageW(h, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(7, 8));
    EXPECT_EQ(text("Р"), "вниз1,15,25 щелк вверх1 вниз2,5,6 щелк вниз2,7,8 щелк ");
}

TEST_F(Window, AKeyRaisesKeyDownOnceThenTheCharacter) {
    start(
        "Действие Начало(). Р = \"\". Окно1 Это Модуль(\"Окно\"). Окно1:Показать(). КонецДействия.\n"
        "Действие Окно1_КлавишаВниз(к; сдвиг). Р = Р & \"вниз\" & к & \" \". КонецДействия.\n"
        "Действие Окно1_КлавишаНажата(с). Р = Р & \"символ\" & с & \" \". КонецДействия.\n"
        "Действие Окно1_КлавишаВверх(к). Р = Р & \"вверх\" & к. КонецДействия.");
    HWND h = windowOf("Окно1");
    pump(50);
    PostMessageW(h, WM_KEYDOWN, 'A', 0x001E0001);
    pump(50);  // the character message comes from translating the key
    PostMessageW(h, WM_KEYUP, 'A', static_cast<LPARAM>(0xC01E0001u));
    pump(100);
    EXPECT_EQ(text("Р"), "вниз65 символ97 вверх65");
    SendMessageW(h, WM_KEYDOWN, 'B', 0x00300001);  // not through the loop: the procedure raises it
    EXPECT_EQ(text("Р"), "вниз65 символ97 вверх65вниз66 ");
}

TEST_F(Window, TheCloseActionKeepsTheWindowOpenOrLetsTheLastOneEndTheLoop) {
    start(
        "Действие Начало(). Можно = 0. Окно1 Это Модуль(\"Окно\"). Окно1:Показать(). КонецДействия.\n"
        "Действие Окно1_ПриЗакрытии(можно). можно = Можно. КонецДействия.");
    HWND h = windowOf("Окно1");
    SendMessageW(h, WM_CLOSE, 0, 0);
    pump(50);
    EXPECT_TRUE(IsWindow(h));
    EXPECT_FALSE(quitSeen);
    setNumber("Можно", 1);
    PostMessageW(h, WM_CLOSE, 0, 0);
    // The message loop ends: the last shown window has closed.
    EXPECT_EQ(platform::runMessageLoop(), 0);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(windowOf("Окно1"), nullptr);
}

TEST_F(Window, ClosingOneOfTwoShownWindowsGoesOnAndTakesItsChildWindows) {
    start(
        "Действие Начало(). Окно1 Это Модуль(\"Окно\"). Окно2 Это Модуль(\"Окно\"). Окно3 Это Модуль(\"Окно\").\n"
        "Окно1:Показать(). Окно2:Показать(). Окно3:Подчинено(Окно1). Окно3:Показать(). КонецДействия.");
    HWND h1 = windowOf("Окно1"), h2 = windowOf("Окно2"), h3 = windowOf("Окно3");
    ASSERT_TRUE(h3);
    EXPECT_EQ(GetParent(h3), h1);  // "Подчинено" made it a child of Окно1
    pump(50);
    // Closing Окно1 leaves Окно2 shown: the program goes on; the child went
    // with its parent and its instance is released.
    EXPECT_EQ(member("Окно1", wd::kClose), 1);
    pump(50);
    EXPECT_FALSE(quitSeen);
    EXPECT_FALSE(IsWindow(h1));
    EXPECT_FALSE(IsWindow(h3));
    EXPECT_TRUE(IsWindowVisible(h2));
    EXPECT_EQ(moduleTable[static_cast<std::uint32_t>(number("Окно3"))].inUse, 0);
    numericResult = 0;
    EXPECT_EQ(member("Окно2", wd::kClose), 2);  // the last one: the program ends
    EXPECT_EQ(numericResult, 1);
    pump(50);
    EXPECT_TRUE(quitSeen);
}

TEST_F(Window, DrawingShowsWhenTheWindowIsRepainted) {
    start(
        "Действие Начало(). Окно1 Это Модуль(\"Окно\"). Окно1:Положение(0; 0; 400; 300).\n"
        "Окно1:Точка(0; 0). Окно1:ЦветФона(КЗС(255; 255; 255)).\n"
        "Окно1:ЦветБукв(КЗС(255; 0; 0)). Окно1:ЗПрямоугольник(10; 10; 60; 40).\n"
        "Окно1:КРУГ(100; 10; 160; 70; КЗС(0; 0; 255)).\n"
        "Окно1:Показать(). КонецДействия.");
    HWND h = windowOf("Окно1");
    pump(150);
    EXPECT_EQ(pixel(h, 30, 20), RGB(255, 0, 0));
    EXPECT_EQ(pixel(h, 59, 39), RGB(255, 0, 0));
    EXPECT_EQ(pixel(h, 60, 40), RGB(255, 255, 255));  // FillRect leaves out the right and bottom edges
    EXPECT_EQ(pixel(h, 130, 40), RGB(0, 0, 255));
    EXPECT_EQ(pixel(h, 200, 150), RGB(255, 255, 255));
    // A line shows nothing until the window is repainted.
    member("Окно1", wd::kLineWidth, {"3"});
    member("Окно1", wd::kForeColor, {"65280"});  // green, with the new width
    member("Окно1", wd::kLine, {"10", "150", "300", "150"});
    pump(50);
    EXPECT_EQ(pixel(h, 200, 150), RGB(255, 255, 255));
    EXPECT_EQ(member("Окно1", wd::kRefresh), 2);  // "Обновить"
    pump(100);
    EXPECT_EQ(pixel(h, 200, 150), RGB(0, 255, 0));
    EXPECT_EQ(pixel(h, 200, 151), RGB(0, 255, 0));
}

TEST_F(Window, TextIsWrittenOnTheWindowAndGoneAfterARepaint) {
    start(
        "Действие Начало(). Окно1 Это Модуль(\"Окно\"). Окно1:Положение(0; 0; 400; 300).\n"
        "Окно1:Точка(0; 0). Окно1:ЦветФона(КЗС(255; 255; 255)). Окно1:Показать(). КонецДействия.");
    HWND h = windowOf("Окно1");
    pump(150);
    member("Окно1", wd::kCurrentX, {"20"});
    member("Окно1", wd::kCurrentY, {"20"});
    member("Окно1", wd::kFontBold, {"1"});
    member("Окно1", wd::kText, {cp("ЖЖЖЖЖЖ")});
    auto inked = [&] {
        int n = 0;
        for (int y = 20; y < 34; ++y)
            for (int x = 20; x < 70; ++x) n += pixel(h, x, y) != RGB(255, 255, 255);
        return n;
    };
    EXPECT_GT(inked(), 20);
    InvalidateRect(h, nullptr, TRUE);
    pump(100);
    EXPECT_EQ(inked(), 0);
}

// A 24-bit bitmap file: the left half red, the right half blue.
void writeBitmap(const std::string& path, int width, int height) {
    int row = (width * 3 + 3) & ~3;
    std::vector<unsigned char> data(54 + static_cast<std::size_t>(row) * height, 0);
    auto put32 = [&](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) data[static_cast<std::size_t>(at + i)] = static_cast<unsigned char>(v >> (8 * i));
    };
    data[0] = 'B';
    data[1] = 'M';
    put32(2, static_cast<std::uint32_t>(data.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    data[26] = 1;
    data[28] = 24;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &data[54 + static_cast<std::size_t>(y) * row + static_cast<std::size_t>(x) * 3];
            if (x < width / 2)
                p[2] = 255;  // red (stored blue, green, red)
            else
                p[0] = 255;
        }
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
}

TEST_F(Window, APictureIsCopiedToTheSurfaceAndShownOverTheRecordsSize) {
    writeBitmap("tivar_picture.bmp", 40, 30);
    start(
        "Действие Начало(). Окно1 Это Модуль(\"Окно\"). Окно1:Положение(0; 0; 300; 200).\n"
        "Окно1:Картинка(\"tivar_picture.bmp\"). Окно1:Картинка(\"нет_такой.bmp\"). Окно1:Показать(). КонецДействия.");
    HWND h = windowOf("Окно1");
    pump(150);
    EXPECT_EQ(pixel(h, 5, 5), RGB(255, 0, 0));
    EXPECT_EQ(pixel(h, 30, 25), RGB(0, 0, 255));
    std::remove("tivar_picture.bmp");
}

TEST_F(Window, ButtonsTransparencyAndPopUpForm) {
    start("Действие Начало(). Окно1 Это Модуль(\"Окно\"). Окно2 Это Модуль(\"Окно\"). Окно2:Форма(1). КонецДействия.");
    HWND h = windowOf("Окно1");
    EXPECT_TRUE(GetWindowLongW(h, GWL_STYLE) & WS_MINIMIZEBOX);
    EXPECT_EQ(member("Окно1", wd::kMinButton, {"1"}), 2);  // "Сворачивать"(1) does nothing
    EXPECT_TRUE(GetWindowLongW(h, GWL_STYLE) & WS_MINIMIZEBOX);
    numericResult = 77;
    EXPECT_EQ(member("Окно1", wd::kMinButton, {"0"}), 2);
    EXPECT_EQ(numericResult, 1);
    EXPECT_FALSE(GetWindowLongW(h, GWL_STYLE) & WS_MINIMIZEBOX);
    numericResult = 77;
    member("Окно1", wd::kMinButton, {"0"});  // removed already
    EXPECT_EQ(numericResult, 77);

    EXPECT_EQ(member("Окно1", wd::kTransparency, {"50"}), 2);  // "Прозрачность"
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(h, nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, 127);
    EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA));

    HWND p = windowOf("Окно2");
    LONG style = GetWindowLongW(p, GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE((style & WS_CAPTION) == WS_CAPTION);
}

}  // namespace
