// The main menu and the pop-up menu under Windows: programs build a menu bar
// and a context menu, the test reads the real menus back (items, separators,
// command numbers, texts) and chooses commands with window messages through
// the main loop's routing and the "Window" procedure. A shown pop-up menu is
// answered from a thread of the test, so nothing waits for a person; every
// box that shows up is answered too and kept.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "tests/win32/support_win32.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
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
#include "modules/menus.h"
#include "modules/toolbar.h"
#include "modules/tree.h"
#include "modules/framework.h"
#include "platform/platform.h"
#include "platform/win32/window_hooks.h"
#include "resources/word_ids.h"

using namespace tivar;

namespace {

// EnumWindows callback. `found` carries the address of the caller's HWND, which is written only on
// a match, so it stays null when no menu of this process is open.
BOOL CALLBACK findOwnMenu(HWND w, LPARAM found) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    wchar_t cls[64];
    GetClassNameW(w, cls, 64);
    // All three conditions are needed: other programs may have menus open on the same desktop, and
    // a menu window may exist without being shown. "#32768" is the window class Windows gives to
    // menus.
    if (pid == GetCurrentProcessId() && IsWindowVisible(w) && std::wstring(cls) == L"#32768") {
        *reinterpret_cast<HWND*>(found) = w;
        // Returning FALSE ends the enumeration, so the first match is the one kept.
        return FALSE;
    }
    return TRUE;
}

// Waits (up to 10 s) for a shown pop-up menu of this process, keeps its item
// count and answers it from the keyboard: `downs` presses of the down arrow
// and Return, or Escape when `downs` is 0.
class PopupAnswerer {
public:
    // The thread starts watching here, so the answerer must be built before the call that shows
    // the menu: that call does not come back until the menu is closed.
    explicit PopupAnswerer(int downs) : thread_([this, downs] { run(downs); }) {}
    // Waits for run() to finish. When no menu ever appears, this holds the test until the search
    // gives up.
    ~PopupAnswerer() { thread_.join(); }
    // Stays -1 when no menu was found and becomes -2 when the menu window gave no menu handle. It
    // is set before any key is posted, so it is ready once the menu has closed.
    std::atomic<int> items{-1};

private:
    void run(int downs) {
        // Only the sleeps are counted: 0, 30, ... 9990 makes 334 rounds, so the real limit is
        // slightly above 10 s.
        for (int waited = 0; waited < 10000; waited += 30) {
            HWND menu = nullptr;
            EnumWindows(findOwnMenu, reinterpret_cast<LPARAM>(&menu));
            if (menu) {
                // The window found is only the frame that draws the menu. MN_GETHMENU asks it for
                // the HMENU behind it, which GetMenuItemCount needs.
                HMENU h = reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0));
                items = h ? GetMenuItemCount(h) : -2;
                Sleep(100);
                // The keys are posted, not sent, because the menu's own modal loop takes its
                // keyboard input from the message queue. With `downs` 0 this loop is skipped and
                // only Escape follows.
                for (int i = 0; i < downs; ++i) {
                    PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
                    Sleep(50);
                }
                PostMessageW(menu, WM_KEYDOWN, downs ? VK_RETURN : VK_ESCAPE, 0);
                return;
            }
            Sleep(30);
        }
    }
    // Declared after `items`, so that the counter is initialised before the thread can write to
    // it.
    std::thread thread_;
};

// Runs a program inside the test process, then reads its variables and windows back and calls
// members of its instances. `boxes` is a field, so it lives from before SetUp until after TearDown
// and also answers boxes raised there.
class Menus : public ::testing::Test {
protected:
    void SetUp() override {
        // Static, because window classes belong to the process: they are registered by the first
        // test that runs and the later ones reuse them.
        static bool registered = false;
        installLibrary();
        reserveArena();
        if (!registered) platform::registerWindowClasses();
        registered = true;
        // The order matters: messages left from an earlier test are handled first, so that a quit
        // request among them is gone before this test's program starts.
        pump(20);
        platform::clearQuit();
        errorChecking = 1;
    }
    void TearDown() override { pump(20); }
    void start(const std::string& utf8Program) {
        programPath = "test.v";
        programText = utf8Program;
        runProgram();
    }
    // A name the program never made fails the test: it would read 0 whatever the program did.
    static int variable(const char* utf8) {
        // Index 0 means "not found". ADD_FAILURE records the failure but does not leave the
        // function, so callers must still check for 0 before using the index.
        int v = findVariable(cp(utf8), 0);
        if (!v) ADD_FAILURE() << "the program has no variable " << utf8;
        return v;
    }
    // Gives the raw value without looking at the variable's kind. For a text variable that is its
    // place in the string pool, so use text() for those.
    static double number(const char* utf8) {
        int v = variable(utf8);
        return v ? variableTable[v].value : 0;
    }
    // A text variable keeps a string pool position in `value`, which is looked up and converted to
    // UTF-8. A number is formatted instead, so the result can be compared as text either way.
    static std::string text(const char* utf8) {
        int v = variable(utf8);
        if (!v) return {};
        const Variable& var = variableTable[v];
        if (var.kind != kText) return formatNumber(var.value);
        return cp1251ToUtf8(std::string(stringPool.text(static_cast<std::uint32_t>(var.value))));
    }
    // A variable that holds a module contains the instance number, which leads to the record and
    // its window. Null when there is no such record.
    static HWND windowOf(const char* utf8) {
        ControlRecord* r = recordOfInstance(static_cast<int>(number(utf8)));
        return r ? reinterpret_cast<HWND>(r->window) : nullptr;
    }
    // Calls a member of an instance as a member call does; returns its code.
    // A code of -1 (the module does not know the member, or the routine
    // failed) fails the test unless `failing` says it is expected.
    static int member(const char* instance, int name, std::vector<std::string> args = {}, bool failing = false) {
        // The call is passed through globals: instance, member name, argument count and texts must
        // all be set before the dispatcher runs.
        currentInstance = static_cast<int>(number(instance));
        currentMember = word(name);
        if (currentMember.empty()) ADD_FAILURE() << "word " << name << " does not exist in the program's language";
        argumentCount = static_cast<int>(args.size());
        // Arguments are stored last first, counting from 1: for {"1", "Один"} argumentTexts[2]
        // gets "1" and argumentTexts[1] gets "Один".
        for (std::size_t k = 0; k < args.size(); ++k) argumentTexts[args.size() - k] = cp(args[k].c_str());
        // The instance's module type selects the dispatcher, so the same helper serves menus,
        // toolbars and trees.
        int code = dispatcherTable[moduleTable[static_cast<std::uint32_t>(currentInstance)].type]();
        if (code == -1 && !failing) ADD_FAILURE() << "member word " << name << " of " << instance << " gave -1";
        if (code != -1 && failing) ADD_FAILURE() << "member word " << name << " of " << instance << " did not fail";
        return code;
    }
    BoxAnswerer boxes;
};

// `flag` decides whether `item` is a position from 0 or a command number. Texts are cut at 255
// characters, and an item that does not exist gives an empty string.
std::wstring menuText(HMENU m, UINT item, UINT flag) {
    wchar_t t[256] = L"";
    GetMenuStringW(m, item, t, 256, flag);
    return t;
}

// Numbers follow the order of adding across the whole bar, with headings and separators counted:
// "Файл" 1, "Открыть" 2, separator 3, "Выход" 4, "Правка" 5, "Копировать" 6.
TEST_F(Menus, AMenuBarItsCommandNumbersAndAChosenCommand) {
    start(
        "Действие Начало(). Р = \"\". Окно1 Это Модуль(\"Окно\"). Окно1:Показать().\n"
        "Меню1 Это Модуль(\"ГлавноеМеню\"). Меню1:Создать(Окно1).\n"
        "а = Меню1:Добавить(1; 1; \"Файл\"). Меню1:Добавить(1; 2; \"Открыть\"). в = Меню1:Добавить(1; 3; \"-\").\n"
        "г = Меню1:Добавить(1; 4; \"Выход\"). Меню1:Добавить(2; 1; \"Правка\"). Меню1:Добавить(2; 2; \"Копировать\").\n"
        "д = Меню1:Текст(4). е = Меню1:Текст(2; \"Загрузить\"). Меню1:Доступность(6; 0). КонецДействия.\n"
        "Действие Меню1_Щелк(н). Р = Р & н & \" \". КонецДействия.");
    HWND window = windowOf("Окно1");
    ASSERT_TRUE(window);
    HMENU bar = GetMenu(window);
    ASSERT_TRUE(bar);
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    EXPECT_EQ(menuText(bar, 0, MF_BYPOSITION), w("Файл"));
    EXPECT_EQ(menuText(bar, 1, MF_BYPOSITION), w("Правка"));
    HMENU file = GetSubMenu(bar, 0);
    ASSERT_TRUE(file);
    ASSERT_EQ(GetMenuItemCount(file), 3);
    // Windows counts positions from 0 and leaves out the heading, so position 0 holds command 2
    // and position 2 holds command 4.
    EXPECT_EQ(GetMenuItemID(file, 0), 2u);
    EXPECT_EQ(GetMenuItemID(file, 2), 4u);
    EXPECT_TRUE(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(menuText(file, 0, MF_BYPOSITION), w("Загрузить"));
    EXPECT_EQ(GetMenuItemID(GetSubMenu(bar, 1), 0), 6u);
    // A search by command also looks into the submenus, so item 6 is found from the bar itself.
    EXPECT_TRUE(GetMenuState(bar, 6, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_EQ(number("а"), 1);
    EXPECT_EQ(number("в"), 3);
    EXPECT_EQ(number("г"), 4);
    EXPECT_EQ(text("д"), "Выход");
    EXPECT_EQ(number("е"), 1);
    // The last item chosen, as the system reports a menu command.
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(4, 0), 0);
    pump(100);
    // This command is sent straight to the window procedure, whereas the one before was posted and
    // went through the message loop. "4 2 " proves that both ways reach the handler, once each and
    // in order.
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(2, 0), 0);
    pump(50);
    EXPECT_EQ(text("Р"), "4 2 ");
    EXPECT_TRUE(boxes.seen().empty());
}

// Covers one menu shown three times: answered with a choice, refused because it was not cleared,
// and cancelled after being cleared and filled again.
TEST_F(Menus, APopUpMenuShownAnsweredAndCancelled) {
    start(
        "Действие Начало(). Р = \"\". Окно1 Это Модуль(\"Окно\"). Окно1:Положение(0; 0; 400; 300). Окно1:Показать().\n"
        "П Это Модуль(\"МЕНЮ\"). П:Создать(Окно1). П:Лево(20). П:Верх(20).\n"
        "П:Текст(1; \"Один\"). П:Текст(2; \"-\"). П:Текст(3; \"Три\"). КонецДействия.\n"
        "Действие П_Щелк(н). Р = Р & н & \" \". КонецДействия.");
    pump(100);
    {
        PopupAnswerer answer(2);  // the separator is skipped: "Три"
        member("П", wd::kShow);
        pump(200);
        // The separator counts as an item here, although the arrow keys pass over it.
        EXPECT_EQ(answer.items.load(), 3);
    }
    EXPECT_EQ(text("Р"), "3 ");
    EXPECT_TRUE(boxes.seen().empty());
    // A second show needs "Очистить" (reported, the call fails); a
    // cancelled menu calls nothing.
    member("П", wd::kShow, {}, true);
    pump(300);
    member("П", wd::kClear);
    member("П", wd::kText, {"1", "Один"});
    {
        // Zero presses means Escape, so the handler must not run and "Р" keeps the "3 " of the
        // first show.
        PopupAnswerer answer(0);
        member("П", wd::kShow);
        pump(200);
        EXPECT_EQ(answer.items.load(), 1);
    }
    EXPECT_EQ(text("Р"), "3 ");
    std::vector<std::wstring> seen = boxes.seen();
    // One box for the whole test: only the refused show reports anything. The assertion also
    // guards the access to seen[0] below.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find(w("Не удалось создать меню.")), std::wstring::npos);
}

// Both menus number their items separately, so "Новый" and "Копировать" are both command 2. The
// letter each handler adds to "Р" tells which menu received it.
TEST_F(Menus, APopUpMenuShownFromARightPressRunsOnlyItsOwnCommandOnce) {
    // A main menu and a pop-up menu on one window, both with a command 2;
    // the pop-up is shown from the right press, as context menus are.
    start(
        "Действие Начало(). Р = \"\". Показов = 0. Окно1 Это Модуль(\"Окно\"). Окно1:Положение(0; 0; 400; 300).\n"
        "Окно1:Показать(). Г Это Модуль(\"ГлавноеМеню\"). Г:Создать(Окно1).\n"
        "Г:Добавить(1; 1; \"Файл\"). Г:Добавить(1; 2; \"Новый\").\n"
        "П Это Модуль(\"МЕНЮ\"). П:Создать(Окно1). КонецДействия.\n"
        "Действие Окно1_МышьВниз(кн; ф; х; у). Если кн = 2. Показов = Показов + 1. П:Очистить().\n"
        "П:Текст(1; \"Вырезать\"). П:Текст(2; \"Копировать\"). П:Лево(х). П:Верх(у). П:Показать(). КонецЕсли.\n"
        "КонецДействия.\n"
        "Действие Г_Щелк(н). Р = Р & \"г\" & н & \" \". КонецДействия.\n"
        "Действие П_Щелк(н). Р = Р & \"п\" & н & \" \". КонецДействия.");
    HWND window = windowOf("Окно1");
    ASSERT_TRUE(window);
    pump(100);
    {
        PopupAnswerer answer(2);  // "Копировать"
        // The press position (30, 40) reaches the program as "х" and "у", which become the menu's
        // place. The menu then runs inside the handler, within the pump below.
        PostMessageW(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(30, 40));
        pump(600);
        EXPECT_EQ(answer.items.load(), 2);
    }
    pump(300);
    EXPECT_EQ(number("Показов"), 1);  // the press did not show the menu again
    EXPECT_EQ(text("Р"), "п2 ");
    // The main menu's command 2 still reaches the main menu.
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(2, 0), 0);
    pump(100);
    EXPECT_EQ(text("Р"), "п2 г2 ");
    EXPECT_TRUE(boxes.seen().empty());
}

// Both toolbars have a button 1, so a tooltip answered from the wrong one would show the other's
// text.
TEST_F(Menus, ToolbarButtonsAClickAndTooltipsOfTheSendingToolbar) {
    start(
        "Действие Начало(). Р = \"\". Окно1 Это Модуль(\"Окно\"). Окно1:Положение(0; 0; 500; 300). Окно1:Показать().\n"
        "П1 Это Модуль(\"ПанельИнструментов\"). П1:Создать(Окно1).\n"
        "П1:ДобавитьКнопку(\"Один\"). П1:ДобавитьКнопку(\"|\"). П1:ДобавитьКнопку(\"Два\"). П1:Подсказка(1; \"первая\").\n"
        "П2 Это Модуль(\"ПанельИнструментов\"). П2:Создать(Окно1). П2:ДобавитьКнопку(\"Три\"). П2:Подсказка(1; \"вторая\").\n"
        "в = П1:Высота(). КонецДействия.\n"
        "Действие П1_Щелк(н). Р = Р & н & \" \". КонецДействия.");
    HWND window = windowOf("Окно1"), bar = windowOf("П1");
    ASSERT_TRUE(window && bar);
    EXPECT_TRUE(IsWindowVisible(bar));
    EXPECT_GT(number("в"), 0);
    ASSERT_EQ(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0), 3);
    TBBUTTON b{};
    SendMessageW(bar, TB_GETBUTTON, 1, reinterpret_cast<LPARAM>(&b));
    EXPECT_TRUE(b.fsStyle & TBSTYLE_SEP);
    SendMessageW(bar, TB_GETBUTTON, 2, reinterpret_cast<LPARAM>(&b));
    // Separators take a position but no command number: "Один" is 1, "|" has none, and "Два" at
    // position 2 is command 2.
    EXPECT_EQ(b.idCommand, 2);
    // A real click on the second button.
    RECT rc{};
    // The rectangle is in the toolbar's own client coordinates, which are also what the mouse
    // messages expect, so its centre can be used directly.
    SendMessageW(bar, TB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rc));
    LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(bar, WM_LBUTTONUP, 0, at);
    pump(100);
    EXPECT_EQ(text("Р"), "2 ");
    // Tooltip requests answered from the toolbar that sent them.
    for (const char* name : {"П1", "П2"}) {
        auto* r = dynamic_cast<ToolbarRecord*>(recordOfInstance(static_cast<int>(number(name))));
        ASSERT_TRUE(r && r->tooltipWindow);
        NMTTDISPINFOW d{};
        // The sender's tooltip window is the only difference between the two requests, since the
        // button number is 1 in both.
        d.hdr.hwndFrom = reinterpret_cast<HWND>(r->tooltipWindow);
        d.hdr.idFrom = 1;
        d.hdr.code = TTN_NEEDTEXTW;
        // Toolbar notifications go to the parent window, so the request is sent there.
        // SendMessageW returns after it was handled, and `d` can be read at once.
        SendMessageW(window, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&d));
        ASSERT_TRUE(d.lpszText);
        // Wrapping the literal in std::string compares the characters; two bare pointers would
        // compare addresses.
        EXPECT_EQ(std::wstring(d.lpszText), w(name == std::string("П1") ? "первая" : "вторая"));
    }
    EXPECT_TRUE(boxes.seen().empty());
}

// Items are numbered from 1 in the order of adding, whatever their level: "три" is item 3 although
// it is a child of item 1.
TEST_F(Menus, TreeItemsByNumberTheCurrentItemAndBranches) {
    start(
        "Действие Начало(). Р = \"\". Окно1 Это Модуль(\"Окно\"). Окно1:Положение(0; 0; 400; 500). Окно1:Показать().\n"
        "Д Это Модуль(\"Дерево\"). Д:Создать(Окно1). Д:Добавить(\"один\"). Д:Добавить(\"два\"). Д:ДобавитьВетку(1; \"три\").\n"
        "КонецДействия.\n"
        "Действие Д_СменаТекущегоЭлемента(). Р = Р & Д:ТекущийЭлемент() & \" \". КонецДействия.");
    HWND h = windowOf("Д");
    ASSERT_TRUE(h);
    EXPECT_TRUE(IsWindowVisible(h));
    ASSERT_EQ(SendMessageW(h, TVM_GETCOUNT, 0, 0), 3);
    auto* r = dynamic_cast<TreeRecord*>(recordOfInstance(static_cast<int>(number("Д"))));
    ASSERT_TRUE(r);
    HTREEITEM first = reinterpret_cast<HTREEITEM>(r->items[1]), child = reinterpret_cast<HTREEITEM>(r->items[3]);
    EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageW(h, TVM_GETNEXTITEM, TVGN_ROOT, 0)), first);
    EXPECT_EQ(
        reinterpret_cast<HTREEITEM>(SendMessageW(h, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(child))),
        first);
    EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageW(h, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(first))),
              reinterpret_cast<HTREEITEM>(r->items[2]));
    // Selecting through the control itself, as a user would, must run the program's handler, which
    // records the current item's number.
    SendMessageW(h, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(child));
    pump(50);
    EXPECT_EQ(text("Р"), "3 ");
    auto expanded = [&] {
        return (SendMessageW(h, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(first), TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    };
    bool before = expanded();
    // The member toggles the branch: the first call changes the state and the second restores it,
    // so the test does not depend on how the branch starts.
    member("Д", wd::kShowBranches, {"1"});
    EXPECT_NE(expanded(), before);
    member("Д", wd::kShowBranches, {"1"});
    EXPECT_EQ(expanded(), before);
    member("Д", wd::kClear);
    EXPECT_EQ(SendMessageW(h, TVM_GETCOUNT, 0, 0), 0);
    EXPECT_TRUE(boxes.seen().empty());
}

// Writes a 32 x 32 24-bit bitmap file of one grey.
void writeBitmap(const char* path, unsigned char grey) {
    BITMAPFILEHEADER f{};
    BITMAPINFOHEADER i{};
    i.biSize = sizeof i;
    i.biWidth = 32;
    i.biHeight = 32;
    i.biPlanes = 1;
    i.biBitCount = 24;
    // A row takes 32 × 3 = 96 bytes, already a multiple of 4 as the format demands, so no padding
    // is needed. Equal bytes for blue, green and red make the grey.
    std::vector<unsigned char> pixels(32 * 32 * 3, grey);
    f.bfType = 0x4D42;
    // The pixels follow both headers directly: 14 + 40 = 54 bytes, and with 3072 bytes of pixels
    // the file has 3126.
    f.bfOffBits = sizeof f + sizeof i;
    f.bfSize = f.bfOffBits + static_cast<DWORD>(pixels.size());
    // Binary mode keeps a byte 0x0A from being expanded to two. The stream closes when the
    // function returns, so the file is complete before a program loads it.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&f), sizeof f);
    out.write(reinterpret_cast<const char*>(&i), sizeof i);
    out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
}

// The first toolbar also has a button 1, so the notification must be matched to the second one by
// its sender.
TEST_F(Menus, HighlightImagesOfTheSecondToolbarFollowTheHotButton) {
    writeBitmap("tb_normal.bmp", 0x40);
    writeBitmap("tb_hot.bmp", 0xC0);
    start(
        "Действие Начало(). Окно1 Это Модуль(\"Окно\"). Окно1:Показать().\n"
        "П1 Это Модуль(\"ПанельИнструментов\"). П1:Создать(Окно1). П1:ДобавитьКнопку(\"x\").\n"
        "П2 Это Модуль(\"ПанельИнструментов\"). П2:Создать(Окно1). П2:ДобавитьКнопку(\"а\"). П2:ДобавитьКнопку(\"б\").\n"
        "П2:Значок(1; \"tb_normal.bmp\"). П2:ЗначокПодсветки(1; \"tb_hot.bmp\"). П2:Значок(2; \"tb_normal.jpg\").\n"
        "КонецДействия.");
    HWND window = windowOf("Окно1"), bar = windowOf("П2");
    ASSERT_TRUE(window && bar);
    auto* r = dynamic_cast<ToolbarRecord*>(recordOfInstance(static_cast<int>(number("П2"))));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->imageCount, 2);  // the .jpg gives no image
    ASSERT_GT(r->highlights[1], 0);
    EXPECT_EQ(SendMessageW(bar, TB_GETBITMAP, 1, 0), r->images[1]);
    // Imitates the notification a toolbar sends its parent when the highlighted button changes; 0
    // stands for no button.
    auto hot = [&](int now, int before, DWORD flags) {
        NMTBHOTITEM n{};
        n.hdr.hwndFrom = bar;
        n.hdr.code = TBN_HOTITEMCHANGE;
        n.idNew = now;
        n.idOld = before;
        n.dwFlags = flags;
        SendMessageW(window, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
    };
    hot(1, 0, HICF_MOUSE);
    EXPECT_EQ(SendMessageW(bar, TB_GETBITMAP, 1, 0), r->highlights[1]);
    // Moving from button 1 to button 2 must give button 1 its normal image back, even though
    // button 2 has no highlight image of its own.
    hot(2, 1, HICF_MOUSE);
    EXPECT_EQ(SendMessageW(bar, TB_GETBITMAP, 1, 0), r->images[1]);
    EXPECT_TRUE(boxes.seen().empty());
    std::remove("tb_normal.bmp");
    std::remove("tb_hot.bmp");
}

}  // namespace
