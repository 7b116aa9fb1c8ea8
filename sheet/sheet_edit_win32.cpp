// The CellEditor (tivar.exe only): an edit control over one cell, opened on
// it, committed (its text stored in the cell) or cancelled (nothing stored),
// and the main loop's hook that gives it Esc, Enter and Tab.
#include <windows.h>

#include <algorithm>
#include <string>

#include "codepage/cp1251.h"
#include "core/events.h"
#include "modules/framework.h"
#include "modules/win32_support.h"
#include "resources/word_ids.h"
#include "sheet/sheet_draw.h"
#include "sheet/sheet_view.h"
#include "sheet/sheet_window_win32.h"

namespace tivar {

int editingSheet = 0;

namespace {

constexpr int kCloseCellWord = wd::kEventCloseCell;

// The one editor of the interpreter: the cell it edits and its font.
int editRow = 0, editColumn = 0;
HFONT editorFont = nullptr;

struct EditorPlace {
    int x, y, width, height;
};

EditorPlace placeOf(const SheetRecord& s, int row, int column) {
    return {windowXOf(s, column) + 3, windowYOf(s, row) + 3, cellWidth(s, row, column) - 4,
            cellHeight(s, row, column) - 3};
}

// Right-aligned for centred and right-aligned cells, word-wrapped (Enter a
// line break) for wrapped ones, else one left-aligned scrolling text.
DWORD editorStyle(const CellRecord& cell) {
    DWORD style = WS_CHILD | WS_VISIBLE | ES_MULTILINE;
    if (cell.horAlign >= 2) return style | ES_RIGHT | ES_AUTOHSCROLL | ES_AUTOVSCROLL;
    if (cell.lines < 1) return style | ES_LEFT | ES_AUTOHSCROLL | ES_AUTOVSCROLL;
    return style | WS_VSCROLL | ES_NOHIDESEL | ES_WANTRETURN;
}

HFONT makeEditorFont(const SheetRecord& s, const CellRecord& cell) {
    int ppi = s.deviceContext ? GetDeviceCaps(sheetDc(s), LOGPIXELSY) : screenPixelsPerInchY();
    LOGFONTW lf = cellLogFont(cell, mulDiv(cell.fontSize, ppi, 72));
    return CreateFontIndirectW(&lf);
}

// Line feeds of a cell are CR LF in the edit control.
std::wstring editorText(std::string_view value) {
    std::wstring text;
    for (wchar_t c : wideText(std::string(value))) {
        if (c == L'\n') text += L'\r';
        text += c;
    }
    return text;
}

// The editor's whole text with CR LF as line feeds.
std::string editorValue(HWND editor) {
    int length = GetWindowTextLengthW(editor);
    std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
    int n = GetWindowTextW(editor, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(std::max(n, 0)));
    text.erase(std::remove(text.begin(), text.end(), L'\r'), text.end());
    return narrowText(text.c_str(), text.size());
}

// Closes the editor window: marked closed first, so that the focus it loses
// while it goes commits nothing.
void closeEditor(SheetRecord& s) {
    s.editorOpen = 0;
    HWND editor = hwndOf(s.cellEditor);
    s.cellEditor = 0;
    editingSheet = 0;
    if (s.window && GetFocus() == editor) SetFocus(sheetWindow(s));
    if (editor && IsWindow(editor)) DestroyWindow(editor);
    if (editorFont) DeleteObject(editorFont);
    editorFont = nullptr;
}

}  // namespace

void openCellEditor(SheetRecord& s, int row, int column) {
    if (s.editorOpen) commitCellEditor(s, 0);
    if (editingSheet && editingSheet != s.instance)
        if (SheetRecord* other = sheetOfInstance(editingSheet)) commitCellEditor(*other, 0);
    if (!insideGrid(s, row, column) || !s.window) return;
    raiseSheetEventFixed(s, "_ОткрытиеЯчейки");
    const CellRecord* cell = cellAt(s, row, column);
    if (!cell || !s.window) return;
    s.currentRow = row;
    s.currentColumn = column;
    showCurrentCell(s);
    EditorPlace at = placeOf(s, row, column);
    HWND editor = CreateWindowExW(WS_EX_TRANSPARENT | WS_EX_TOPMOST, L"EDIT", L"", editorStyle(*cell), at.x, at.y,
                                  at.width, at.height, sheetWindow(s), nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!editor) return;
    editorFont = makeEditorFont(s, *cell);
    SendMessageW(editor, WM_SETFONT, reinterpret_cast<WPARAM>(editorFont), FALSE);
    s.cellEditor = handleOf(editor);
    s.editorOpen = 1;
    editingSheet = s.instance;
    editRow = row;
    editColumn = column;
    // Typing stops at kCellEditorTextLimit characters; a longer value is
    // edited whole, so that opening and closing a cell never cuts its text.
    std::wstring value = editorText(poolText(cell->value));
    SendMessageW(editor, EM_SETLIMITTEXT, std::max(kCellEditorTextLimit, value.size()), 0);
    if (!value.empty()) SetWindowTextW(editor, value.c_str());
    ShowWindow(editor, SW_SHOW);
    SendMessageW(editor, EM_SETSEL, 0, -1);
    SetFocus(editor);
}

void commitCellEditor(SheetRecord& s, int value) {
    if (!s.editorOpen) return;
    std::string text = editorValue(hwndOf(s.cellEditor));
    if (CellRecord* cell = cellAt(s, editRow, editColumn)) setPoolText(cell->value, text);
    closeEditor(s);
    drawSheet(s);
    showCurrentCell(s);
    raiseSheetEvent(s, kCloseCellWord, static_cast<std::uintptr_t>(value), event::kControlClick);
}

void cancelCellEditor(SheetRecord& s) {
    if (!s.editorOpen) return;
    closeEditor(s);
    drawSheet(s);
    showCurrentCell(s);
    raiseSheetEventFixed(s, "_ОТМЕНАВВОДА");
}

bool cellEditorLoopKey(std::uintptr_t, std::uintptr_t key) {
    if (!editingSheet) return false;
    SheetRecord* s = sheetOfInstance(editingSheet);
    if (!s || !s->editorOpen) return false;
    switch (key) {
    case VK_ESCAPE: cancelCellEditor(*s); return true;
    case VK_RETURN: {
        // A wrapped cell takes Enter as a line break of its text.
        const CellRecord* cell = cellAt(*s, editRow, editColumn);
        if (cell && cell->horAlign < 2 && cell->lines >= 1) return false;
        commitCellEditor(*s, 1);
        return true;
    }
    case VK_TAB: commitCellEditor(*s, 1); return true;
    default: return false;
    }
}

void placeCellEditor(SheetRecord& s) {
    if (!s.editorOpen || !s.cellEditor) return;
    EditorPlace at = placeOf(s, editRow, editColumn);
    MoveWindow(hwndOf(s.cellEditor), at.x, at.y, at.width, at.height, TRUE);
}

}  // namespace tivar
