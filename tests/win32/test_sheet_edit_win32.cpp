// The sheet window's editing under Win32, driven by the messages a user's
// keys and clicks produce (posted to the windows and handled by the same
// loop as tivar.exe's): the CellEditor's open, commit and cancel paths and
// their events, the arrows across a merged range, and TextMode's keys,
// selection, clipboard and undo.
#include "tests/win32/sheet_support_win32.h"

#include <thread>

#include "modules/win32_support.h"
#include "sheet/sheet_view.h"
#include "sheet/sheet_window_win32.h"

using namespace tivar;

namespace {

// 6 columns × 10 rows at (0, 0) of the window, no client edge: cell (r, c)
// lies at ((c - 1) × 60, (r - 1) × 18). Every event appends to Р.
std::string gridProgram(const std::string& setup = "", const std::string& onOpen = "Р = Р & \"откр \".") {
    return "Действие Начало(). Р = \"\". Окно1 Это Модуль(\"Окно\"). Окно1:Положение(0; 0; 600; 450). Окно1:Показать().\n"
           "Л Это Модуль(\"ЛИСТ\"). Л:ВИД(0). Л:Положение(0; 0; 560; 380). Л:Создать(Окно1).\n"
           "Л:КоличествоКолонок(6). Л:КоличествоСтрок(10). Л:Установить(2; 2; \"старое\").\n"
           "Л:ТекущаяЯчейка(1; 1). Л:Показать(). Л:Фокус().\n" +
           setup +
           "\nКонецДействия.\n"
           "Действие Л_ОткрытиеЯчейки(). " +
           onOpen +
           " КонецДействия.\n"
           "Действие Л_ЗакрытиеЯчейки(к). Р = Р & \"закр\" & к & \" \". КонецДействия.\n"
           "Действие Л_ОТМЕНАВВОДА(). Р = Р & \"отмена \". КонецДействия.\n"
           "Действие Л_Щелк(). Р = Р & \"щелк\" & Л:ТекущаяСтрока() & \",\" & Л:ТекущаяКолонка() & \" \". КонецДействия.\n"
           "Действие _ВыборЯчейки(с; к). Р = Р & \"выбор\" & с & \",\" & к & \" \". КонецДействия.\n";
}

LPARAM cellPoint(int row, int column) { return MAKELPARAM((column - 1) * 60 + 20, (row - 1) * 18 + 8); }

void key(HWND h, WPARAM vk) {
    PostMessageW(h, WM_KEYDOWN, vk, 1);
    PostMessageW(h, WM_KEYUP, vk, 0xC0000001);
    pump(40);
}

void typeText(HWND h, const char* utf8) {
    for (wchar_t c : w(utf8)) PostMessageW(h, WM_CHAR, c, 1);
    pump(40);
}

void click(HWND h, LPARAM at) {
    PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(h, WM_LBUTTONUP, 0, at);
    pump(60);
}

std::wstring windowText(HWND h) {
    wchar_t buffer[256] = {};
    GetWindowTextW(h, buffer, 256);
    return buffer;
}

// Holds Ctrl or Shift in the thread's key state while it lives, as the
// keyboard does for the messages that follow.
class HeldKey {
public:
    explicit HeldKey(int vk) : vk_(vk) { set(0x80); }
    ~HeldKey() { set(0); }

private:
    void set(BYTE state) {
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[vk_] = state;
        SetKeyboardState(keys);
    }
    int vk_;
};

TEST_F(SheetWindow, EditorClosingsStoreOrKeepTheTextAndSayHow) {
    struct Case {
        const char* how;
        WPARAM key;  // 0: a click on cell (5, 4)
        const char* value;
        const char* log;
    } cases[] = {
        {"Enter", VK_RETURN, "новое", "откр закр1 "},
        {"Tab", VK_TAB, "новое", "откр закр1 "},
        {"Esc", VK_ESCAPE, "старое", "откр отмена "},
        {"a click elsewhere", 0, "новое", "откр закр0 щелк5,4 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        start(gridProgram("Л:ОткрытьЯчейку(2; 2)."));
        SheetRecord& s = sheet();
        ASSERT_EQ(s.editorOpen, 1);
        HWND editor = hwndOf(s.cellEditor);
        EXPECT_EQ(windowText(editor), w("старое"));
        EXPECT_EQ(GetFocus(), editor);
        typeText(editor, "новое");  // all the text was selected: replaced
        if (c.key)
            key(editor, c.key);
        else
            click(sheetHwnd(), cellPoint(5, 4));
        EXPECT_EQ(s.editorOpen, 0);
        EXPECT_FALSE(IsWindow(editor));
        EXPECT_EQ(cell(2, 2), c.value);
        EXPECT_EQ(text("Р"), c.log);
        EXPECT_EQ(GetFocus(), sheetHwnd()) << "the sheet has the keys again";
    }
}

TEST_F(SheetWindow, EditorOpensOnTheValueTheOpeningActionSet) {
    start(gridProgram("Л:ОткрытьЯчейку(2; 2).", "Л:Установить(2; 2; \"из действия\")."));
    SheetRecord& s = sheet();
    ASSERT_EQ(s.editorOpen, 1);
    EXPECT_EQ(windowText(hwndOf(s.cellEditor)), w("из действия"));
    key(hwndOf(s.cellEditor), VK_ESCAPE);
    EXPECT_EQ(cell(2, 2), "из действия");
}

TEST_F(SheetWindow, EditorKeepsAValueLongerThanItsTypingLimit) {
    start(gridProgram());
    SheetRecord& s = sheet();
    std::string value(3000, 'x');
    value += "конец";
    ASSERT_TRUE(setPoolText(cellAt(s, 2, 2)->value, cp(value.c_str())));
    openCellEditor(s, 2, 2);
    ASSERT_EQ(s.editorOpen, 1);
    key(hwndOf(s.cellEditor), VK_RETURN);
    EXPECT_EQ(s.editorOpen, 0);
    EXPECT_EQ(cell(2, 2), value) << "opening and closing a cell keeps its whole text";
}

TEST_F(SheetWindow, EditorFollowsTheCellsLayout) {
    struct Case {
        const char* setup;
        bool right, wantsReturn;
    } cases[] = {
        {"", false, false},
        {"Л:ГорПоложение(2; 2; 3).", true, false},
        {"Л:ГорПоложение(2; 2; 2).", true, false},
        {"Л:Перенос(2; 2; 1).", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup);
        start(gridProgram(std::string(c.setup) + " Л:ОткрытьЯчейку(2; 2)."));
        SheetRecord& s = sheet();
        ASSERT_EQ(s.editorOpen, 1);
        HWND editor = hwndOf(s.cellEditor);
        LONG style = GetWindowLongW(editor, GWL_STYLE);
        EXPECT_EQ((style & ES_RIGHT) != 0, c.right);
        EXPECT_EQ((style & ES_WANTRETURN) != 0, c.wantsReturn);
        RECT rc;
        GetWindowRect(editor, &rc);
        MapWindowPoints(nullptr, sheetHwnd(), reinterpret_cast<POINT*>(&rc), 2);
        EXPECT_EQ(rc.left, 60 + 3);
        EXPECT_EQ(rc.top, 18 + 3);
        EXPECT_EQ(rc.right - rc.left, 60 - 4);
        if (!c.wantsReturn) {
            key(editor, VK_ESCAPE);
            continue;
        }
        // A wrapped cell takes Enter as a line break; a click stores both lines.
        PostMessageW(editor, WM_KEYDOWN, VK_END, 1);
        key(editor, VK_RETURN);
        EXPECT_EQ(s.editorOpen, 1) << "Enter did not close a wrapped cell's editor";
        typeText(editor, "ещё");
        click(sheetHwnd(), cellPoint(6, 1));
        EXPECT_EQ(cell(2, 2), "старое\nещё");
        EXPECT_EQ(text("Р"), "откр закр0 щелк6,1 ");
    }
}

TEST_F(SheetWindow, ArrowsCrossAMergedRangeInOnePress) {
    start(gridProgram("Л:Установить(3; 2; \"слитая\")."));
    SheetRecord& s = sheet();
    for (int c = 3; c <= 4; ++c) {  // (3, 2) spans columns 2-4
        CellRecord* covered = cellAt(s, 3, c);
        covered->covered = 1;
        covered->parentRow = 3;
        covered->parentColumn = 2;
    }
    ASSERT_EQ(cellWidth(s, 3, 2), 180);
    s.currentRow = 3;
    s.currentColumn = 1;
    HWND h = sheetHwnd();
    struct Step {
        WPARAM key;
        int row, column;
    } steps[] = {
        {VK_RIGHT, 3, 2},                                   // onto the range's origin
        {VK_RIGHT, 3, 5},                                   // across it: the cell after the range
        {VK_LEFT, 3, 2},                                    // back onto it: its origin
        {VK_DOWN, 4, 2},  {VK_RIGHT, 4, 3}, {VK_UP, 3, 2},  // up into a covered cell: its origin
        {VK_END, 10, 2},  {VK_HOME, 1, 2},
    };
    for (const Step& step : steps) {
        key(h, step.key);
        EXPECT_EQ(s.currentRow, step.row) << step.key;
        EXPECT_EQ(s.currentColumn, step.column) << step.key;
    }
    EXPECT_EQ(text("Р"), "выбор3,2 выбор3,5 выбор3,2 выбор4,2 выбор4,3 выбор3,2 ");
    // The last column keeps the cell and still raises the event.
    s.currentColumn = 6;
    key(h, VK_RIGHT);
    EXPECT_EQ(s.currentColumn, 6);
    EXPECT_EQ(text("Р"), "выбор3,2 выбор3,5 выбор3,2 выбор4,2 выбор4,3 выбор3,2 выбор1,6 ");
    // A click on a covered cell makes the origin current, before the click's event.
    click(h, cellPoint(3, 4));
    EXPECT_EQ(s.currentRow, 3);
    EXPECT_EQ(s.currentColumn, 2);
    EXPECT_NE(text("Р").find("щелк3,2 "), std::string::npos);
    EXPECT_EQ(text("Р").find("щелк"), text("Р").rfind("щелк")) << "one click, one event";
}

TEST_F(SheetWindow, WheelAndScrollBarsMoveTheCurrentCell) {
    start(gridProgram());
    SheetRecord& s = sheet();
    PostMessageW(sheetHwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    pump(40);
    EXPECT_EQ(s.currentRow, 5);
    PostMessageW(sheetHwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-360)), 0);
    pump(40);
    EXPECT_EQ(s.currentRow, 10) << "never beyond the last row";
    // The scroll bars move the current cell too.
    PostMessageW(sheetHwnd(), WM_VSCROLL, SB_LINEUP, 0);
    PostMessageW(sheetHwnd(), WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 4), 0);
    pump(40);
    EXPECT_EQ(s.currentRow, 9);
    EXPECT_EQ(s.currentColumn, 4);
    SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(sheetHwnd(), SB_VERT, &info);
    EXPECT_EQ(info.nPos, 9) << "the bar shows the current row";
    s.textMode = 1;
    PostMessageW(sheetHwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    pump(40);
    EXPECT_EQ(s.currentRow, 8);
}

TEST_F(SheetWindow, DoubleClickRunsTheCellsFormulaThenItsEventOnce) {
    start(gridProgram("Л:Формула(4; 3; \"Отметить\").") +
          "Действие Отметить(). Р = Р & \"формула\" & Л:ТекущаяСтрока() & \" \". КонецДействия.\n"
          "Действие Л_Щелк2раза(). Р = Р & \"двойной \". КонецДействия.\n");
    HWND h = sheetHwnd();
    PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, cellPoint(4, 3));
    PostMessageW(h, WM_LBUTTONUP, 0, cellPoint(4, 3));
    PostMessageW(h, WM_LBUTTONDBLCLK, MK_LBUTTON, cellPoint(4, 3));
    PostMessageW(h, WM_LBUTTONUP, 0, cellPoint(4, 3));
    pump(80);
    EXPECT_EQ(text("Р"), "щелк4,3 формула4 двойной ");
}

TEST_F(SheetWindow, TypedCharactersRaiseTheirCodes) {
    start(gridProgram() + "Действие Л_ВВОДТЕКСТА(к). Р = Р & к & \" \". КонецДействия.\n");
    typeText(sheetHwnd(), "aЖ ");
    // Code page 1251 codes, as a signed byte like every character event of the language.
    EXPECT_EQ(text("Р"), "97 -58 32 ");
    HeldKey ctrl(VK_CONTROL);
    typeText(sheetHwnd(), "b");
    EXPECT_EQ(text("Р"), "97 -58 32 ") << "nothing with Ctrl held";
}

// --- TextMode -----------------------------------------------------------------------

std::string textProgram(const std::string& lines) {
    return "Действие Начало(). Р = \"\". Окно1 Это Модуль(\"Окно\"). Окно1:Положение(0; 0; 600; 450). Окно1:Показать().\n"
           "Л Это Модуль(\"ЛИСТ\"). Л:ВИД(0). Л:Положение(0; 0; 560; 380). Л:Создать(Окно1).\n"
           "Л:РЕЖИМТЕКСТА(1). Л:Текст(" +
           lines + "). Л:Показать(). Л:Фокус().\nКонецДействия.\n";
}

// A program text of lines joined with CR LF, each one ending with it.
std::string linesOf(std::initializer_list<const char*> lines) {
    std::string out = "\"\"";
    for (const char* l : lines) out += std::string(" & \"") + l + "\" & Символ(13) & Символ(10)";
    return out;
}

std::vector<std::string> sheetLines(const SheetRecord& s) {
    std::vector<std::string> out;
    for (int r = 1; r <= s.rows; ++r) out.push_back(cp1251ToUtf8(std::string(lineText(s, r))));
    return out;
}

// The caret at (row, column) with the selection collapsed there.
void caretTo(SheetRecord& s, int row, int column) {
    s.currentRow = s.anchorRow = s.activeRow = row;
    s.currentColumn = 2;
    s.caretColumn = s.anchorColumn = s.activeColumn = column;
}

TEST_F(SheetWindow, TextModeEnterSplitsAndBackspaceJoins) {
    start(textProgram(linesOf({"один", "два", "тристо", "четыре", "пять"})));
    SheetRecord& s = sheet();
    HWND h = sheetHwnd();
    ASSERT_EQ(s.rows, 5);
    caretTo(s, 3, 3);
    key(h, VK_RETURN);  // the key message, translated to the character Enter
    ASSERT_EQ(s.rows, 6);
    EXPECT_EQ(sheetLines(s), (std::vector<std::string>{"один", "два", "три", "сто", "четыре", "пять"}));
    for (int r = 1; r <= 6; ++r) EXPECT_EQ(cell(r, 1), std::to_string(r));
    EXPECT_EQ(s.currentRow, 4);
    EXPECT_EQ(s.caretColumn, 0);
    EXPECT_EQ(cellAt(s, 6, 2)->hiliting, 1);
    key(h, VK_BACK);
    EXPECT_EQ(sheetLines(s), (std::vector<std::string>{"один", "два", "тристо", "четыре", "пять"}));
    EXPECT_EQ(s.currentRow, 3);
    EXPECT_EQ(s.caretColumn, 3);
    key(h, VK_TAB);
    typeText(h, "ж");
    EXPECT_EQ(sheetLines(s)[2], "три    жсто");
    EXPECT_EQ(s.caretColumn, 8);
    // Delete at the end of a line joins the next one; Backspace inside removes one character.
    caretTo(s, 4, 6);
    key(h, VK_DELETE);
    EXPECT_EQ(sheetLines(s), (std::vector<std::string>{"один", "два", "три    жсто", "четырепять"}));
    key(h, VK_BACK);
    EXPECT_EQ(sheetLines(s)[3], "четырпять");
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(cell(r, 1), std::to_string(r));
}

TEST_F(SheetWindow, TextModeCaretKeysAndShiftSelection) {
    start(textProgram(linesOf({"abc", "defgh", "ij"})));
    SheetRecord& s = sheet();
    HWND h = sheetHwnd();
    caretTo(s, 2, 0);
    key(h, VK_LEFT);  // at a line's start: the end of the line above
    EXPECT_EQ(s.currentRow, 1);
    EXPECT_EQ(s.caretColumn, 3);
    key(h, VK_RIGHT);  // at its end: the start of the next
    EXPECT_EQ(s.currentRow, 2);
    EXPECT_EQ(s.caretColumn, 0);
    key(h, VK_END);
    EXPECT_EQ(s.caretColumn, 5);
    key(h, VK_DOWN);  // limited to the shorter line
    EXPECT_EQ(s.currentRow, 3);
    EXPECT_EQ(s.caretColumn, 2);
    caretTo(s, 1, 1);
    {
        HeldKey shift(VK_SHIFT);
        key(h, VK_DOWN);
        key(h, VK_RIGHT);
    }
    EXPECT_EQ(s.selectionShown, 1);
    int code = selTextMember(s, false, "");
    EXPECT_EQ(code, rc::kText);
    EXPECT_EQ(textResult, "bc\r\nde");
    typeText(h, "X");  // typing replaces the selection; head and tail keep their lines
    EXPECT_EQ(sheetLines(s), (std::vector<std::string>{"aX", "fgh", "ij"}));
    EXPECT_EQ(s.selectionShown, 0);
}

TEST_F(SheetWindow, TextModeSelectionAcrossLinesIsDeletedToHeadAndTail) {
    start(textProgram(linesOf({"первая", "вторая", "третья", "четвёртая", "пятая"})));
    SheetRecord& s = sheet();
    // From the middle of line 2 (after "вто") to the middle of line 4 (before "ртая").
    ASSERT_EQ(selStartMember(s, true, 8 + 3 + 1), 2);
    ASSERT_EQ(s.currentRow, 2);
    ASSERT_EQ(s.caretColumn, 3);
    selLengthMember(s, true, 3 + 2 + 6 + 2 + 5);
    EXPECT_EQ(s.selectionShown, 1);
    EXPECT_EQ(selLengthMember(s, false, 0), 2);
    EXPECT_EQ(numericResult, 18);
    key(sheetHwnd(), VK_DELETE);
    EXPECT_EQ(sheetLines(s), (std::vector<std::string>{"первая", "вто", "ртая", "пятая"}));
    EXPECT_EQ(s.currentRow, 2);
    EXPECT_EQ(s.caretColumn, 3);
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(cell(r, 1), std::to_string(r));
    // One step back.
    textModeUndo(s);
    EXPECT_EQ(sheetLines(s), (std::vector<std::string>{"первая", "вторая", "третья", "четвёртая", "пятая"}));
}

TEST_F(SheetWindow, TextModeEmptyTextGetsALineToTypeInto) {
    start(textProgram("\"\""));
    SheetRecord& s = sheet();
    typeText(sheetHwnd(), "ab");
    EXPECT_EQ(sheetLines(s), (std::vector<std::string>{"ab"}));
    EXPECT_EQ(cell(1, 1), "1");
}

// How many times `part` occurs in `text`.
int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(SheetWindow, TextModeDragSelectsFromThePressPoint) {
    SetCursorPos(1200, 1000);  // the real pointer off the window
    // The event's point is its 3rd and 4th argument: the moves posted here are
    // told from those the system adds (capture changes) by their points.
    start(textProgram(linesOf({"abcdef", "ghijkl"})) +
          "Действие Л_ДвижениеМыши(к; ф; x; y). Р = Р & \"(\" & x & \",\" & y & \")\". КонецДействия.\n");
    SheetRecord& s = sheet();
    HWND h = sheetHwnd();
    // Window x of the boundary before character n of a line, and the middle of row r.
    auto xOf = [&](int row, int n) { return columnLeft(s, 2) + 4 + textWidth(s, row, 2, n); };
    auto yOf = [&](int row) { return rowTop(s, row) + 9; };
    auto point = [](int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; };
    PostMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM(xOf(1, 1), yOf(1)));
    pump(30);
    EXPECT_EQ(occurrences(text("Р"), point(xOf(1, 1), yOf(1))), 1) << "every move raises the event once: " << text("Р");
    EXPECT_EQ(s.selectionShown, 0) << "no drag without a button";
    PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(xOf(1, 2), yOf(1)));
    pump(30);
    EXPECT_EQ(s.currentRow, 1);
    EXPECT_EQ(s.caretColumn, 2);
    EXPECT_EQ(GetCapture(), h) << "the sheet holds the mouse from button down";
    PostMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(xOf(2, 3), yOf(2)));
    pump(30);
    PostMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(xOf(2, 3), yOf(2)));
    pump(30);
    EXPECT_NE(GetCapture(), h) << "and lets it go at button up";
    EXPECT_EQ(occurrences(text("Р"), point(xOf(2, 3), yOf(2))), 1) << "a drag's move raises it once too: " << text("Р");
    EXPECT_EQ(s.selectionShown, 1);
    selTextMember(s, false, "");
    EXPECT_EQ(textResult, "cdef\r\nghi");
}

TEST_F(SheetWindow, TextModeOffsetsCountLineBreaksAsTwo) {
    start(textProgram(linesOf({"ab", "cd"})));
    SheetRecord& s = sheet();
    std::string whole;
    ASSERT_TRUE(readWholeText(s, whole));
    EXPECT_EQ(whole, "ab\r\ncd\r\n");
    EXPECT_EQ(selStartMember(s, true, 5), 2);
    EXPECT_EQ(numericResult, 4);
    EXPECT_EQ(s.currentRow, 2);
    EXPECT_EQ(s.caretColumn, 0) << "before the c";
    selStartMember(s, false, 0);
    EXPECT_EQ(numericResult, 5);
    // An offset beyond the text changes nothing.
    selStartMember(s, true, 40);
    EXPECT_EQ(s.currentRow, 2);
    EXPECT_EQ(s.caretColumn, 0);
}

TEST_F(SheetWindow, TextModePasteAtTheCaretAndUndo) {
    start(textProgram(linesOf({"начало", "конец"})));
    SheetRecord& s = sheet();
    HWND h = sheetHwnd();
    ASSERT_TRUE(OpenClipboard(h));
    EmptyClipboard();
    std::wstring clip = w("вставка\r\nвторая ");
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (clip.size() + 1) * sizeof(wchar_t));
    std::copy(clip.c_str(), clip.c_str() + clip.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
    caretTo(s, 2, 3);
    {
        HeldKey ctrl(VK_CONTROL);
        key(h, 'V');
    }
    EXPECT_EQ(sheetLines(s), (std::vector<std::string>{"начало", "конвставка", "вторая ец"}));
    EXPECT_EQ(s.currentRow, 3);
    EXPECT_EQ(s.caretColumn, 7) << "after the pasted text";
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(cell(r, 1), std::to_string(r));
    // Copy takes the selection back to the clipboard; undo restores the text before the paste.
    selStartMember(s, true, 1);
    selLengthMember(s, true, 3);
    {
        HeldKey ctrl(VK_CONTROL);
        key(h, 'C');
    }
    ASSERT_TRUE(OpenClipboard(h));
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(GlobalLock(data))), w("нач"));
    GlobalUnlock(data);
    CloseClipboard();
    textModeUndo(s);
    EXPECT_EQ(sheetLines(s), (std::vector<std::string>{"начало", "конец"}));
    EXPECT_EQ(s.currentRow, 2);
    EXPECT_EQ(s.caretColumn, 3);
}

// The items of the pop-up menu that a right click on `at` opens, read by a
// helper thread while the menu is up; it then chooses the `choose`th item
// (separators not counted) with the keyboard, or dismisses the menu with 0.
std::vector<std::wstring> rightClickMenu(HWND sheet, LPARAM at, int choose) {
    std::vector<std::wstring> items;
    std::thread driver([&] {
        HWND menu = nullptr;
        for (int i = 0; i < 300 && !menu; ++i) {
            HWND w = FindWindowW(L"#32768", nullptr);
            if (w && IsWindowVisible(w))
                menu = w;
            else
                Sleep(10);
        }
        if (!menu) return;
        HMENU handle = reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0));
        for (int i = 0; i < GetMenuItemCount(handle); ++i) {
            wchar_t text[64] = {};
            GetMenuStringW(handle, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
            items.push_back(text);
        }
        for (int i = 0; i < choose; ++i) {
            PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
            Sleep(30);
        }
        PostMessageW(menu, WM_KEYDOWN, choose ? VK_RETURN : VK_ESCAPE, 0);
    });
    PostMessageW(sheet, WM_RBUTTONDOWN, MK_RBUTTON, at);
    PostMessageW(sheet, WM_RBUTTONUP, 0, at);
    pump(400);
    driver.join();
    pump(50);
    return items;
}

TEST_F(SheetWindow, ContextMenusAndTheirCommands) {
    start(gridProgram());
    SheetRecord& s = sheet();
    // "Редактировать" on the cell clicked: the editor opens there.
    std::vector<std::wstring> items = rightClickMenu(sheetHwnd(), cellPoint(2, 2), 1);
    EXPECT_EQ(items, (std::vector<std::wstring>{w("Редактировать"), L"", w("Фиксировать")}));
    EXPECT_EQ(s.currentRow, 2);
    EXPECT_EQ(s.editorOpen, 1);
    EXPECT_EQ(text("Р"), "откр ") << "a right click raises no click";
    // A right click elsewhere keeps the text (0); "Фиксировать" fixes up to that cell.
    rightClickMenu(sheetHwnd(), cellPoint(3, 4), 2);
    EXPECT_EQ(s.editorOpen, 0);
    EXPECT_EQ(text("Р"), "откр закр0 ");
    EXPECT_EQ(s.fixedRows, 3);
    EXPECT_EQ(s.fixedColumns, 4);

    start(textProgram(linesOf({"один", "два"})));
    SheetRecord& t = sheet();
    items = rightClickMenu(sheetHwnd(), MAKELPARAM(80, 8), 0);
    EXPECT_EQ(items, (std::vector<std::wstring>{w("Вырезать"), w("Копировать"), w("Вставить"), w("Удалить"), L"",
                                                w("Выделить все"), L"", w("Фиксировать")}));
    // "Выделить все", then "Удалить": one empty line is left.
    rightClickMenu(sheetHwnd(), MAKELPARAM(80, 8), 5);
    EXPECT_EQ(t.selectionShown, 1);
    rightClickMenu(sheetHwnd(), MAKELPARAM(80, 8), 4);
    EXPECT_EQ(sheetLines(t), (std::vector<std::string>{""}));
    textModeUndo(t);
    EXPECT_EQ(sheetLines(t), (std::vector<std::string>{"один", "два"}));
}

// Puts a text on the clipboard as the sheet's window.
void setClipboard(HWND owner, const std::wstring& text) {
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::copy(text.c_str(), text.c_str() + text.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

TEST_F(SheetWindow, TextModeLimitsRefuseLongerTexts) {
    start(textProgram(linesOf({"a"})));
    SheetRecord& s = sheet();
    HWND h = sheetHwnd();
    // A line of 1023 bytes takes no further character.
    ASSERT_TRUE(loadWholeText(s, std::string(1023, 'x') + "\r\nb\r\n"));
    caretTo(s, 1, 1023);
    typeText(h, "y");
    EXPECT_EQ(lineText(s, 1).size(), 1023u);
    key(h, VK_DELETE);  // nor the next line joined to it
    EXPECT_EQ(s.rows, 2);
    EXPECT_EQ(lineText(s, 1).size(), 1023u);
    // A paste that would take the whole text past 131072 bytes is reported and changes nothing.
    std::string big;
    for (int i = 0; i < 1300; ++i) big += std::string(98, 'z') + "\r\n";  // 130000 bytes
    ASSERT_TRUE(loadWholeText(s, big));
    setClipboard(h, std::wstring(1500, L'q'));
    caretTo(s, 2, 5);
    boxes.clear();
    {
        HeldKey ctrl(VK_CONTROL);
        key(h, 'V');
    }
    pump(200);
    std::vector<std::wstring> seen = boxes.seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find(w("Слишком длинная строка")), std::wstring::npos);
    boxes.clear();
    std::string whole;
    ASSERT_TRUE(readWholeText(s, whole));
    EXPECT_EQ(whole, big);
    // Within the limit the same paste goes in.
    setClipboard(h, std::wstring(500, L'q'));
    {
        HeldKey ctrl(VK_CONTROL);
        key(h, 'V');
    }
    EXPECT_EQ(lineText(s, 2).size(), 98u + 500u);
}

}  // namespace
