// "Просмотр" / "PrintPreview": the preview window of a sheet, page by page,
// with its buttons to print, turn pages, change the zoom, the orientation and
// the black-and-white mode. It is a top-level window of the class "Window",
// whose procedure hands it its paint, close and command messages
// (previewHandler). Only one preview is open at a time.
//
// A page shows the rows that fit into its height (pageHeight sheet pixels at
// 100 %, sheet/pagination.h) and the whole width of the sheet from its left
// edge; the page's inside (within 10-millimetre margins) holds exactly that
// height, so what the page shows is what its rows take.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "codepage/cp1251.h"
#include "core/values.h"
#include "modules/win32_support.h"
#include "platform/win32/win32_handles.h"
#include "sheet/pagination.h"
#include "sheet/sheet_draw.h"
#include "sheet/sheet_print.h"

namespace tivar {

namespace {

constexpr int kDone = rc::kInstanceNumber;  // done (NumericResult as it was)
constexpr int kFontHeight = -11;            // "Verdana", 11 pixels
constexpr int kZoomStep = 2;
constexpr std::size_t kZoomDigits = 4;  // the zoom edit is read from its first 4 characters
constexpr int kPageTop = 50;
constexpr int kPageAreaLoss = 100;          // the page is the client height less this tall
constexpr double kPortraitWidth = 0.70707;  // page width / height
constexpr double kPortraitPageHeight = 1038, kLandscapePageHeight = 712;  // sheet pixels at 100 %
constexpr double kMarginPerPageLength = 10.0 / 297.0;                     // 10 mm of a 297 mm page side
constexpr int kShadow = 6;
constexpr int kCloseFromRight = 70;
constexpr int kTextRunOn = 1000;  // sheet pixels a text may run on past the last column
constexpr int kBorderRoom = 4;    // sheet pixels a cell's bottom border may reach below its row

// The sheet whose preview is open, and its window.
SheetRecord* previewed = nullptr;
HWND previewWindow = nullptr;
HFONT controlFont = nullptr, pageLabelFont = nullptr;

HWND hwnd(std::uintptr_t h) { return reinterpret_cast<HWND>(h); }

std::wstring wide(const char* utf8) { return wideText(cp(utf8)); }

struct PreviewControlLayout {
    std::uintptr_t PreviewControls::*slot;
    const wchar_t* windowClass;
    const char* text;  // UTF-8
    DWORD style, exStyle;
    int x, y, width, height;
};

const PreviewControlLayout kControls[] = {
    {&PreviewControls::print, L"BUTTON", "Печать", BS_PUSHBUTTON, 0, 4, 3, 64, 24},
    {&PreviewControls::previous, L"BUTTON", "Предыдущая", BS_PUSHBUTTON, 0, 72, 3, 96, 24},
    {&PreviewControls::next, L"BUTTON", "Следующая", BS_PUSHBUTTON, 0, 172, 3, 96, 24},
    {&PreviewControls::zoomLabel, L"STATIC", "Масштаб:", SS_LEFT, 0, 275, 8, 60, 22},
    {&PreviewControls::zoomEdit, L"EDIT", "100", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 340, 5, 32, 22},
    {&PreviewControls::percent, L"STATIC", "%", SS_LEFT, 0, 374, 8, 14, 22},
    {&PreviewControls::plus, L"BUTTON", "+", BS_PUSHBUTTON, 0, 390, 3, 24, 24},
    {&PreviewControls::minus, L"BUTTON", "-", BS_PUSHBUTTON, 0, 416, 3, 24, 24},
    {&PreviewControls::refresh, L"BUTTON", "Обновить", BS_PUSHBUTTON, 0, 450, 3, 64, 24},
    {&PreviewControls::landscape, L"BUTTON", "альбомная", BS_AUTOCHECKBOX, 0, 530, 3, 96, 24},
    {&PreviewControls::close, L"BUTTON", "Закрыть", BS_PUSHBUTTON, 0, 628, 3, 64, 24},
    {&PreviewControls::monochrome, L"BUTTON", "черно-белая печать", BS_AUTOCHECKBOX, 0, 630, 3, 150, 24},
    {&PreviewControls::page, L"STATIC", "Страница 1 из 1", SS_LEFT, 0, 790, 8, 300, 22},
};

enum class Command { None, Print, Previous, Next, Plus, Minus, Refresh, Landscape, Monochrome, Close };

Command commandOf(const PreviewControls& c, HWND control) {
    std::uintptr_t h = handleOf(control);
    if (!h) return Command::None;
    if (h == c.print) return Command::Print;
    if (h == c.previous) return Command::Previous;
    if (h == c.next) return Command::Next;
    if (h == c.plus) return Command::Plus;
    if (h == c.minus) return Command::Minus;
    if (h == c.refresh) return Command::Refresh;
    if (h == c.landscape) return Command::Landscape;
    if (h == c.monochrome) return Command::Monochrome;
    if (h == c.close) return Command::Close;
    return Command::None;
}

// --- the zoom edit -------------------------------------------------------------

double zoomInEdit(const SheetRecord& s) {
    wchar_t text[16] = L"";
    GetWindowTextW(hwnd(s.previewControls.zoomEdit), text, 16);
    std::string digits = narrowText(text, wcslen(text)).substr(0, kZoomDigits);
    return std::atof(digits.c_str());
}

void showZoom(const SheetRecord& s, double zoom) {
    SetWindowTextW(hwnd(s.previewControls.zoomEdit), wideText(formatNumber(zoom)).c_str());
}

bool checked(std::uintptr_t box) { return SendMessageW(hwnd(box), BM_GETCHECK, 0, 0) == BST_CHECKED; }

// --- the page ------------------------------------------------------------------

// Where the page stands in the window and how it shows the sheet.
struct PageLayout {
    RECT page;                                // the page's rectangle in the client area
    int margin = 0;                           // its margins, screen pixels
    double pageHeight = kPortraitPageHeight;  // sheet pixels it holds at 100 %
    double scale = 1;                         // screen pixels per sheet pixel at the zoom
};

PageLayout layoutPage(const SheetRecord& s, const RECT& client, double zoom) {
    PageLayout l;
    double u = client.bottom - kPageAreaLoss;
    if (u < 1) u = 1;
    double width, base;
    if (s.orientation == 2) {
        win32::WindowDc screen(nullptr);
        double perMmX =
            static_cast<double>(GetDeviceCaps(screen.get(), HORZRES)) / GetDeviceCaps(screen.get(), HORZSIZE);
        double perMmY =
            static_cast<double>(GetDeviceCaps(screen.get(), VERTRES)) / GetDeviceCaps(screen.get(), VERTSIZE);
        width = u * (perMmX / perMmY) / kPortraitWidth;
        base = width;
        l.pageHeight = kLandscapePageHeight;
    } else {
        width = u * kPortraitWidth;
        base = u;
    }
    int left = static_cast<int>((client.right - width) / 2);
    l.page = {left, kPageTop, left + static_cast<int>(width), kPageTop + static_cast<int>(u)};
    l.margin = static_cast<int>(base * kMarginPerPageLength);
    int inside = l.page.bottom - l.page.top - 2 * l.margin;
    l.scale = (inside > 0 ? inside : 1) / l.pageHeight * zoom / 100.0;
    return l;
}

// The page of the preview state after a turn by `direction` (-1, 0, +1):
// the page that holds currentPageRow, then the one before or after it.
void turnPage(SheetRecord& s, const std::vector<int>& starts, int direction) {
    PreviewState& p = s.preview;
    int page = 1;
    for (std::size_t k = 0; k < starts.size(); ++k)
        if (starts[k] <= p.currentPageRow) page = static_cast<int>(k + 1);
    page += direction;
    int count = static_cast<int>(starts.size());
    if (page > count) page = count;
    if (page < 1) page = 1;
    p.pageCount = count > 0 ? count : 1;
    p.pageNumber = page;
    p.currentPageRow = count > 0 ? starts[page - 1] : 1;
    p.nextPageRow = page < count ? starts[page] : 0;
    p.pageOffset = rowTop(s, p.currentPageRow);
    p.hasNextPage = page < count;
    p.hasPreviousPage = page > 1;
}

// The part of the page's inside (sheet pixels at 100 %, from its top-left
// corner) that the page's rows can paint: the sheet's width, with room for
// a text running on past the last column, and the height of the rows shown.
// At a small zoom the page's inside is far larger than that, and its bitmap
// is kept to this part.
SIZE paintedPart(const SheetRecord& s, int lastRow) {
    const PreviewState& p = s.preview;
    int right = columnLeft(s, s.columns) + columnWidth(s, s.columns) + kTextRunOn;
    int bottom = rowTop(s, lastRow) + rowHeight(s, lastRow) - p.pageOffset + kBorderRoom;
    return {right, bottom};
}

// Paints the page's rows into a bitmap of the part of the page they take (in
// sheet pixels at 100 %) and stretches it to its place on the page.
void paintPageContents(HDC dc, const SheetRecord& s, const PageLayout& l) {
    int insideWidth = l.page.right - l.page.left - 2 * l.margin;
    int insideHeight = l.page.bottom - l.page.top - 2 * l.margin;
    if (insideWidth <= 0 || insideHeight <= 0) return;
    const PreviewState& p = s.preview;
    int lastRow = p.nextPageRow ? p.nextPageRow - 1 : s.rows;
    SIZE part = paintedPart(s, lastRow);
    int width = std::min(static_cast<int>(insideWidth / l.scale) + 1, static_cast<int>(part.cx));
    int height = std::min(static_cast<int>(insideHeight / l.scale) + 1, static_cast<int>(part.cy));
    if (width <= 0 || height <= 0) return;
    win32::ScopedMemoryDc memoryDc(CreateCompatibleDC(dc));
    win32::ScopedBitmap bitmap(CreateCompatibleBitmap(dc, width, height));
    if (!memoryDc || !bitmap) return;
    HDC memory = memoryDc.get();
    win32::Selection selected(memory, bitmap.get());
    RECT all = {0, 0, width, height};
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    CellPaint how;
    how.monochrome = s.monochrome != 0;
    for (int r = p.currentPageRow; r <= lastRow; ++r) {
        int y = rowTop(s, r) - p.pageOffset;
        for (int c = 1; c <= s.columns && columnLeft(s, c) < width; ++c) {
            const CellRecord* cell = cellAt(s, r, c);
            if (!cell || cell->covered) continue;
            paintCell(memory, s, r, c, columnLeft(s, c), y, cellWidth(s, r, c), cellHeight(s, r, c), how);
        }
    }
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    int shownWidth = std::min(insideWidth, static_cast<int>(std::lround(width * l.scale)));
    int shownHeight = std::min(insideHeight, static_cast<int>(std::lround(height * l.scale)));
    StretchBlt(dc, l.page.left + l.margin, l.page.top + l.margin, shownWidth, shownHeight, memory, 0, 0,
               static_cast<int>(shownWidth / l.scale), static_cast<int>(shownHeight / l.scale), SRCCOPY);
}

void paintWindow(HDC dc, const SheetRecord& s, const RECT& client, const PageLayout& l) {
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    RECT shadow = {l.page.left + kShadow, l.page.top + kShadow, l.page.right + kShadow, l.page.bottom + kShadow};
    FillRect(dc, &shadow, GetSysColorBrush(COLOR_BTNSHADOW));
    RECT frame = {l.page.left - 1, l.page.top - 1, l.page.right + 1, l.page.bottom + 1};
    FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    FillRect(dc, &l.page, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (s.rows > 0 && s.columns > 0) paintPageContents(dc, s, l);
}

// "Закрыть" keeps to the window's right edge (moved only when it is not there,
// so that a paint does not ask for another).
void placeCloseButton(const SheetRecord& s, const RECT& client) {
    HWND close = hwnd(s.previewControls.close);
    RECT rc;
    GetWindowRect(close, &rc);
    MapWindowPoints(nullptr, previewWindow, reinterpret_cast<POINT*>(&rc), 2);
    int x = client.right - kCloseFromRight;
    if (rc.left != x) SetWindowPos(close, HWND_TOP, x, 3, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOCOPYBITS);
}

void updateControls(const SheetRecord& s) {
    const PreviewControls& c = s.previewControls;
    EnableWindow(hwnd(c.next), s.preview.hasNextPage);
    EnableWindow(hwnd(c.previous), s.preview.hasPreviousPage);
    std::string label =
        cp("Страница ") + std::to_string(s.preview.pageNumber) + cp(" из ") + std::to_string(s.preview.pageCount);
    SetWindowTextW(hwnd(c.page), wideText(label).c_str());
}

// Works out the page shown after a turn by `direction` and paints the window
// on dc (the paint message's, or the window's own).
void renderPreview(HDC dc, SheetRecord& s, int direction) {
    RECT client;
    GetClientRect(previewWindow, &client);
    double zoom = usableZoom(zoomInEdit(s));
    PageLayout l = layoutPage(s, client, zoom);
    turnPage(s, previewPageStarts(rowExtents(s), l.pageHeight, zoom), direction);
    placeCloseButton(s, client);
    paintWindow(dc, s, client, l);
    updateControls(s);
}

void renderPreview(SheetRecord& s, int direction) {
    win32::WindowDc dc(previewWindow);
    renderPreview(dc.get(), s, direction);
}

// --- the window ----------------------------------------------------------------

void closePreview() {
    if (previewed) previewed->previewControls = PreviewControls();
    HWND w = previewWindow;
    previewWindow = nullptr;
    previewed = nullptr;
    if (w && IsWindow(w)) DestroyWindow(w);
    for (HFONT* f : {&controlFont, &pageLabelFont}) {
        if (*f) DeleteObject(*f);
        *f = nullptr;
    }
}

void runCommand(SheetRecord& s, Command command) {
    switch (command) {
    case Command::Print:
        s.zoom = static_cast<float>(usableZoom(zoomInEdit(s)));  // the zoom shown is the one printed
        printSheetOwnedBy(s, handleOf(previewWindow));
        break;
    case Command::Previous: renderPreview(s, -1); break;
    case Command::Next: renderPreview(s, +1); break;
    case Command::Plus:
    case Command::Minus:
        showZoom(s, usableZoom(zoomInEdit(s) + (command == Command::Plus ? kZoomStep : -kZoomStep)));
        renderPreview(s, 0);
        break;
    case Command::Refresh: renderPreview(s, 0); break;
    case Command::Landscape:
        s.orientation = checked(s.previewControls.landscape) ? 2 : 1;
        renderPreview(s, 0);
        break;
    case Command::Monochrome:
        s.monochrome = checked(s.previewControls.monochrome) ? 1 : 0;
        renderPreview(s, 0);
        break;
    case Command::Close:
        s.zoom = static_cast<float>(usableZoom(zoomInEdit(s)));
        closePreview();
        break;
    case Command::None: break;
    }
}

bool previewMessage(HWND window, UINT message, WPARAM w, LPARAM l, LRESULT& result) {
    if (!previewWindow || window != previewWindow || !previewed) return false;
    result = 0;
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        if (dc) renderPreview(dc, *previewed, 0);
        EndPaint(window, &ps);
        return true;
    }
    case WM_CLOSE:
        closePreview();
        result = 1;
        return true;
    case WM_COMMAND: {
        Command c = commandOf(previewed->previewControls, reinterpret_cast<HWND>(l));
        if (c == Command::None) return false;
        runCommand(*previewed, c);
        return true;
    }
    default: return false;
    }
}

HFONT makeFont(int weight) {
    LOGFONTW f = {};
    f.lfHeight = kFontHeight;
    f.lfWeight = weight;
    f.lfCharSet = DEFAULT_CHARSET;
    wcscpy(f.lfFaceName, L"Verdana");
    return CreateFontIndirectW(&f);
}

bool createControls(SheetRecord& s) {
    controlFont = makeFont(FW_NORMAL);
    pageLabelFont = makeFont(FW_BOLD);
    HINSTANCE inst = GetModuleHandleW(nullptr);
    for (const PreviewControlLayout& control : kControls) {
        HWND c = CreateWindowExW(control.exStyle, control.windowClass, wide(control.text).c_str(),
                                 WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | control.style, control.x, control.y,
                                 control.width, control.height, previewWindow, nullptr, inst, nullptr);
        if (!c) return false;
        s.previewControls.*control.slot = handleOf(c);
        HFONT font = control.slot == &PreviewControls::page ? pageLabelFont : controlFont;
        SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
    const PreviewControls& c = s.previewControls;
    SendMessageW(hwnd(c.landscape), BM_SETCHECK, s.orientation == 2 ? BST_CHECKED : BST_UNCHECKED, 0);
    SendMessageW(hwnd(c.monochrome), BM_SETCHECK, s.monochrome ? BST_CHECKED : BST_UNCHECKED, 0);
    EnableWindow(hwnd(c.previous), FALSE);
    showZoom(s, usableZoom(s.zoom));
    return true;
}

}  // namespace

int previewSheet(SheetRecord& s) {
    if (previewWindow) return kDone;
    previewHandler = previewMessage;
    previewWindow =
        CreateWindowExW(0, L"Window", wide("Предварительный просмотр").c_str(),
                        WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!previewWindow) return 0;
    previewed = &s;
    s.preview = PreviewState();
    s.preview.currentPageRow = 1;
    if (!createControls(s)) {
        closePreview();
        return 0;
    }
    ShowWindow(previewWindow, SW_SHOWMAXIMIZED);
    UpdateWindow(previewWindow);
    return kDone;
}

}  // namespace tivar
