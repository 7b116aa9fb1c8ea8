// The common dialog and the calendar under Windows: programs open the
// system's dialogs, a thread of the test answers each (matched by process,
// class and control ids) and the test reads back what the program kept; the
// calendar's pop-up is shown, a picked date runs the click action and the
// pop-up hides on a pick, on focus loss and on a close request.
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "tests/win32/support_win32.h"

#include "app/install_library.h"
#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/loader.h"
#include "core/member_call.h"
#include "core/module_table.h"
#include "core/numbers.h"
#include "core/string_pool.h"
#include "core/symbols.h"
#include "core/variables.h"
#include "modules/dialogs.h"
#include "modules/framework.h"
#include "core/vocabulary.h"
#include "platform/platform.h"
#include "platform/win32/window_hooks.h"
#include "resources/word_ids.h"

using namespace tivar;

namespace {

constexpr int kFileNameEdit = 0x47c;

// Answers the next dialog of this process once: `fill` may set its controls,
// then `button` is pressed. Gives up after ten seconds.
class Answer {
public:
    Answer(int button, std::function<void(HWND)> fill = nullptr)
        : thread_([this, button, fill] {
              for (int t = 0; t < 200 && !stop_; ++t) {
                  HWND dlg = ownVisibleDialog();
                  if (dlg) {
                      Sleep(150);  // let it finish its set-up
                      if (fill) fill(dlg);
                      PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)GetDlgItem(dlg, button));
                      answered_ = true;
                      return;
                  }
                  Sleep(50);
              }
          }) {}
    ~Answer() {
        stop_ = true;
        thread_.join();
    }
    bool answered() const { return answered_; }

private:
    std::atomic<bool> stop_{false}, answered_{false};
    std::thread thread_;
};

std::string currentFolder() {
    wchar_t path[MAX_PATH] = L"";
    GetCurrentDirectoryW(MAX_PATH, path);
    std::u16string u(reinterpret_cast<const char16_t*>(path));
    return cp1251ToUtf8(utf16ToCp1251(u));
}

class Dialogs : public ::testing::Test {
protected:
    void SetUp() override {
        static bool registered = false;
        installLibrary();
        reserveArena();
        if (!registered) platform::registerWindowClasses();
        registered = true;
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
    template <class R>
    static R* record(const char* utf8) {
        return dynamic_cast<R*>(recordOfInstance(static_cast<int>(number(utf8))));
    }
};

const char* const kDialogProgram =
    "Действие Начало(). Окно1 Это Модуль(\"Окно\"). Окно1:Создать(). Диалог1 Это Модуль(\"ОбщийДиалог\").\n"
    "Диалог1:Создать(Окно1). Диалог1:Фильтр(\"Тексты|*.txt|Все|*.*\"). КонецДействия.\n";

// Runs one member of Диалог1 while `answer` answers its dialog.
int dialogMember(int name) {
    int dialog = findVariable(cp("Диалог1"), 0);
    if (!dialog) ADD_FAILURE() << "the program has no variable Диалог1";
    currentInstance = static_cast<int>(dialog ? variableTable[dialog].value : 0);
    currentMember = word(name);
    if (currentMember.empty()) ADD_FAILURE() << "word " << name << " does not exist in the program's language";
    argumentCount = 0;
    int code = dispatcherTable[mt::kDialog]();
    // -1: the module does not know the member (or the routine failed).
    if (code == -1) ADD_FAILURE() << "member word " << name << " of Диалог1 gave -1";
    return code;
}

TEST_F(Dialogs, OpenAndSaveKeepTheChosenFile) {
    std::FILE* f = std::fopen("chosen.txt", "wb");
    ASSERT_TRUE(f);
    std::fclose(f);
    start(kDialogProgram);
    DialogRecord* r = record<DialogRecord>("Диалог1");
    ASSERT_TRUE(r);
    std::string folder = currentFolder();
    {
        Answer a(IDOK, [](HWND d) { SetDlgItemTextW(d, kFileNameEdit, L"chosen.txt"); });
        EXPECT_EQ(dialogMember(wd::kOpen), 2);
        EXPECT_EQ(numericResult, 1);
        EXPECT_TRUE(a.answered());
    }
    EXPECT_EQ(cp1251ToUtf8(r->fileName), "chosen.txt");
    EXPECT_EQ(cp1251ToUtf8(r->fullPath), folder + "\\chosen.txt");
    EXPECT_EQ(cp1251ToUtf8(r->defaultPath), folder);  // opened in the current directory, kept
    {
        Answer a(IDCANCEL);
        dialogMember(wd::kOpen);
        EXPECT_EQ(numericResult, 0);
    }
    EXPECT_EQ(r->fileName, "");
    EXPECT_EQ(r->fullPath, "");
    {
        // A new file: the save dialog does not ask for an existing one.
        DeleteFileW(L"new_one.txt");
        Answer a(IDOK, [](HWND d) { SetDlgItemTextW(d, kFileNameEdit, L"new_one.txt"); });
        dialogMember(wd::kSave);
        EXPECT_EQ(numericResult, 1);
    }
    EXPECT_EQ(cp1251ToUtf8(r->fileName), "new_one.txt");
    // This system's save dialog takes a new name even when asked for an
    // existing file, so the flags are checked as well.
    EXPECT_EQ(dlg::fileDialogFlags(true) & OFN_FILEMUSTEXIST, 0u);
    EXPECT_NE(dlg::fileDialogFlags(false) & OFN_FILEMUSTEXIST, 0u);
    EXPECT_EQ(cp1251ToUtf8(r->fullPath), folder + "\\new_one.txt");
    DeleteFileW(L"chosen.txt");
}

TEST_F(Dialogs, OpenBeforeCreateHasNoOwner) {
    start("Действие Начало(). Диалог1 Это Модуль(\"ОбщийДиалог\"). КонецДействия.\n");
    std::FILE* f = std::fopen("chosen.txt", "wb");
    ASSERT_TRUE(f);
    std::fclose(f);
    Answer a(IDOK, [](HWND d) { SetDlgItemTextW(d, kFileNameEdit, L"chosen.txt"); });
    dialogMember(wd::kOpen);
    EXPECT_EQ(numericResult, 1);
    DeleteFileW(L"chosen.txt");
}

TEST_F(Dialogs, FontAndColourKeepTheInitialValues) {
    start(kDialogProgram);
    DialogRecord* r = record<DialogRecord>("Диалог1");
    ASSERT_TRUE(r);
    setFaceName(r->font, "Arial");
    r->font.height = -13;  // 10 points
    r->font.weight = 400;
    {
        Answer a(IDOK);
        dialogMember(wd::kChooseFont);
        EXPECT_EQ(numericResult, 1);
    }
    currentMember = word(wd::kFontSize);
    argumentCount = 0;
    dispatcherTable[mt::kDialog]();
    EXPECT_EQ(numericResult, 10);
    {
        Answer a(IDOK);
        dialogMember(wd::kChooseColor);
        EXPECT_EQ(numericResult, 1);
    }
    EXPECT_EQ(r->colour, 0u);  // starts from black
}

TEST_F(Dialogs, FolderBrowserGivesThePath) {
    start(kDialogProgram);
    // A folder of the system drive: the browser's tree reaches it at once
    // (folders of Wine's Z: drive take their time to appear, and not always).
    wchar_t windows[MAX_PATH] = L"";
    GetWindowsDirectoryW(windows, MAX_PATH);
    std::string folder = cp1251ToUtf8(utf16ToCp1251(reinterpret_cast<const char16_t*>(windows)));
    Answer a(IDOK, [](HWND d) {
        wchar_t path[MAX_PATH] = L"";
        GetWindowsDirectoryW(path, MAX_PATH);
        SendMessageW(d, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(path));
        Sleep(300);
    });
    EXPECT_EQ(dialogMember(wd::kChooseFolder), 3);
    EXPECT_EQ(cp1251ToUtf8(textResult), folder);
    EXPECT_EQ(cp1251ToUtf8(record<DialogRecord>("Диалог1")->fullPath), folder);
}

// The program's window classes as they are registered: their styles,
// icons, cursor and background.
TEST_F(Dialogs, WindowClassesKeepTheirLook) {
    start(
        "Действие Начало(). Окно1 Это Модуль(\"Окно\"). Окно1:Создать().\n"
        "Кал1 Это Модуль(\"Календарь\"). Кал1:Создать(Окно1). КонецДействия.\n");
    struct Expected {
        const wchar_t* name;
        UINT style;
        bool icons;
        HBRUSH background;
    };
    const HBRUSH face = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    const Expected classes[] = {
        {L"Window", CS_OWNDC, true, face},
        {L"SHEET", CS_OWNDC | CS_DBLCLKS, false, nullptr},
        {L"CalendarForm", CS_OWNDC, true, face},
    };
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    for (const Expected& e : classes) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), e.name, &wc)) << e.name;
        EXPECT_EQ(wc.style, e.style) << e.name;
        EXPECT_EQ(wc.hIcon != nullptr, e.icons) << e.name;
        EXPECT_EQ(wc.hIconSm != nullptr, e.icons) << e.name;
        EXPECT_EQ(wc.hCursor, arrow) << e.name;
        EXPECT_EQ(wc.hbrBackground, e.background) << e.name;
    }
}

TEST_F(Dialogs, CalendarPickHidesAndRunsTheClickAction) {
    start(
        "Действие Начало(). Окно1 Это Модуль(\"Окно\"). Окно1:Создать(). Окно1:Показать().\n"
        "Кал1 Это Модуль(\"Календарь\"). Кал1:Создать(Окно1). Кал1:Лево(10). Кал1:Верх(20).\n"
        "Кал1:Значение(\"05.03.1999\"). Кал1:Показать(). КонецДействия.\n"
        "Действие Кал1_Щелк(выбрано). Р = выбрано. КонецДействия.\n");
    CalendarRecord* r = record<CalendarRecord>("Кал1");
    ASSERT_TRUE(r);
    HWND popup = reinterpret_cast<HWND>(r->window), calendar = reinterpret_cast<HWND>(r->calendar);
    ASSERT_TRUE(popup && calendar);
    wchar_t cls[64] = L"";
    GetClassNameW(popup, cls, 64);
    EXPECT_EQ(std::wstring(cls), L"CalendarForm");
    EXPECT_TRUE(IsWindowVisible(popup));
    SYSTEMTIME st{};
    SendMessageW(calendar, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&st));
    EXPECT_EQ(st.wYear, 1999);
    EXPECT_EQ(st.wMonth, 3);
    EXPECT_EQ(st.wDay, 5);
    RECT rc{};
    GetWindowRect(popup, &rc);
    RECT parent{};
    GetWindowRect(reinterpret_cast<HWND>(windowRecord(r->parent)->window), &parent);
    EXPECT_EQ(rc.left, parent.left + 10);
    EXPECT_EQ(rc.top, parent.top + 20);
    // The whole control shows: its minimum size, inside the pop-up's client
    // area (the month's title, both arrows, seven columns, the "today" line).
    RECT least{}, client{}, control{};
    ASSERT_TRUE(SendMessageW(calendar, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&least)));
    GetClientRect(popup, &client);
    GetWindowRect(calendar, &control);
    MapWindowPoints(nullptr, popup, reinterpret_cast<POINT*>(&control), 2);
    EXPECT_GE(control.left, 0);
    EXPECT_GE(control.top, 0);
    EXPECT_LE(control.right, client.right);
    EXPECT_LE(control.bottom, client.bottom);
    EXPECT_GE(control.right - control.left, least.right - least.left);
    EXPECT_GE(control.bottom - control.top, least.bottom - least.top);
    EXPECT_GE(rc.right - rc.left, 200);  // never smaller than the record's size
    EXPECT_GE(rc.bottom - rc.top, 180);

    // A date picked: the control's selection notification.
    st = SYSTEMTIME{};
    st.wYear = 2024;
    st.wMonth = 3;
    st.wDay = 5;
    SendMessageW(calendar, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&st));
    NMSELCHANGE n{};
    n.nmhdr.hwndFrom = calendar;
    n.nmhdr.code = MCN_SELECT;
    n.stSelStart = st;
    n.stSelEnd = st;
    SendMessageW(popup, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
    EXPECT_EQ(text("Р"), "05.03.2024");
    EXPECT_FALSE(IsWindowVisible(popup));

    // Focus lost to another window hides it; the calendar inside keeps it.
    dlg::showCalendar(*r);
    SendMessageW(popup, WM_KILLFOCUS, reinterpret_cast<WPARAM>(calendar), 0);
    EXPECT_TRUE(IsWindowVisible(popup));
    SendMessageW(popup, WM_KILLFOCUS, reinterpret_cast<WPARAM>(GetDesktopWindow()), 0);
    EXPECT_FALSE(IsWindowVisible(popup));

    // A close request hides it; the window stays.
    dlg::showCalendar(*r);
    SendMessageW(popup, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(popup));
    EXPECT_TRUE(IsWindow(popup));
}

}  // namespace
