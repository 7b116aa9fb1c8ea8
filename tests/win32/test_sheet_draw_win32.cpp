// The sheet's rendering under Windows, checked by the pixels on the screen:
// backgrounds, borders as one outline or four lines, run-on and clipped
// texts, fixed rows while the sheet scrolls, syntax colours of a TextMode line.
#include "tests/win32/sheet_support_win32.h"

#include "modules/win32_support.h"
#include "sheet/sheet_view.h"

using namespace tivar;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kRed = RGB(255, 0, 0),
                   kBlue = RGB(0, 0, 255), kGreen = RGB(0, 255, 0);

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
    start(program("Л:Рамка(3; 2; 0). Л:ЦветЛиний(3; 2; 255).\n"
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
    start(program("Л:ЦветФона(1; 1; 65280). Л:ЦветФона(2; 1; 255). Л:ЦветФона(3; 1; 16711680).\n"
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
    start(program("Л:РЕЖИМТЕКСТА(1). Л:Текст(\"ЕСЛИ Длина(\" & Символ(34) & \"аб\" & Символ(34) & \") \" & Символ(47) & Символ(47) & \" к к к\" & "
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
