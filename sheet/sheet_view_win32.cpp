// The sheet window with Win32 (see sheet_view.h): the window of the class
// "SHEET" and its procedure, the repaint through the shared back buffer,
// the current cell kept in view and its inverted mark, the scroll bars, row
// heights from measured text, and the events the sheet raises.
#include <windows.h>

#include <algorithm>
#include <string>

#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/events.h"
#include "core/executor.h"
#include "core/module_table.h"
#include "core/symbols.h"
#include "core/variables.h"
#include "core/vocabulary.h"
#include "modules/framework.h"
#include "modules/win32_support.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/window_hooks.h"
#include "resources/word_ids.h"
#include "sheet/sheet_draw.h"
#include "sheet/sheet_view.h"
#include "sheet/sheet_window_win32.h"

namespace tivar {
namespace {

constexpr int kSelectCellWord = wd::kEventOnSelectCell;
constexpr int kMarkSlack = 5;  // pixels left below a cell scrolled up into view
constexpr int kRightMargin = 50;
constexpr UINT kDeferredCommit = WM_APP + 14;

HWND hwnd(const SheetRecord& s) { return sheetWindow(s); }

bool parentVisible(const SheetRecord& s) {
    WindowRecord* p = windowRecord(s.parent);
    return p && p->window && IsWindowVisible(hwndOf(p->window));
}

LRESULT CALLBACK sheetProcedure(HWND h, UINT m, WPARAM w, LPARAM l);

void installOnce() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    platform::sheetClassProcedure = sheetProcedure;
    cellEditorKey = cellEditorLoopKey;
}

// --- the current-cell mark -----------------------------------------------------

void invertMark(const SheetRecord& s, int row, int column, int scrollX, int scrollY) {
    HDC dc = sheetDc(s);
    if (!dc || !insideGrid(s, row, column)) return;
    // The cell's window place with the offsets it was marked with.
    int x = columnLeft(s, column) + (column <= s.fixedColumns ? 0 : scrollX) + 2;
    int y = rowTop(s, row) + (row <= s.fixedRows ? 0 : scrollY) + 2;
    PatBlt(dc, x, y, cellWidth(s, row, column) - 3, cellHeight(s, row, column) - 3, DSTINVERT);
}

// Moves the mark to the current cell (it is not drawn without the focus or in TextMode).
void moveMark(SheetRecord& s) {
    if (!s.hasFocus || s.textMode) return;
    if (s.shownRow == s.currentRow && s.shownColumn == s.currentColumn) return;
    if (s.shownRow && s.shownColumn) invertMark(s, s.shownRow, s.shownColumn, s.markScrollX, s.markScrollY);
    invertMark(s, s.currentRow, s.currentColumn, s.scrollX, s.scrollY);
    s.shownRow = s.currentRow;
    s.shownColumn = s.currentColumn;
    s.markScrollX = s.scrollX;
    s.markScrollY = s.scrollY;
    updateScrollBars(s);
}

// --- keeping the current cell in view --------------------------------------------

// The first row from `from` whose top is greater than `edge` (rows + 1 when none).
int firstRowTopAbove(const SheetRecord& s, int from, int edge) {
    int lo = from, hi = s.rows + 1;
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        if (rowTop(s, mid) > edge)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

void scrollRowIntoView(SheetRecord& s, int visibleHeight) {
    int row = s.currentRow, c = rowTop(s, row), e = cellHeight(s, row, s.currentColumn);
    int fixedRows = std::min(s.fixedRows, s.rows);
    if (row <= fixedRows) return;  // fixed rows do not scroll: always in view
    if (c + e + s.scrollY >= visibleHeight) {
        int scrollY = visibleHeight - c - e - kMarkSlack;
        // Snapped to a row boundary at the top of the scrolling part.
        int r = firstRowTopAbove(s, fixedRows + 1, s.fixedHeight - scrollY);
        if (r > s.rows || r > row) r = row;
        s.scrollY = std::min(0, s.fixedHeight - rowTop(s, r));
    }
    if (c + s.scrollY < s.fixedHeight) s.scrollY = std::min(0, s.fixedHeight - c);
}

// Columns: without fixed columns the cell's right edge comes 50 pixels inside
// the right edge (its left edge when it is wider); with fixed columns the
// current column is brought fully into view right of them, a column boundary
// at their edge.
void scrollColumnIntoView(SheetRecord& s, int visibleWidth) {
    int column = s.currentColumn, d = columnLeft(s, column), f = cellWidth(s, s.currentRow, column);
    int fixedColumns = std::min(s.fixedColumns, s.columns);
    if (fixedColumns == 0) {
        if (visibleWidth < d + f + s.scrollX) {
            int scrollX = d + s.scrollX <= 0 ? -d : visibleWidth - d - f - kRightMargin;
            s.scrollX = std::min(0, std::max(scrollX, -d));
        }
        if (d + s.scrollX < 0) s.scrollX = -d;
        return;
    }
    if (column <= fixedColumns) return;
    if (d + f + s.scrollX > visibleWidth) {
        int k = fixedColumns + 1;
        while (k < column && d + f - columnLeft(s, k) > visibleWidth - s.fixedWidth) ++k;
        s.scrollX = std::min(0, s.fixedWidth - columnLeft(s, k));
    }
    if (d + s.scrollX < s.fixedWidth) s.scrollX = std::min(0, s.fixedWidth - d);
}

// --- events ------------------------------------------------------------------------

void raiseWithSuffix(SheetRecord& s, const std::string& suffixText, std::uintptr_t wParam, int code) {
    if (!s.window) return;
    raiseEvent(s.window, suffixText, wParam, 0, code < 0 ? event::kPaint : code);
}

// --- the window procedure ------------------------------------------------------------

void setIBeam(const SheetRecord& s) {
    if (s.textMode) SetCursor(LoadCursorW(nullptr, IDC_IBEAM));
}

int modifierNow() {
    if (GetKeyState(VK_CONTROL) < 0) return kCtrl;
    return GetKeyState(VK_SHIFT) < 0 ? kShift : kNoModifier;
}

void onFocus(SheetRecord& s, bool gained) {
    s.hasFocus = gained ? 1 : 0;
    refreshSheet(s);
    if (!s.textMode) return;
    if (gained) {
        CreateCaret(hwnd(s), nullptr, 1, s.caretHeight);
        placeCaret(s);
        ShowCaret(hwnd(s));
    } else {
        HideCaret(hwnd(s));
        DestroyCaret();
    }
}

void takeFocus(SheetRecord& s) {
    if (GetFocus() != hwnd(s)) SetFocus(hwnd(s));
}

void onLeftDown(SheetRecord& s, WPARAM w, LPARAM l) {
    setIBeam(s);
    // The editor is committed before the sheet takes its focus, so that the
    // editor is not destroyed inside its own lost-focus notification.
    if (s.editorOpen) commitCellEditor(s, 0);
    takeFocus(s);
    SetCapture(hwnd(s));
    sheetMouseDown(s, static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l)), w);
    raiseSheetEvent(s, suffix::kClick, 0, event::kWindowClick);
}

void onDoubleClick(SheetRecord& s) {
    takeFocus(s);
    sheetKeyDown(s, VK_RETURN, kNoModifier);
    raiseSheetEvent(s, suffix::kDoubleClick);
}

void onRightDown(SheetRecord& s, WPARAM w, LPARAM l) {
    if (s.editorOpen) commitCellEditor(s, 0);
    takeFocus(s);
    int x = static_cast<short>(LOWORD(l)), y = static_cast<short>(HIWORD(l));
    sheetMouseDown(s, x, y, w);
    sheetContextMenu(s, x, y);
}

// Every move raises "_ДвижениеМыши" once, with the buttons and the point:
// the main loop leaves a sheet's moves to it, and a drag (the sheet holds
// the mouse) is handled first.
void onMouseMove(SheetRecord& s, WPARAM w, LPARAM l) {
    setIBeam(s);
    if (GetCapture() == hwnd(s)) sheetMouseMove(s, static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l)), w);
    if (s.window) raiseEvent(s.window, suffix::kMouseMove, w, l, event::kMouseMove);
}

// Keys: in TextMode, Ctrl and Shift chords go to the text keys alone, and
// Delete is a character of its own.
bool onKeyDown(SheetRecord& s, WPARAM key) {
    int modifier = modifierNow();
    if (s.textMode) {
        if (modifier != kNoModifier) {
            textModeKey(s, key, modifier);
            return true;
        }
        if (key == VK_DELETE) textModeCharacter(s, 7);
    }
    sheetKeyDown(s, key, kNoModifier);
    return false;
}

void onCharacter(SheetRecord& s, WPARAM w) {
    unsigned char code = w < 0x80 ? static_cast<unsigned char>(w) : unicodeToCp1251(static_cast<char32_t>(w));
    if (s.textMode) textModeCharacter(s, code);
    raiseSheetEventFixed(s, "_ВВОДТЕКСТА", code, event::kCharacter);
}

LRESULT CALLBACK sheetProcedure(HWND h, UINT m, WPARAM w, LPARAM l) {
    SheetRecord* s = sheetOfWindow(h);
    if (!s) return DefWindowProcW(h, m, w, l);  // still being created, or no longer a sheet's
    switch (m) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        if (!s->deviceContext) s->deviceContext = handleOf(dc);
        refreshSheet(*s);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_SETFOCUS: onFocus(*s, true); return 0;
    case WM_KILLFOCUS: onFocus(*s, false); return 0;
    case WM_LBUTTONDOWN: onLeftDown(*s, w, l); return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        if (GetCapture() == h) ReleaseCapture();
        return 0;
    case WM_LBUTTONDBLCLK: onDoubleClick(*s); return 0;
    case WM_RBUTTONDOWN: onRightDown(*s, w, l); return 0;
    case WM_MOUSEMOVE: onMouseMove(*s, w, l); return 0;
    case WM_MOUSEWHEEL: sheetWheel(*s, static_cast<short>(HIWORD(w))); return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        takeFocus(*s);
        sheetScroll(*s, m == WM_VSCROLL ? SB_VERT : SB_HORZ, w);
        return 0;
    case WM_KEYDOWN:
        if (onKeyDown(*s, w)) return 1;
        break;
    case WM_CHAR:
        if (GetKeyState(VK_CONTROL) < 0) return 1;
        onCharacter(*s, w);
        return 0;
    case WM_COMMAND:
        if (HIWORD(w) == 0 && l == 0) {
            sheetMenuCommand(*s, LOWORD(w));
            return 0;
        }
        // The editor lost the focus elsewhere: committed once its notification is over.
        if (HIWORD(w) == EN_KILLFOCUS && reinterpret_cast<HWND>(l) == hwndOf(s->cellEditor) && s->editorOpen)
            PostMessageW(h, kDeferredCommit, 0, 0);
        return 0;
    case kDeferredCommit:
        if (s->editorOpen && GetFocus() != hwndOf(s->cellEditor)) commitCellEditor(*s, 0);
        return 0;
    default: break;
    }
    return DefWindowProcW(h, m, w, l);
}

}  // namespace

// --- shared helpers --------------------------------------------------------------

SheetRecord* sheetOfWindow(HWND h) {
    int i = findInstanceByWindow(handleOf(h));
    if (i < 1 || moduleTable[static_cast<std::uint32_t>(i)].type != mt::kSheet) return nullptr;
    return sheetOfInstance(i);
}

void viewSize(const SheetRecord& s, int& width, int& height) {
    RECT rc{0, 0, 0, 0};
    if (s.window) GetClientRect(hwnd(s), &rc);
    width = std::min<int>(rc.right, GetSystemMetrics(SM_CXSCREEN));
    height = std::min<int>(rc.bottom, GetSystemMetrics(SM_CYSCREEN));
}

int windowXOf(const SheetRecord& s, int column) {
    return columnLeft(s, column) + (column <= s.fixedColumns ? 0 : s.scrollX);
}

int windowYOf(const SheetRecord& s, int row) { return rowTop(s, row) + (row <= s.fixedRows ? 0 : s.scrollY); }

SIZE measureCellText(const CellRecord& cell, std::string_view text) {
    SIZE size{0, 0};
    win32::WindowDc screen(nullptr);
    win32::ScopedMemoryDc memory(CreateCompatibleDC(screen.get()));
    HDC dc = memory.get();
    LOGFONTW lf = cellLogFont(
        cell, cell.fontSize ? mulDiv(cell.fontSize, GetDeviceCaps(screen.get(), LOGPIXELSY), 72) : kZeroSizeFontHeight);
    win32::ScopedFont font(CreateFontIndirectW(&lf));
    win32::Selection selected(dc, font.get());
    std::wstring wide = wideText(std::string(text));
    if (!GetTextExtentPoint32W(dc, wide.empty() ? L"" : wide.c_str(), static_cast<int>(wide.size()), &size) ||
        wide.empty()) {
        SIZE one{0, 0};
        GetTextExtentPoint32W(dc, L"Ay", 2, &one);
        size = SIZE{0, one.cy};
    }
    return size;
}

int textWidth(const SheetRecord& s, int row, int column, int n) {
    const CellRecord* cell = cellAt(s, row, column);
    if (!cell || n <= 0) return 0;
    std::string_view v = poolText(cell->value);
    return measureCellText(*cell, v.substr(0, std::min<std::size_t>(v.size(), static_cast<std::size_t>(n)))).cx;
}

void raiseSheetEvent(SheetRecord& s, int suffixWord, std::uintptr_t wParam, int code) {
    raiseWithSuffix(s, word(suffixWord), wParam, code);
}

void raiseSheetEventFixed(SheetRecord& s, const char* suffixUtf8, std::uintptr_t wParam, int code) {
    raiseWithSuffix(s, cp(suffixUtf8), wParam, code);
}

void raiseSelectCell(SheetRecord& s) {
    if (eventGuard) return;
    std::string name = word(kSelectCellWord);
    for (std::uint32_t i = kFirstUserAction; i <= symbolTable.count; ++i) {
        const SymbolEntry& e = symbolTable[i];
        if (!equalsNoCase(e.name, name)) continue;
        int action = static_cast<int>(i);
        setEventParameter(action, 1, s.currentRow);
        setEventParameter(action, 2, s.currentColumn);
        eventGuard = true;
        runEventAction(action, e.scope);
        eventGuard = false;
        return;
    }
}

// --- sheet_view.h ------------------------------------------------------------------

bool createSheetWindow(SheetRecord& s, const WindowRecord& parent) {
    installOnce();
    HWND h = CreateWindowExW(static_cast<DWORD>(s.exStyle), L"SHEET", L"Sheet",
                             WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_VSCROLL | WS_HSCROLL, s.left, s.top, s.width,
                             s.height, hwndOf(parent.window), nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!h) {
        reportText(cp("Модуль Лист: Невозможно создать экземпляр модуля!"));
        return false;
    }
    ShowWindow(h, SW_HIDE);
    attachWindow(s, handleOf(h));
    // The class keeps one display context per window for its life.
    s.deviceContext = handleOf(GetDC(h));
    return true;
}

void destroySheetWindow(SheetRecord& s) {
    if (s.cellEditor) {
        s.editorOpen = 0;
        HWND editor = hwndOf(s.cellEditor);
        s.cellEditor = 0;
        if (IsWindow(editor)) DestroyWindow(editor);
    }
    if (editingSheet == s.instance) editingSheet = 0;
    if (s.window && IsWindow(hwnd(s))) DestroyWindow(hwnd(s));
    s.window = 0;
    s.deviceContext = 0;
}

void moveSheetWindow(SheetRecord& s, bool repaint) {
    if (s.window) MoveWindow(hwnd(s), s.left, s.top, s.width, s.height, repaint ? TRUE : FALSE);
}

void showSheetWindow(SheetRecord& s, int command) {
    if (s.window) ShowWindow(hwnd(s), command);
}

void focusSheetWindow(SheetRecord& s) {
    if (s.window) SetFocus(hwnd(s));
    s.hasFocus = 1;
}

void drawSheet(SheetRecord& s) {
    HDC dc = sheetDc(s);
    if (!s.window || !dc || s.rows <= 0 || s.columns <= 0 || s.painting || !parentVisible(s)) return;
    s.painting = 1;
    viewSize(s, s.drawWidth, s.drawHeight);
    {
        win32::ScopedMemoryDc memory(CreateCompatibleDC(dc));
        win32::Selection selected(memory.get(), platform::sheetBackBuffer());
        if (s.textMode) HideCaret(hwnd(s));
        paintVisibleSheet(memory.get(), s);
        BitBlt(dc, 0, 0, s.drawWidth, s.drawHeight, memory.get(), 0, 0, SRCCOPY);
    }
    s.shownRow = 0;
    s.shownColumn = 0;
    s.painting = 0;
    if (s.textMode) ShowCaret(hwnd(s));
}

void showCurrentCell(SheetRecord& s) {
    if (!insideGrid(s, s.currentRow, s.currentColumn) || !s.highlightCurrent) return;
    int a = 0, b = 0;
    viewSize(s, a, b);
    int fixedRows = std::min(s.fixedRows, s.rows), fixedColumns = std::min(s.fixedColumns, s.columns);
    s.fixedHeight = fixedRows > 0 ? rowTop(s, fixedRows) + rowHeight(s, fixedRows) : 0;
    s.fixedWidth = fixedColumns > 0 ? columnLeft(s, fixedColumns) + columnWidth(s, fixedColumns) : 0;
    int oldX = s.scrollX, oldY = s.scrollY;
    scrollRowIntoView(s, b);
    scrollColumnIntoView(s, a);
    if (s.scrollX != oldX || s.scrollY != oldY) drawSheet(s);
    moveMark(s);
}

void refreshSheet(SheetRecord& s) {
    drawSheet(s);
    showCurrentCell(s);
    placeCellEditor(s);
    updateScrollBars(s);
}

// One bar: range 1..count, page 1, at `position`; redrawn only when it changes
// (a bar's redraw is the dearest part of moving the current cell).
static void setBar(HWND h, int bar, int count, int position) {
    SCROLLINFO now{sizeof now, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    int last = std::max(1, count);
    if (GetScrollInfo(h, bar, &now) && now.nMin == 1 && now.nMax == last && now.nPage == 1 && now.nPos == position)
        return;
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 1, last, 1, position, 0};
    SetScrollInfo(h, bar, &info, TRUE);
}

void updateScrollBars(SheetRecord& s) {
    if (!s.window) return;
    // Showing or hiding bars changes the window's frame: done only when they
    // are not as asked.
    LONG style = GetWindowLongW(hwnd(s), GWL_STYLE);
    bool shown = (style & (WS_VSCROLL | WS_HSCROLL)) == (WS_VSCROLL | WS_HSCROLL);
    if (!s.showScrollBars) {
        if (style & (WS_VSCROLL | WS_HSCROLL)) ShowScrollBar(hwnd(s), SB_BOTH, FALSE);
        return;
    }
    // Bars that have nothing to scroll stay shown, disabled: a bar hiding
    // itself would resize the window, repaint it and show the bar again.
    if (!shown) ShowScrollBar(hwnd(s), SB_BOTH, TRUE);
    setBar(hwnd(s), SB_VERT, s.rows, s.currentRow);
    setBar(hwnd(s), SB_HORZ, s.columns, s.currentColumn);
}

// The lines a wrapped text takes at `available` pixels: greedily, word by
// word at blanks; a word wider than the cell on its own takes two.
static int countWrappedLines(const CellRecord& cell, std::string_view text, int available) {
    int lines = 1;
    std::size_t lineStart = 0, at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at + 1);
        if (end == std::string_view::npos) end = text.size();
        if (measureCellText(cell, text.substr(lineStart, end - lineStart)).cx > available) {
            if (at == lineStart) {
                ++lines;  // one word alone wider than the cell
                lineStart = end;
            } else {
                ++lines;
                lineStart = at + (text[at] == ' ' ? 1 : 0);
                continue;
            }
        }
        at = end;
    }
    return lines;
}

void fitRowHeight(SheetRecord& s, int row) {
    for (int c = 1; c <= s.columns; ++c) {
        CellRecord* cell = cellAt(s, row, c);
        if (!cell) return;
        std::string_view v = poolText(cell->value);
        if (v.empty()) continue;
        int feeds = static_cast<int>(std::count(v.begin() + 1, v.end(), '\n'));
        if (feeds > 0) {
            cell->lines = 1 + feeds;
            continue;
        }
        if (cell->lines <= 0) continue;
        int available = cellWidth(s, row, c) - 6, height = cellHeight(s, row, c);
        SIZE size = measureCellText(*cell, v.substr(0, v.size() - 1));
        cell->lines = 1;
        if (size.cx <= available) continue;
        int lines = countWrappedLines(*cell, v, available);
        if (lines <= 1) continue;
        cell->lines = lines;
        int needed = (size.cy + 2) * lines;
        if (needed > height) setRowHeight(s, row, rowHeight(s, row) + needed - height);
    }
}

int screenPixelsPerInchY() {
    win32::WindowDc screen(nullptr);
    return screen ? GetDeviceCaps(screen.get(), LOGPIXELSY) : USER_DEFAULT_SCREEN_DPI;
}

}  // namespace tivar
