// The sheet's rendering under Windows, checked by the pixels on the screen:
// backgrounds, borders as one outline or four lines, run-on and clipped
// texts, fixed rows while the sheet scrolls, syntax colours of a TextMode line.
#include "tests/win32/sheet_support_win32.h"

#include "modules/win32_support.h"
#include "sheet/sheet_view.h"

using namespace tivar;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255),
                   kGreen = RGB(0, 255, 0);

// A window with a sheet of 6 columns and 30 rows at (0, 0) of its client
// area, without a client edge: cell (r, c) lies at ((c - 1) × 60, (r - 1) × 18).
std::string program(const std::string& cells) {
    return "Действие Начало(). Окно1 Это Модуль(\"Окно\"). Окно1:Положение(0; 0; 600; 450). Окно1:Показать().\n"
           "Л Это Модуль(\"ЛИСТ\"). Л:ВИД(0). Л:Положение(0; 0; 560; 380). Л:Создать(Окно1).\n"
           "Л:КоличествоКолонок(6). Л:КоличествоСтрок(30).\n" +
           cells + "\nЛ:ТекущаяЯчейка(1; 1). Л:Показать().\nКонецДействия.";
}

int cellX(int column) { return (column - 1) * 60; }
int cellY(int row) { return (row - 1) * 18; }

TEST_F(SheetWindow, BackgroundsWhiteBlackAndColour) {
    start(program("Л:ЦветФона(2; 1; 0). Л:ЦветФона(2; 2; -1). Л:ЦветФона(2; 3; 255). Л:ЦветФона(2; 4; 16711680)."));
    Capture cap = capture(sheetHwnd());
    struct Case {
        int column;
        COLORREF inside;
    } cases[] = {{1, kWhite}, {2, kBlack}, {3, kRed}, {4, kBlue}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        int x = cellX(c.column), y = cellY(2);
        EXPECT_EQ(cap.count(x + 2, y + 2, 56, 14, c.inside), 56 * 14);
    }
    // The fill reaches the next cell's first pixel (x + w + 1), no further.
    EXPECT_EQ(cap.at(cellX(5), cellY(2) + 9), kBlue);
    EXPECT_EQ(cap.at(cellX(5) + 1, cellY(2) + 9), kWhite);
}

TEST_F(SheetWindow, BordersOneOutlineOrFourLinesInTheirOwnColours) {
    start(
        program("Л:Рамка(3; 2; 0). Л:ЦветЛиний(3; 2; 255).\n"
                "Л:ЛинияСверху(6; 2; 1). Л:ЛинияСнизу(6; 2; 1). Л:ЛинияСлева(6; 2; 1). Л:ЛинияСправа(6; 2; 2).\n"
                "Л:ЦветЛиний(6; 2; 255). Л:ЛинияСверху(9; 2; 2001)."));
    // The per-line colours come only from sheet files and copies: set here in the record.
    SheetRecord& s = sheet();
    CellRecord* mixed = cellAt(s, 6, 2);
    mixed->lineTopColor = RGB(0, 0, 255);
    mixed->lineLeftColor = RGB(0, 255, 0);
    drawSheet(s);
    pump(50);
    Capture cap = capture(sheetHwnd());
    int x = cellX(2), y = cellY(3);
    // 1/1/1/1: one outline in lineColor.
    EXPECT_EQ(cap.at(x + 30, y), kRed);
    EXPECT_EQ(cap.at(x + 30, y + 18), kRed);
    EXPECT_EQ(cap.at(x, y + 9), kRed);
    EXPECT_EQ(cap.at(x + 60, y + 9), kRed);
    // 1/1/1/2: four lines, each in its own colour (lineColor unused), the right one 2 pixels wide.
    y = cellY(6);
    EXPECT_EQ(cap.at(x + 30, y), kBlue);
    EXPECT_EQ(cap.at(x, y + 9), kGreen);
    EXPECT_EQ(cap.at(x + 30, y + 18), kBlack);
    EXPECT_EQ(cap.count(x + 56, y + 9, 8, 1, kBlack), 2);
    EXPECT_EQ(cap.count(x + 1, y + 1, 58, 16, kRed), 0);
    // 2001: a dotted line, some pixels drawn and some not.
    int dots = cap.count(x + 5, cellY(9), 50, 1, kBlack);
    EXPECT_GT(dots, 10);
    EXPECT_LT(dots, 45);
}

// Dark (text) pixels of a rectangle.
int darkPixels(const SheetWindow::Capture& cap, int x, int y, int w, int h) {
    int n = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            COLORREF c = cap.at(i, j);
            n += GetRValue(c) + GetGValue(c) + GetBValue(c) < 300;
        }
    return n;
}

TEST_F(SheetWindow, LeftTextRunsOnUnlessClipped) {
    const std::string cells =
        "Л:Установить(1; 1; \"длинный текст бежит дальше\"). Л:Установить(2; 1; \"длинный текст бежит дальше\").\n"
        "Л:ГорПоложение(2; 1; 3). Л:Установить(4; 1; \"две\" & Символ(10) & \"строки\"). Л:ВысотаЯчейки(4; 1; 36).";
    start(program(cells));
    Capture cap = capture(sheetHwnd());
    EXPECT_GT(darkPixels(cap, cellX(1), cellY(1), 60, 18), 20);
    EXPECT_GT(darkPixels(cap, cellX(2), cellY(1), 60, 18), 20) << "the left text runs on over column 2";
    EXPECT_EQ(darkPixels(cap, cellX(2), cellY(2), 60, 18), 0) << "a right-aligned text stays in its cell";
    // A line feed breaks the text even without wrapping: ink in both halves of the row.
    EXPECT_GT(darkPixels(cap, 0, cellY(4), 60, 17), 10);
    EXPECT_GT(darkPixels(cap, 0, cellY(4) + 17, 60, 17), 10);

    start(program("Л:Контроль(1). " + cells));
    cap = capture(sheetHwnd());
    EXPECT_GT(darkPixels(cap, cellX(1), cellY(1), 60, 18), 20);
    EXPECT_EQ(darkPixels(cap, cellX(2), cellY(1), 60, 18), 0) << "\"Контроль\" cuts the text at its cell";
}

TEST_F(SheetWindow, FixedRowsStayWhileTheSheetScrolls) {
    start(
        program("Л:ЦветФона(1; 1; 65280). Л:ЦветФона(2; 1; 255). Л:ЦветФона(3; 1; 16711680).\n"
                "Л:ЦветФона(29; 1; 16711680). Л:Фиксировать(2)."));
    SheetRecord& s = sheet();
    s.currentRow = 30;
    showCurrentCell(s);
    pump(50);
    Capture cap = capture(sheetHwnd());
    ASSERT_LT(s.scrollY, 0);
    EXPECT_EQ(cap.count(2, cellY(1) + 2, 50, 14, kGreen), 50 * 14) << "row 1 stays at the top";
    EXPECT_EQ(cap.count(2, cellY(2) + 2, 50, 14, kRed), 50 * 14) << "row 2 stays under it";
    // Row 29 is drawn at its scrolled place, never under the fixed rows.
    int y29 = rowTop(s, 29) + s.scrollY;
    EXPECT_GE(y29, 36);
    EXPECT_EQ(cap.count(2, y29 + 2, 50, 14, kBlue), 50 * 14);
    EXPECT_EQ(cap.count(0, 0, 60, 36, kBlue), 0) << "no scrolled row is drawn under the fixed ones";
    // The rows scrolled off start exactly below the fixed rows (a row boundary there).
    EXPECT_EQ((s.fixedHeight - s.scrollY) % 18, 0);
}

TEST_F(SheetWindow, TextModeLineInSyntaxColours) {
    start(program(
        "Л:РЕЖИМТЕКСТА(1). Л:Текст(\"ЕСЛИ Длина(\" & Символ(34) & \"аб\" & Символ(34) & \") \" & Символ(47) & Символ(47) & \" к к к\" & "
        "Символ(13) & Символ(10)). Л:ШиринаЯчейки(1; 2; 400)."));
    SheetRecord& s = sheet();
    ASSERT_EQ(s.rows, 1);
    drawSheet(s);
    pump(50);
    Capture cap = capture(sheetHwnd());
    int x = cellX(2), y = cellY(1);
    struct Case {
        const char* what;
        COLORREF colour;
    } cases[] = {{"keyword and delimiters", RGB(0, 0, 224)},
                 {"built-in name", RGB(255, 128, 0)},
                 {"quoted text", RGB(96, 96, 96)},
                 {"comment", RGB(0, 128, 0)}};
    for (const Case& c : cases) EXPECT_GT(cap.count(x, y, 400, 18, c.colour), 5) << c.what;
    // In order along the line: the keyword first, the comment last.
    auto firstX = [&](COLORREF colour) {
        for (int i = x; i < x + 400; ++i)
            for (int j = y; j < y + 18; ++j)
                if (cap.at(i, j) == colour) return i;
        return -1;
    };
    EXPECT_LT(firstX(RGB(0, 0, 224)), firstX(RGB(255, 128, 0)));
    EXPECT_LT(firstX(RGB(255, 128, 0)), firstX(RGB(96, 96, 96)));
    EXPECT_LT(firstX(RGB(96, 96, 96)), firstX(RGB(0, 128, 0)));
}

}  // namespace

namespace {

TEST_F(SheetWindow, CurrentCellScrolledIntoViewOnBoundaries) {
    start(
        "Действие Начало(). Окно1 Это Модуль(\"Окно\"). Окно1:Положение(0; 0; 600; 450). Окно1:Показать().\n"
        "Л Это Модуль(\"ЛИСТ\"). Л:ВИД(0). Л:Положение(0; 0; 560; 380). Л:Создать(Окно1).\n"
        "Л:КоличествоКолонок(20). Л:КоличествоСтрок(60). Л:ВысотаЯчейки(7; 1; 30).\n"
        "Л:ТекущаяЯчейка(1; 1). Л:Показать(). Л:Фокус().\nКонецДействия.");
    SheetRecord& s = sheet();
    RECT rc;
    GetClientRect(sheetHwnd(), &rc);
    // Right of the view (no fixed columns, its left edge visible): its right edge 50 pixels inside.
    s.currentColumn = 10;
    showCurrentCell(s);
    EXPECT_EQ(columnLeft(s, 10) + 60 + s.scrollX, rc.right - 50);
    // Below the view: a row boundary at the top edge, the row fully inside.
    s.currentRow = 40;
    showCurrentCell(s);
    ASSERT_LT(s.scrollY, 0);
    int first = 1;
    while (rowTop(s, first) < -s.scrollY) ++first;
    EXPECT_EQ(rowTop(s, first), -s.scrollY) << "the top edge lies on a row boundary";
    EXPECT_LE(rowTop(s, 40) + 18 + s.scrollY, rc.bottom);
    EXPECT_GT(rowTop(s, 40) + 18 + s.scrollY, rc.bottom - 2 * 18) << "scrolled no further than needed";
    // Back above: the row comes to the top.
    s.currentRow = 3;
    showCurrentCell(s);
    EXPECT_EQ(s.scrollY, -rowTop(s, 3));
}

TEST_F(SheetWindow, CurrentCellMarkOnlyWithTheFocusAndNotInTextMode) {
    const std::string program =
        "Действие Начало(). Окно1 Это Модуль(\"Окно\"). Окно1:Положение(0; 0; 600; 450). Окно1:Показать().\n"
        "Л Это Модуль(\"ЛИСТ\"). Л:ВИД(0). Л:Положение(0; 0; 560; 380). Л:Создать(Окно1).\n"
        "Л:КоличествоКолонок(6). Л:КоличествоСтрок(30). Л:ТекущаяЯчейка(2; 2). Л:Показать().\n";
    start(program + "Л:Фокус().\nКонецДействия.");
    // The mark: the cell's inside from (x + 2, y + 2), 57 × 15, inverted (white turns black).
    Capture cap = capture(sheetHwnd());
    EXPECT_EQ(cap.count(cellX(2) + 2, cellY(2) + 2, 57, 15, kBlack), 57 * 15);
    EXPECT_EQ(cap.at(cellX(2) + 1, cellY(2) + 9), kWhite);
    // Moving it inverts the old place back.
    SheetRecord& s = sheet();
    s.currentRow = 4;
    showCurrentCell(s);
    cap = capture(sheetHwnd());
    EXPECT_EQ(cap.count(cellX(2) + 2, cellY(2) + 2, 57, 15, kBlack), 0);
    EXPECT_EQ(cap.count(cellX(2) + 2, cellY(4) + 2, 57, 15, kBlack), 57 * 15);
    // The focus elsewhere: no mark.
    SetFocus(hwndOf(windowRecord(s.parent)->window));
    pump(50);
    cap = capture(sheetHwnd());
    EXPECT_EQ(cap.count(0, 0, 360, 540, kBlack), 0);

    start(program + "Л:РЕЖИМТЕКСТА(1). Л:Текст(\"а\" & Символ(13) & Символ(10)). Л:Фокус().\nКонецДействия.");
    cap = capture(sheetHwnd());
    EXPECT_EQ(cap.count(cellX(2) + 2, cellY(1) + 2, 57, 15, kBlack), 0) << "no mark in TextMode";
}

TEST_F(SheetWindow, WrappedTextRaisesItsRowAndNeverLowersIt) {
    start(program("Л:Перенос(2; 1; 1). Л:Установить(2; 1; \"ширина ширина ширина\")."));
    SheetRecord& s = sheet();
    // The cell's font (MS Sans Serif, 8 points) measured here on the screen.
    HDC screen = GetDC(nullptr);
    HFONT font = CreateFontW(MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                             RUSSIAN_CHARSET, 0, 0, 0, 0, L"MS Sans Serif");
    HGDIOBJ old = SelectObject(screen, font);
    SIZE one{}, two{};
    GetTextExtentPoint32W(screen, w("ширина").c_str(), 6, &one);
    GetTextExtentPoint32W(screen, w("ширина ширина").c_str(), 13, &two);
    SelectObject(screen, old);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    ASSERT_LE(one.cx, 54);
    ASSERT_GT(two.cx, 54) << "the fixture needs one word a line";
    EXPECT_EQ(cellAt(s, 2, 1)->lines, 3);
    EXPECT_EQ(rowHeight(s, 2), (one.cy + 2) * 3);
    EXPECT_EQ(rowTop(s, 3), 18 + (one.cy + 2) * 3) << "the following rows moved down";
    // A shorter text later keeps the height.
    start(program("Л:Перенос(2; 1; 1). Л:Установить(2; 1; \"ширина ширина ширина\"). Л:Установить(2; 1; \"а\")."));
    EXPECT_EQ(rowHeight(sheet(), 2), (one.cy + 2) * 3);
}

// Average milliseconds of one repaint of a sheet of `rows` × 20 filled cells.
double repaintMilliseconds(SheetRecord& s, int rows) {
    setColumnCount(s, 20);
    setRowCount(s, rows);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= 20; ++c) setPoolText(cellAt(s, r, c)->value, std::to_string(r * 100 + c));
    s.currentRow = rows / 2;
    s.currentColumn = 3;
    showCurrentCell(s);
    LARGE_INTEGER frequency, from, to;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&from);
    for (int i = 0; i < 100; ++i) drawSheet(s);
    QueryPerformanceCounter(&to);
    return (to.QuadPart - from.QuadPart) * 1000.0 / frequency.QuadPart / 100;
}

TEST_F(SheetWindow, RepaintCostsOnlyTheVisibleCells) {
    start(program(""));
    double small = repaintMilliseconds(sheet(), 1000);
    double large = repaintMilliseconds(sheet(), 100000);
    // Moving the current cell inside the view: two inversions and the bar, no repaint.
    SheetRecord& s = sheet();
    s.hasFocus = 1;
    LARGE_INTEGER frequency, from, to;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&from);
    for (int i = 0; i < 100; ++i) {
        s.currentRow += i % 2 ? -1 : 1;
        showCurrentCell(s);
    }
    QueryPerformanceCounter(&to);
    double move = (to.QuadPart - from.QuadPart) * 1000.0 / frequency.QuadPart / 100;
    printf("repaint of 1 000 x 20 cells: %.2f ms, of 100 000 x 20: %.2f ms; a move of the mark %.3f ms\n", small, large,
           move);
    EXPECT_LT(move, 20) << "a move of the current cell must not cost per cell of the sheet";
    RecordProperty("repaint_1000_ms", std::to_string(small));
    RecordProperty("repaint_100000_ms", std::to_string(large));
    EXPECT_LT(small, 30);
    EXPECT_LT(large, 30);
    EXPECT_LT(large, small * 2 + 2) << "a repaint must not cost per row of the sheet";
}

}  // namespace

namespace {

// Messages handled in `ms` milliseconds, at most `limit` (a window that
// keeps asking to be repainted never lets the queue run dry).
int messagesIn(int ms, int limit) {
    DWORD end = GetTickCount() + static_cast<DWORD>(ms);
    int n = 0;
    MSG m;
    while (static_cast<int>(end - GetTickCount()) > 0 && n < limit) {
        while (n < limit && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            ++n;
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        Sleep(10);
    }
    return n;
}

TEST_F(SheetWindow, SheetsWithNothingToScrollSettle) {
    const char* cases[] = {
        "Л:КоличествоКолонок(1). Л:КоличествоСтрок(1).",
        "Л:РЕЖИМТЕКСТА(1). Л:Текст(\"\").",
        "Л:РЕЖИМТЕКСТА(1). Л:Текст(\"а\" & Символ(13) & Символ(10)).",
    };
    for (const char* setup : cases) {
        SCOPED_TRACE(setup);
        // Run without the fixture's pump: the messages are counted here. (A
        // sheet that toggles its bars never lets the run return: a time-out.)
        programPath = "test.v";
        programText =
            "Действие Начало(). Окно1 Это Модуль(\"Окно\"). Окно1:Положение(0; 0; 600; 450). Окно1:Показать().\n"
            "Л Это Модуль(\"ЛИСТ\"). Л:Положение(0; 0; 560; 380). Л:Создать(Окно1).\n" +
            std::string(setup) + " Л:Показать(). Л:Фокус().\nКонецДействия.";
        runProgram();
        EXPECT_LT(messagesIn(400, 5000), 200) << "the sheet keeps repainting itself";
        EXPECT_TRUE(GetWindowLongW(sheetHwnd(), GWL_STYLE) & WS_VSCROLL) << "its bars stay";
    }
}

}  // namespace

namespace {

// A 24-bit bitmap file of w × h pixels in one colour.
void writeBitmap(const char* path, int w, int h, COLORREF colour) {
    int stride = (w * 3 + 3) & ~3;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(stride * h);
    info = {sizeof info, w, h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<unsigned char> pixels(static_cast<std::size_t>(stride * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &pixels[static_cast<std::size_t>(y * stride + x * 3)];
            p[0] = GetBValue(colour);
            p[1] = GetGValue(colour);
            p[2] = GetRValue(colour);
        }
    FILE* f = fopen(path, "wb");
    fwrite(&file, sizeof file, 1, f);
    fwrite(&info, sizeof info, 1, f);
    fwrite(pixels.data(), 1, pixels.size(), f);
    fclose(f);
}

TEST_F(SheetWindow, PictureLargerThanItsCellIsCropped) {
    writeBitmap("sheet_picture.bmp", 200, 100, kRed);
    start(program("Л:Картинка(2; 2; \"SHEET_PICTURE.BMP\")."));
    Capture cap = capture(sheetHwnd());
    remove("sheet_picture.bmp");
    int x = cellX(2), y = cellY(2);
    EXPECT_EQ(cap.count(x + 2, y + 2, 58, 16, kRed), 58 * 16) << "from (x + 2, y + 2) to the cell's edges";
    EXPECT_EQ(cap.count(x + 61, y, 120, 60, kRed), 0) << "nothing on the cells to the right";
    EXPECT_EQ(cap.count(x, y + 19, 60, 60, kRed), 0) << "nothing on the cells below";
}

TEST_F(SheetWindow, FixedColumnsStayAndTheCurrentColumnComesFullyIntoView) {
    start(
        program("Л:КоличествоКолонок(20). Л:КоличествоСтрок(5). Л:ЦветФона(1; 1; 65280). Л:ЦветФона(1; 2; 255).\n"
                "Л:ЦветФона(1; 14; 16711680). Л:Фиксировать(1; 0). Л:ТекущаяЯчейка(1; 1)."));
    SheetRecord& s = sheet();
    RECT rc;
    GetClientRect(sheetHwnd(), &rc);
    s.currentColumn = 14;
    showCurrentCell(s);
    pump(50);
    ASSERT_LT(s.scrollX, 0);
    int right = columnLeft(s, 14) + 60 + s.scrollX;
    EXPECT_LE(right, rc.right) << "the current column wholly in view";
    int first = 2;
    while (columnLeft(s, first) + s.scrollX < s.fixedWidth) ++first;
    EXPECT_EQ(columnLeft(s, first) + s.scrollX, s.fixedWidth) << "a column boundary at the fixed column's edge";
    Capture cap = capture(sheetHwnd());
    EXPECT_EQ(cap.count(2, 2, 56, 14, kGreen), 56 * 14) << "column 1 stays";
    EXPECT_EQ(cap.count(right - 58, 2, 56, 14, kBlue), 56 * 14);
    EXPECT_EQ(cap.count(0, 0, 560, 18, kRed), 0) << "column 2 scrolled away, never drawn under column 1";
    // Back to column 2: it comes right of the fixed column.
    s.currentColumn = 2;
    showCurrentCell(s);
    EXPECT_EQ(s.scrollX, 0);
}

}  // namespace
