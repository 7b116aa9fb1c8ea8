// The label, button and text box under Windows: programs place them on a
// window, the test reads the real controls back (styles, texts, selection,
// colours by pixels) and drives them with window messages (a button click,
// typing into a text box) through the main loop's routing and the "Window"
// procedure. Every box that shows up is answered by the test (and counts as
// a failure).
#include <windows.h>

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
#include "core/events.h"
#include "core/loader.h"
#include "core/member_call.h"
#include "core/module_table.h"
#include "core/string_pool.h"
#include "core/symbols.h"
#include "core/variables.h"
#include "core/vocabulary.h"
#include "modules/controls.h"
#include "modules/framework.h"
#include "platform/platform.h"
#include "platform/win32/window_hooks.h"
#include "resources/word_ids.h"

using namespace tivar;

namespace {

// Runs small interpreter programs that build windows with controls, then checks the real Win32
// controls against the programs' variables. The fixture prepares the library and arena anew for
// each test; start runs a program to its end, after which its windows stay alive and its event
// actions run only while messages are handled. Tests therefore alternate between sending or
// posting input, calling pump and reading results, often from a text variable to which the actions
// append. member calls a control's module directly through the interpreter's globals, and boxes
// answers dialogs from its own thread so that they do not block a test.
class Controls : public ::testing::Test {
protected:
    void SetUp() override {
        static bool registered = false;
        installLibrary();
        reserveArena();
        if (!registered) platform::registerWindowClasses();
        registered = true;
        pump(20);  // what an earlier test left behind
        // Reset after the pump, not before it: a WM_QUIT left in the queue by an earlier test is
        // taken there and sets quitSeen.
        quitSeen = false;
        platform::clearQuit();
        errorChecking = 1;
    }
    void TearDown() override {
        // Handles what is still queued first, since a late message could yet raise a box.
        // GoogleTest destroys the fixture only after TearDown, so the answerer is still running
        // here. A test that expects a box must clear the list itself before it ends.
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
        // An index of 0 means that scope 0 has no such name; number and text test for it and
        // return an empty value rather than read slot 0.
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
        // For a text the numeric value field holds an index into stringPool, hence the cast. The
        // pool's text is in code page 1251 and is converted before it is compared with the UTF-8
        // literals of the tests.
        return cp1251ToUtf8(std::string(stringPool.text(static_cast<std::uint32_t>(var.value))));
    }
    static void setNumber(const char* utf8, double value) {
        Variable& var = variableTable[variable(utf8)];
        var.value = value;
        var.kind = kNumber;
    }
    // The window of a window or control instance.
    static HWND windowOf(const char* utf8) {
        // A program variable that stands for a module holds its instance number as a plain number,
        // and the record of that instance holds the window handle. The handle is read afresh on
        // each call, which matters when a control makes its window again, as a picture button
        // does.
        ControlRecord* r = recordOfInstance(static_cast<int>(number(utf8)));
        return r ? reinterpret_cast<HWND>(r->window) : nullptr;
    }
    // Calls a member of an instance as a member call does; returns its code.
    static int member(const char* instance, int name, std::vector<std::string> args = {}) {
        // The call goes through globals: the instance, the member's word, and the argument count
        // and texts are set before the dispatcher for the instance's module type runs. Tests find
        // the results in numericResult or textResult and read them before the next call.
        currentInstance = static_cast<int>(number(instance));
        currentMember = word(name);
        if (currentMember.empty()) ADD_FAILURE() << "word " << name << " does not exist in the program's language";
        argumentCount = static_cast<int>(args.size());
        // Arguments are stored last first and counted from 1: with two of them, args[0] goes to
        // argumentTexts[2] and args[1] to argumentTexts[1]. They are passed on as given, so text
        // outside ASCII has to come in already converted with cp.
        for (std::size_t k = 0; k < args.size(); ++k) argumentTexts[args.size() - k] = args[k];
        int code = dispatcherTable[moduleTable[static_cast<std::uint32_t>(currentInstance)].type]();
        // -1: the module does not know the member (or the routine failed).
        if (code == -1) ADD_FAILURE() << "member word " << name << " of " << instance << " gave -1";
        return code;
    }
    static COLORREF pixel(HWND h, int x, int y) {
        HDC dc = GetDC(h);
        // Reads the window's drawn content in client coordinates, so painting must be done by
        // then; a point outside gives CLR_INVALID.
        COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(h, dc);
        return c;
    }
    BoxAnswerer boxes;
};

LONG styleOf(HWND h) { return GetWindowLongW(h, GWL_STYLE); }

std::wstring windowText(HWND h) {
    wchar_t t[256] = L"";
    GetWindowTextW(h, t, 256);
    return t;
}

TEST_F(Controls, LabelTextAndColours) {
    // The first label is read before and after its text is set; the third gets its colours only
    // after it is hidden. A colour number has red in its low byte, so 255 means pure red.
    start(
        "Действие Начало(). Окно1 Это Модуль(\"Окно\"). Окно1:Положение(0; 0; 400; 300). Окно1:Показать().\n"
        "Н Это Модуль(\"НАДПИСЬ\"). Н:Положение(10; 10; 100; 30). Н:Создать(Окно1). а = Н:Текст().\n"
        "Н:Текст(\"Привет\"). б = Н:Текст().\n"
        "Н2 Это Модуль(\"НАДПИСЬ\"). Н2:Положение(150; 10; 100; 30). Н2:Создать(Окно1). Н2:ЦветФона(255).\n"
        "Н3 Это Модуль(\"НАДПИСЬ\"). Н3:Создать(Окно1). Н3:Видимость(0). Н3:ЦветФона(255). Н3:ЦветБукв(255).\n"
        "КонецДействия.");
    HWND label = windowOf("Н"), label2 = windowOf("Н2");
    ASSERT_TRUE(label && label2);
    EXPECT_EQ(text("а"), "Label");
    EXPECT_EQ(text("б"), "Привет");
    EXPECT_EQ(windowText(label), w("Привет"));
    EXPECT_TRUE(styleOf(label) & SS_NOTIFY);
    EXPECT_TRUE(IsWindowVisible(label));
    EXPECT_FALSE(IsWindowVisible(windowOf("Н3")));  // the colours do not show a hidden label
    // Painting happens through messages, so the pixels are right only after a pump. Both labels
    // are 100 by 30, which puts (98, 28) just inside the bottom right corner, where the short text
    // does not reach.
    pump(150);
    // Default colours: the parent's background shows through; after
    // "ЦветФона" the label is painted opaque in its colour.
    EXPECT_EQ(pixel(label, 98, 28), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(pixel(label2, 98, 28), RGB(255, 0, 0));
}

TEST_F(Controls, TheDefaultButtonAndAClick) {
    start(
        "Действие Начало(). Р = \"\". Окно1 Это Модуль(\"Окно\"). Окно1:Показать().\n"
        "Кнопка1 Это Модуль(\"Кнопка\"). Кнопка1:ПоУмолчанию(1). Кнопка1:Создать(Окно1). Кнопка1:Заголовок(\"Пуск\").\n"
        "Кнопка2 Это Модуль(\"Кнопка\"). Кнопка2:Положение(120; 10; 100; 50). Кнопка2:Создать(Окно1).\n"
        "Кнопка2:ПоУмолчанию(1). а = Кнопка1:Заголовок(). КонецДействия.\n"
        "Действие Кнопка1_Щелк(). Р = Р & \"щелк \". КонецДействия.\n"
        "Действие Кнопка2_Щелк(). Р = Р & \"второй \". КонецДействия.");
    HWND b1 = windowOf("Кнопка1"), b2 = windowOf("Кнопка2");
    ASSERT_TRUE(b1 && b2);
    // The low four bits hold the button type as one number, not as separate flags, so they are
    // masked and compared whole.
    EXPECT_EQ(styleOf(b1) & 0xF, BS_DEFPUSHBUTTON);
    EXPECT_NE(styleOf(b2) & 0xF, BS_DEFPUSHBUTTON);  // set after "Создать": no change
    EXPECT_TRUE(styleOf(b2) & BS_PUSHLIKE);
    EXPECT_EQ(text("а"), "Пуск");
    // BM_CLICK acts out a press and release, so the control itself notifies its parent. The pump
    // after each click lets queued work finish before the next one, which fixes the order of the
    // words in Р.
    SendMessageW(b1, BM_CLICK, 0, 0);
    pump(50);
    SendMessageW(b2, BM_CLICK, 0, 0);
    pump(50);
    EXPECT_EQ(text("Р"), "щелк второй ");
}

// Writes an 8 x 8 24-bit bitmap file of one colour.
void writeBitmap(const char* path) {
    // Three bytes for each of 8 pixels make rows of 24 bytes, already a multiple of 4, so the rows
    // need no padding. The file is 14 + 40 + 192 = 246 bytes, with the pixels starting at offset
    // 54. biSizeImage may stay 0 for an uncompressed bitmap.
    BITMAPFILEHEADER f{};
    BITMAPINFOHEADER i{};
    i.biSize = sizeof i;
    i.biWidth = 8;
    i.biHeight = 8;
    i.biPlanes = 1;
    i.biBitCount = 24;
    std::vector<unsigned char> pixels(8 * 8 * 3, 0x80);
    f.bfType = 0x4D42;
    f.bfOffBits = sizeof f + sizeof i;
    f.bfSize = f.bfOffBits + static_cast<DWORD>(pixels.size());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&f), sizeof f);
    out.write(reinterpret_cast<const char*>(&i), sizeof i);
    out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
}

TEST_F(Controls, PictureButtonsBeforeAndAfterCreation) {
    writeBitmap("knopka.bmp");
    start(
        "Действие Начало(). Р = \"\". Окно1 Это Модуль(\"Окно\"). Окно1:Показать().\n"
        "К1 Это Модуль(\"Кнопка\"). а = К1:Картинка(\"knopka.bmp\"). К1:Создать(Окно1).\n"
        "К2 Это Модуль(\"Кнопка\"). К2:Положение(120; 10; 100; 50). К2:Создать(Окно1). КонецДействия.\n"
        "Действие К2_Щелк(). Р = Р & \"щелк \". КонецДействия.");
    EXPECT_EQ(text("а"), "knopka.bmp");
    HWND b1 = windowOf("К1"), b2 = windowOf("К2");
    ASSERT_TRUE(b1 && b2);
    EXPECT_TRUE(styleOf(b1) & BS_BITMAP);
    EXPECT_TRUE(SendMessageW(b1, BM_GETIMAGE, IMAGE_BITMAP, 0));
    member("К2", wd::kPicture, {"knopka.bmp"});
    HWND made = windowOf("К2");
    EXPECT_NE(made, b2);  // made again as a picture button
    EXPECT_FALSE(IsWindow(b2));
    EXPECT_TRUE(styleOf(made) & BS_BITMAP);
    SendMessageW(made, BM_CLICK, 0, 0);
    pump(50);
    EXPECT_EQ(text("Р"), "щелк ");
}

TEST_F(Controls, TextBoxStylesSelectionAndTyping) {
    start(
        "Действие Начало(). Р = \"\". Окно1 Это Модуль(\"Окно\"). Окно1:Показать().\n"
        "Т1 Это Модуль(\"Текст\"). Т1:Пароль(1). Т1:Многострочный(1). Т1:Создать(Окно1).\n"
        "Т2 Это Модуль(\"Текст\"). Т2:Многострочный(1). Т2:Положение(10; 50; 200; 100). Т2:Создать(Окно1).\n"
        "Т3 Это Модуль(\"Текст\"). Т3:Положение(10; 160; 200; 26). Т3:Создать(Окно1). а = Т3:Текст(\"слово\").\n"
        "КонецДействия.");
    HWND t1 = windowOf("Т1"), t2 = windowOf("Т2"), t3 = windowOf("Т3");
    ASSERT_TRUE(t1 && t2 && t3);
    // Password over multi-line: a one-line password box.
    EXPECT_TRUE(styleOf(t1) & ES_PASSWORD);
    EXPECT_FALSE(styleOf(t1) & ES_MULTILINE);
    EXPECT_TRUE(styleOf(t2) & ES_MULTILINE);
    EXPECT_EQ(SendMessageW(t2, EM_GETLIMITTEXT, 0, 0), 1048575);
    EXPECT_EQ(text("а"), "");  // the previous text
    EXPECT_EQ(windowText(t3), w("слово"));
    SendMessageW(t3, EM_SETSEL, 2, 2);
    // EM_SETSEL counts positions from 0 and the module from 1, so a caret at 2 is reported as 3.
    // The module's return code is checked apart from the value, which arrives in numericResult.
    EXPECT_EQ(member("Т3", wd::kSelStart), 2);
    EXPECT_EQ(numericResult, 3);
    // Start 1 and length 5 cover the whole of «слово», which has five letters, so the selected
    // text read next is the full word.
    member("Т3", wd::kSelStart, {"1"});
    member("Т3", wd::kSelLength, {"5"});
    EXPECT_EQ(member("Т3", wd::kSelText), 3);
    EXPECT_EQ(cp1251ToUtf8(textResult), "слово");
    member("Т3", wd::kSelText, {cp("СЛОВА")});  // replaces the selection
    EXPECT_EQ(windowText(t3), w("СЛОВА"));
    // Works only if the replacement went in as an undoable edit; setting the whole text with
    // WM_SETTEXT would clear the edit control's undo state.
    member("Т3", wd::kUndo);  // undone
    EXPECT_EQ(windowText(t3), w("слово"));
}

TEST_F(Controls, TypingRaisesTheTextChange) {
    start(
        "Действие Начало(). Р = \"\". Окно1 Это Модуль(\"Окно\"). Окно1:Показать().\n"
        "Т Это Модуль(\"Текст\"). Т:Создать(Окно1). КонецДействия.\n"
        "Действие Т_ПриИзмененииТекста(). Р = Р & \"изм \". КонецДействия.");
    HWND t = windowOf("Т");
    ASSERT_TRUE(t);
    // The character goes straight to the control without a key press before it, so the action is
    // raised by the change of text alone. One character gives one «изм ».
    SendMessageW(t, WM_CHAR, L'ы', 1);
    pump(50);
    EXPECT_EQ(text("Р"), "изм ");
    EXPECT_EQ(windowText(t), L"\x044B");
}

TEST_F(Controls, TabMovesInCreationOrderEnterPressesTheDefaultButtonKeysStillRaiseTheirEvents) {
    // Made in the order: name box, label, multi-line box, default button,
    // drop-down list.
    start(
        "Действие Начало(). Р = \"\". Окно1 Это Модуль(\"Окно\"). Окно1:Показать().\n"
        "Имя Это Модуль(\"Текст\"). Имя:Положение(10; 10; 100; 24). Имя:Создать(Окно1).\n"
        "Н Это Модуль(\"Надпись\"). Н:Положение(10; 40; 100; 20). Н:Создать(Окно1).\n"
        "Заметка Это Модуль(\"Текст\"). Заметка:Многострочный(1). Заметка:Положение(10; 70; 200; 80).\n"
        "Заметка:Создать(Окно1).\n"
        "Кн Это Модуль(\"Кнопка\"). Кн:ПоУмолчанию(1). Кн:Положение(220; 10; 80; 30). Кн:Создать(Окно1).\n"
        "Город Это Модуль(\"Выбор\"). Город:Положение(220; 50; 100; 120). Город:Создать(Окно1).\n"
        "Город:ДобавитьЭлемент(\"Тула\"). Город:ДобавитьЭлемент(\"Орёл\"). КонецДействия.\n"
        "Действие Имя_КлавишаВниз(к). Р = Р & \"клавиша\" & к & \" \". КонецДействия.\n"
        "Действие Кн_Щелк(). Р = Р & \"щелк \". КонецДействия.");
    HWND name = windowOf("Имя"), note = windowOf("Заметка"), city = windowOf("Город");
    ASSERT_TRUE(name && note && city);
    auto key = [](HWND h, WPARAM k) {
        // Posted, not sent: pump offers queued messages to loopMessageRouter, while a sent message
        // would go straight to the window procedure and past it.
        PostMessageW(h, WM_KEYDOWN, k, 1);
        pump(50);
    };
    SetForegroundWindow(windowOf("Окно1"));
    SetFocus(name);
    ASSERT_EQ(GetFocus(), name);
    key(name, VK_TAB);  // over the label to the multi-line box
    EXPECT_EQ(GetFocus(), note);
    EXPECT_EQ(text("Р"), "клавиша9 ");  // the key's event first
    key(note, VK_TAB);                  // a multi-line box keeps Tab and Enter for itself
    key(note, VK_RETURN);
    EXPECT_EQ(GetFocus(), note);
    EXPECT_EQ(text("Р"), "клавиша9 ");
    SetFocus(name);
    key(name, VK_RETURN);  // Enter in the name box: the default button
    EXPECT_EQ(text("Р"), "клавиша9 клавиша13 щелк ");
    key(name, 'A');  // other keys are the box's and raise their event once
    EXPECT_EQ(text("Р"), "клавиша9 клавиша13 щелк клавиша65 ");
    SetFocus(city);
    key(city, VK_TAB);  // from the last control round to the first
    EXPECT_EQ(GetFocus(), name);
    // An open drop-down list keeps Enter (it closes the list); a closed one
    // lets it press the default button.
    SetFocus(city);
    SendMessageW(city, CB_SHOWDROPDOWN, TRUE, 0);
    // The test goes on only with the list really open; otherwise the next Enter would press the
    // button and the check would say nothing about open lists.
    ASSERT_TRUE(SendMessageW(city, CB_GETDROPPEDSTATE, 0, 0));
    key(city, VK_RETURN);
    EXPECT_EQ(text("Р"), "клавиша9 клавиша13 щелк клавиша65 ");
    EXPECT_FALSE(SendMessageW(city, CB_GETDROPPEDSTATE, 0, 0));
    key(city, VK_RETURN);
    EXPECT_EQ(text("Р"), "клавиша9 клавиша13 щелк клавиша65 щелк ");
    SetFocus(name);
    // A cell editor that takes the key has it before the form: no move.
    cellEditorKey = [](std::uintptr_t, std::uintptr_t k) { return k == VK_TAB; };
    key(name, VK_TAB);
    // The hook is a global, so it is taken away before the checks that follow; left in place it
    // would claim Tab in later tests too.
    cellEditorKey = nullptr;
    EXPECT_EQ(GetFocus(), name);
    EXPECT_TRUE(boxes.seen().empty());
}

TEST_F(Controls, TextBoxFiles) {
    const char* big = "big.txt";
    const char* kept = "kept.txt";
    {
        // The inner block closes the stream, so the whole file is written before the program opens
        // it. Binary mode keeps each line at exactly 10 bytes: 300 * 1024 / 10 = 30720 lines, or
        // 307200 bytes.
        std::ofstream out(big, std::ios::binary);
        for (int i = 0; i < 300 * 1024 / 10; ++i) out << "line 123\r\n";
        std::ofstream(kept, std::ios::binary) << "old";
    }
    start(
        "Действие Начало(). Окно1 Это Модуль(\"Окно\").\n"
        "Т Это Модуль(\"Текст\"). Т:Многострочный(1). Т:Создать(Окно1). Т:Открыть(\"big.txt\"). а = Т:Сохранить(\"copy.txt\").\n"
        "П Это Модуль(\"Текст\"). П:Создать(Окно1). б = 7. б = П:Сохранить(\"kept.txt\"). КонецДействия.");
    HWND t = windowOf("Т");
    ASSERT_TRUE(t);
    // Line ends count as two characters, so the length in characters equals the file's 307200
    // bytes.
    EXPECT_EQ(GetWindowTextLengthW(t), 300 * 1024 / 10 * 10 + 0);
    EXPECT_EQ(number("а"), 1);
    std::ifstream a(big, std::ios::binary), b("copy.txt", std::ios::binary), k(kept, std::ios::binary);
    std::stringstream sa, sb, sk;
    sa << a.rdbuf();
    sb << b.rdbuf();
    sk << k.rdbuf();
    EXPECT_EQ(sa.str(), sb.str());
    EXPECT_EQ(sk.str(), "old");  // an empty box leaves the file untouched
}

TEST_F(Controls, CheckBoxClicksAndOptionButtonsClearEachOther) {
    start(
        "Действие Начало(). Р = \"\". Окно1 Это Модуль(\"Окно\"). Окно1:Показать().\n"
        "Ф Это Модуль(\"ФЛАЖОК\"). Ф:Создать(Окно1). а = Ф:Значение(1). б = Ф:Текст(\"Флаг\").\n"
        "П1 Это Модуль(\"ПЕРЕКЛЮЧАТЕЛЬ\"). П1:Положение(10; 40; 100; 20). П1:Создать(Окно1).\n"
        "П2 Это Модуль(\"ПЕРЕКЛЮЧАТЕЛЬ\"). П2:Положение(10; 70; 100; 20). П2:Создать(Окно1). П1:Значение(1).\n"
        "КонецДействия.\n"
        "Действие Ф_Щелк(). Р = Р & \"щелк\" & Ф:Значение() & \" \". КонецДействия.");
    HWND check = windowOf("Ф"), o1 = windowOf("П1"), o2 = windowOf("П2");
    ASSERT_TRUE(check && o1 && o2);
    EXPECT_EQ(number("а"), 1);
    EXPECT_EQ(text("б"), "Флаг");
    EXPECT_EQ(windowText(check), w("Флаг"));
    EXPECT_EQ(windowText(o1), L"Option");
    EXPECT_EQ(styleOf(check) & 0xF, BS_AUTOCHECKBOX);
    EXPECT_EQ(styleOf(o1) & 0xF, BS_AUTORADIOBUTTON);
    pump(50);
    // A click raises "_Щелк" twice: before the state changes (mouse down,
    // from the loop) and after it (the control's notification).
    PostMessageW(check, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageW(check, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    pump(100);
    // The box starts checked by Значение(1), so the action that runs before the change reads 1 and
    // the one after it reads 0.
    EXPECT_EQ(text("Р"), "щелк1 щелк0 ");
    EXPECT_EQ(member("Ф", wd::kValue), 1);
    EXPECT_EQ(numericResult, 0);
    EXPECT_EQ(SendMessageW(o1, BM_GETCHECK, 0, 0), BST_CHECKED);
    PostMessageW(o2, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageW(o2, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    pump(100);
    // An automatic radio button clears the others of its group itself, without a call of the
    // module.
    EXPECT_EQ(SendMessageW(o2, BM_GETCHECK, 0, 0), BST_CHECKED);
    // The module must report the state the control has now, not the 1 that the program set
    // earlier.
    member("П1", wd::kValue);
    EXPECT_EQ(numericResult, 0);  // cleared by the click on the other one
}

// Whether two colours differ by at most 2 in each channel (JPEG rounding).
bool closeColour(COLORREF a, COLORREF b) {
    // The channels are widened to int, so the subtraction works in either order. 255 against 253
    // passes, 255 against 252 does not.
    auto d = [](int x, int y) { return x > y ? x - y : y - x; };
    return d(GetRValue(a), GetRValue(b)) <= 2 && d(GetGValue(a), GetGValue(b)) <= 2 &&
           d(GetBValue(a), GetBValue(b)) <= 2;
}

// A 96 x 96 JPEG: red, its right half blue.
const unsigned char kJpeg[] = {
    0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 0x4a, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00,
    0x00, 0xff, 0xdb, 0x00, 0x43, 0x00, 0x02, 0x01, 0x01, 0x01, 0x01, 0x01, 0x02, 0x01, 0x01, 0x01, 0x02, 0x02, 0x02,
    0x02, 0x02, 0x04, 0x03, 0x02, 0x02, 0x02, 0x02, 0x05, 0x04, 0x04, 0x03, 0x04, 0x06, 0x05, 0x06, 0x06, 0x06, 0x05,
    0x06, 0x06, 0x06, 0x07, 0x09, 0x08, 0x06, 0x07, 0x09, 0x07, 0x06, 0x06, 0x08, 0x0b, 0x08, 0x09, 0x0a, 0x0a, 0x0a,
    0x0a, 0x0a, 0x06, 0x08, 0x0b, 0x0c, 0x0b, 0x0a, 0x0c, 0x09, 0x0a, 0x0a, 0x0a, 0xff, 0xdb, 0x00, 0x43, 0x01, 0x02,
    0x02, 0x02, 0x02, 0x02, 0x02, 0x05, 0x03, 0x03, 0x05, 0x0a, 0x07, 0x06, 0x07, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a,
    0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a,
    0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a,
    0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0xff, 0xc0, 0x00, 0x11, 0x08, 0x00, 0x60, 0x00, 0x60, 0x03, 0x01, 0x11, 0x00,
    0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xff, 0xc4, 0x00, 0x15, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0xff, 0xc4, 0x00, 0x14, 0x10, 0x01, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xc4, 0x00, 0x17, 0x01, 0x01,
    0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0a, 0x08, 0x09,
    0xff, 0xc4, 0x00, 0x14, 0x11, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0xff, 0xda, 0x00, 0x0c, 0x03, 0x01, 0x00, 0x02, 0x11, 0x03, 0x11, 0x00, 0x3f, 0x00, 0x8b, 0xd9,
    0x4d, 0xdf, 0xc0, 0x00, 0x00, 0x00, 0x12, 0x1a, 0xaa, 0x13, 0x5e, 0x00, 0x00, 0x00, 0x02, 0xbc, 0x4a, 0xba, 0x94,
    0x00, 0x00, 0x00, 0x00, 0x48, 0x6a, 0xa8, 0x4d, 0x78, 0x00, 0x00, 0x00, 0x0a, 0xf1, 0x2a, 0xea, 0x50, 0x00, 0x00,
    0x00, 0x01, 0x21, 0xaa, 0xa1, 0x35, 0xe0, 0x00, 0x00, 0x00, 0x2b, 0xc4, 0xab, 0xa9, 0x40, 0x00, 0x00, 0x00, 0x04,
    0x86, 0xaa, 0x84, 0xd7, 0x80, 0x00, 0x00, 0x00, 0xaf, 0x12, 0xae, 0xa5, 0x00, 0x00, 0x00, 0x00, 0x12, 0x1a, 0xaa,
    0x13, 0x5e, 0x00, 0x00, 0x00, 0x02, 0xbc, 0x4a, 0xba, 0x94, 0x00, 0x00, 0x00, 0x00, 0x48, 0x6a, 0xa8, 0x4d, 0x78,
    0x00, 0x00, 0x00, 0x0a, 0xf1, 0x2a, 0xea, 0x50, 0x00, 0x00, 0x00, 0x01, 0x21, 0xaa, 0xa1, 0x35, 0xe0, 0x00, 0x00,
    0x00, 0x2b, 0xc4, 0xab, 0xa9, 0x40, 0x00, 0x00, 0x00, 0x04, 0x86, 0xaa, 0x84, 0xd7, 0x80, 0x00, 0x00, 0x00, 0xaf,
    0x12, 0xae, 0xa5, 0x00, 0x00, 0x00, 0x00, 0x12, 0x1a, 0xaa, 0x13, 0x5e, 0x00, 0x00, 0x00, 0x02, 0xbc, 0x4a, 0xba,
    0x94, 0x00, 0x00, 0x00, 0x00, 0x48, 0x6a, 0xa8, 0x4d, 0x78, 0x00, 0x00, 0x00, 0x0a, 0xf1, 0x2a, 0xea, 0x50, 0x00,
    0x00, 0x00, 0x01, 0x21, 0xaa, 0xa1, 0x35, 0xe0, 0x00, 0x00, 0x00, 0x2b, 0xc4, 0xab, 0xa9, 0x40, 0x00, 0x00, 0x00,
    0x04, 0x86, 0xaa, 0x84, 0xd7, 0x80, 0x00, 0x00, 0x00, 0xff, 0xd9};

TEST_F(Controls, APictureIsDrawnAtItsNaturalSizeAndAFailureReportedOnce) {
    {
        std::ofstream out("pic96.jpg", std::ios::binary);
        out.write(reinterpret_cast<const char*>(kJpeg), sizeof kJpeg);
    }
    // A file left under this name could make the failing read below succeed.
    std::remove("none.jpg");
    start(
        "Действие Начало(). Окно1 Это Модуль(\"Окно\"). Окно1:ЦветФона(65280). Окно1:Положение(0; 0; 400; 300).\n"
        "К Это Модуль(\"Картинка\"). К:Создать(Окно1). К:Рисунок(\"pic96.jpg\"). Окно1:Показать(). КонецДействия.");
    HWND p = windowOf("К");
    ASSERT_TRUE(p);
    pump(200);
    // The picture turns from red to blue at x = 48. At natural size (10, 10) is red, and (93, 93)
    // lies just inside the bottom right corner of the 96 by 96 pixels, in the blue half.
    EXPECT_TRUE(closeColour(pixel(p, 10, 10), RGB(255, 0, 0))) << std::hex << pixel(p, 10, 10);
    EXPECT_TRUE(closeColour(pixel(p, 93, 93), RGB(0, 0, 255))) << std::hex << pixel(p, 93, 93);
    EXPECT_EQ(pixel(p, 120, 50), RGB(0, 255, 0));  // outside the image: the window's own background
    EXPECT_EQ(pixel(p, 50, 150), RGB(0, 255, 0));
    // An unreadable file: one box, however often it repaints.
    member("К", wd::kPicture_674, {"none.jpg"});
    // A box holds this thread until the answerer replies from its own. The second pump follows a
    // forced repaint, which would show another box if the failure were not remembered.
    pump(400);
    InvalidateRect(p, nullptr, TRUE);
    pump(400);
    std::vector<std::wstring> seen = boxes.seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].rfind(L"Could not read file", 0), 0u);
    // This box was expected; TearDown would otherwise count it as a failure.
    boxes.clear();
}

TEST_F(Controls, ListAndComboItemsCountFromOne) {
    // Three items less the first leave «два» and «три», counted 1 and 2. Adding a fourth and
    // replacing item 2 gives «два», «ТРИ», «четыре», hence «ТРИ,3». In the combo box the number of
    // the current item is 0 until Значение(2) selects one.
    start(
        "Действие Начало(). Окно1 Это Модуль(\"Окно\"). Окно1:Показать().\n"
        "С Это Модуль(\"СПИСОК\"). С:Создать(Окно1). Выб Это Модуль(\"ВЫБОР\"). Выб:Положение(150; 10; 100; 200). Выб:Создать(Окно1).\n"
        "С:ДобавитьЭлемент(\"один\"). С:ДобавитьЭлемент(\"два\"). С:ДобавитьЭлемент(\"три\"). С:УдалитьЭлемент(1).\n"
        "а = С:Текст(1) & \",\" & С:Текст(2) & \",\" & С:ВсегоЭлементов().\n"
        "С:ДобавитьЭлемент(\"четыре\"). С:Элемент(2; \"ТРИ\"). б = С:Текст(2) & \",\" & С:ВсегоЭлементов().\n"
        "вв = С:Значение(2). г = С:Значение(). д = С:Значение(0). е = С:Значение(). ж = С:Значение(9).\n"
        "Выб:ДобавитьЭлемент(\"один\"). Выб:ДобавитьЭлемент(\"два\"). Выб:ДобавитьЭлемент(\"три\"). Выб:УдалитьЭлемент(1).\n"
        "з = Выб:Элемент(1) & \",\" & Выб:Элемент(2) & \",\" & Выб:ВсегоЭлементов() & \",\" & Выб:НомерЭлемента().\n"
        "кк = Выб:Значение(2). л = Выб:НомерЭлемента(). КонецДействия.");
    ASSERT_TRUE(windowOf("С") && windowOf("Выб"));
    EXPECT_EQ(text("а"), "два,три,2");
    EXPECT_EQ(text("б"), "ТРИ,3");  // replaced in place
    EXPECT_EQ(number("вв"), 2);
    EXPECT_EQ(number("г"), 2);
    EXPECT_EQ(number("д"), 0);  // the selection cleared
    EXPECT_EQ(number("е"), 0);
    EXPECT_EQ(number("ж"), 0);  // out of range
    EXPECT_EQ(text("з"), "два,три,2,0");
    EXPECT_EQ(number("кк"), 2);
    EXPECT_EQ(number("л"), 2);
    // The two low bits together hold the combo box kind, with CBS_DROPDOWNLIST equal to 3, so
    // testing for a single bit would also accept another kind.
    EXPECT_EQ(styleOf(windowOf("Выб")) & 3, CBS_DROPDOWNLIST);
    EXPECT_TRUE(styleOf(windowOf("С")) & LBS_NOTIFY);
}

TEST_F(Controls, ListDoubleClickAndComboSelectionRaiseTheirEvents) {
    start(
        "Действие Начало(). Р = \"\". Окно1 Это Модуль(\"Окно\"). Окно1:Показать().\n"
        "С Это Модуль(\"СПИСОК\"). С:Создать(Окно1). С:ДобавитьЭлемент(\"один\").\n"
        "Выб Это Модуль(\"ВЫБОР\"). Выб:Положение(150; 10; 100; 200). Выб:Создать(Окно1).\n"
        "Выб:ДобавитьЭлемент(\"а\"). Выб:ДобавитьЭлемент(\"б\").\n"
        "КонецДействия.\n"
        "Действие С_Щелк2раза(). Р = Р & \"двойной \". КонецДействия.\n"
        "Действие Выб_СменаТекущегоЭлемента(). Р = Р & \"выбор\" & Выб:НомерЭлемента() & \" \". КонецДействия.");
    HWND list = windowOf("С"), combo = windowOf("Выб"), window = windowOf("Окно1");
    ASSERT_TRUE(list && combo && window);
    pump(50);
    // The loop raises the double click for the list box's own window.
    PostMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    pump(100);
    // A new selection reaches the parent as the combo box's notification.
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    // CB_SETCURSEL changes the selection without a notification, so the test sends the one a
    // user's choice would cause. Index 1 counts from 0 and is read by the action as item 2.
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    pump(50);
    EXPECT_EQ(text("Р"), "двойной выбор2 ");
}

TEST_F(Controls, Screenshot) {
    // The window is shown only after the controls are made, and the last Положение replaces the
    // first, so it ends at 360 by 260.
    start(
        "Действие Начало(). Окно1 Это Модуль(\"Окно\"). Окно1:Заголовок(\"Элементы\"). Окно1:Положение(0; 0; 360; 220).\n"
        "Н Это Модуль(\"НАДПИСЬ\"). Н:Положение(10; 10; 150; 24). Н:Создать(Окно1). Н:Текст(\"Имя:\").\n"
        "Т Это Модуль(\"Текст\"). Т:Положение(170; 10; 160; 26). Т:Создать(Окно1). Т:Текст(\"Иван\").\n"
        "Н2 Это Модуль(\"НАДПИСЬ\"). Н2:Положение(10; 50; 150; 24). Н2:Создать(Окно1). Н2:Текст(\"Цветная\"). Н2:ЦветФона(65535).\n"
        "К Это Модуль(\"Кнопка\"). К:ПоУмолчанию(1). К:Положение(170; 120; 100; 40). К:Создать(Окно1). К:Заголовок(\"Готово\").\n"
        "Ф Это Модуль(\"ФЛАЖОК\"). Ф:Положение(10; 90; 150; 20). Ф:Создать(Окно1). Ф:Текст(\"Запомнить\"). Ф:Значение(1).\n"
        "П Это Модуль(\"ПЕРЕКЛЮЧАТЕЛЬ\"). П:Положение(10; 120; 150; 20). П:Создать(Окно1). П:Заголовок(\"Вариант\").\n"
        "С Это Модуль(\"СПИСОК\"). С:Положение(10; 150; 150; 60). С:Создать(Окно1). С:ДобавитьЭлемент(\"Первый\").\n"
        "С:ДобавитьЭлемент(\"Второй\"). С:Значение(2).\n"
        "Выб Это Модуль(\"ВЫБОР\"). Выб:Положение(170; 60; 160; 100). Выб:Создать(Окно1). Выб:ДобавитьЭлемент(\"Москва\"). Выб:Значение(1).\n"
        "Окно1:Положение(0; 0; 360; 260). Окно1:Показать(). КонецДействия.");
    pump(300);
    // With the variable set, the window stays on screen for that many milliseconds. No messages
    // are handled meanwhile, and the watchdog still ends the process 120 seconds after its start,
    // so a long hold can cut the run short.
    if (const char* hold = getenv("TIVAR_SHOT_HOLD")) Sleep(static_cast<DWORD>(atoi(hold)));
    EXPECT_TRUE(windowOf("К"));
}

}  // namespace
