// The drawing module under Windows: programs draw with GDI+ on a window's
// surface and the test reads what the window shows after it has been
// repainted (so the bounds the members add are checked too). Wine's GDI+
// does not anti-alias shapes: interiors are checked exactly, outlines by the
// pixels next to them. Every box that shows up is answered by the test.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/install_library.h"
#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/loader.h"
#include "core/member_call.h"
#include "core/module_table.h"
#include "core/symbols.h"
#include "core/values.h"
#include "core/variables.h"
#include "modules/framework.h"
#include "platform/platform.h"
#include "tests/win32/support_win32.h"

using namespace tivar;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);

double number(const char* utf8) {
    int v = findVariable(cp(utf8), 0);
    return v ? variableTable[v].value : 0;
}

WindowRecord* windowNamed(const char* utf8) { return windowOfInstance(static_cast<int>(number(utf8))); }

// A pixel of what window Окно1 shows.
COLORREF shown(int x, int y) {
    WindowRecord* r = windowNamed("Окно1");
    HWND h = r ? reinterpret_cast<HWND>(r->window) : nullptr;
    HDC dc = GetDC(h);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(h, dc);
    return c;
}

bool closeTo(COLORREF c, COLORREF expected, int tolerance) {
    return std::abs(GetRValue(c) - GetRValue(expected)) <= tolerance &&
           std::abs(GetGValue(c) - GetGValue(expected)) <= tolerance &&
           std::abs(GetBValue(c) - GetBValue(expected)) <= tolerance;
}

std::string hex(COLORREF c) {
    char s[16];
    std::snprintf(s, sizeof s, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return s;
}

// Whether Окно1 shows the colour at (x, y) or at a pixel next to it.
bool shownNear(int x, int y, COLORREF expected) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (closeTo(shown(x + dx, y + dy), expected, 2)) return true;
    return false;
}

// The pixels of Окно1 in a rectangle that are not white.
struct Ink {
    int count = 0, top = 1 << 30, bottom = -1, right = -1;
    int coloured = 0;  // of them, pixels that are not grey
    int darkest = 255;
};
Ink inkIn(int left, int top, int right, int bottom) {
    WindowRecord* r = windowNamed("Окно1");
    HWND h = reinterpret_cast<HWND>(r->window);
    HDC dc = GetDC(h);
    Ink ink;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            COLORREF c = GetPixel(dc, x, y);
            if (c == kWhite || c == CLR_INVALID) continue;  // white, or outside the client area
            ++ink.count;
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
            ink.right = std::max(ink.right, x);
            int red = GetRValue(c), green = GetGValue(c), blue = GetBValue(c);
            if (std::abs(red - green) > 24 || std::abs(red - blue) > 24) ++ink.coloured;
            ink.darkest = std::min(ink.darkest, std::max(red, std::max(green, blue)));
        }
    ReleaseDC(h, dc);
    return ink;
}

// Calls a member of the drawing held by a variable, as a member call does.
int call(const char* drawing, const char* member, std::vector<std::string> args) {
    currentInstance = static_cast<int>(number(drawing));
    currentMember = cp(member);
    argumentCount = static_cast<int>(args.size());
    for (std::size_t k = 0; k < args.size(); ++k) argumentTexts[args.size() - k] = args[k];
    return dispatcherTable[mt::kDrawing]();
}

class Drawing : public ::testing::Test {
protected:
    void SetUp() override {
        static bool registered = false;
        installLibrary();
        reserveArena();
        if (!registered) platform::registerWindowClasses();
        registered = true;
        pump(20);
        quitSeen = false;
        platform::clearQuit();
        errorChecking = 1;
    }
    void TearDown() override {
        pump(20);
        EXPECT_TRUE(boxes.seen().empty()) << "a box was shown";
    }
    // Runs a program that opens an 800 × 480 window Окно1 with a white
    // background (the surface filled, no bounds yet) and the drawing Р
    // attached to it, runs `body` in its start action and shows the window.
    void draw(const std::string& body) {
        programPath = "test.v";
        programText =
            "Действие Начало(). Окно1 Это Модуль(\"Окно\"). Окно1:Положение(0; 0; 800; 480).\n"
            "Окно1:ЦветФона(КЗС(255; 255; 255)). Р Это Модуль(\"РИСОВАНИЕ\"). Р:СОЗДАТЬ(Окно1).\n" +
            body + "\nОкно1:Показать(). КонецДействия.";
        runProgram();
        pump(200);
    }
    BoxAnswerer boxes;
};

TEST_F(Drawing, EveryShapeShowsWhereItWasDrawn) {
    draw(
        "Р:ТОЛЩИНАЛИНИЙ(3). Р:ЦВЕТ(Р:АКЗС(255; 255; 0; 0)). Р:ЛИНИЯ(10; 10; 110; 10).\n"
        "Р:ЦВЕТКЗС(0; 0; 255). Р:ЗАПЭЛЛИПС(130; 10; 60; 60).\n"
        // a half-transparent red ellipse over a thick blue line
        "Р:ТОЛЩИНАЛИНИЙ(8). Р:ЛИНИЯ(200; 40; 300; 40). Р:ТОЛЩИНАЛИНИЙ(3).\n"
        "Р:ЦВЕТ(Р:АЛЬФАИКЗС(128; КЗС(255; 0; 0))). Р:ЗАПЭЛЛИПС(220; 10; 60; 60).\n"
        "Массив(м; 6). м[1] = 320. м[2] = 10. м[3] = 380. м[4] = 10. м[5] = 350. м[6] = 60.\n"
        "Р:ЦВЕТКЗС(0; 255; 0). Р:ЗАПМНОГОУГОЛЬНИК(м; 3).\n"
        "м[1] = 400. м[3] = 460. м[5] = 430. Р:ЦВЕТКЗС(255; 0; 0). Р:МНОГОУГОЛЬНИК(м; 3).\n"
        "Р:ЦВЕТКЗС(0; 255; 0). Р:ЗАПСЕКТОР(10; 100; 100; 100; 0; 90).\n"
        "Р:ЦВЕТКЗС(255; 0; 0). Р:ДУГА(130; 100; 100; 100; 180; 90).\n"
        "Р:ЦВЕТКЗС(0; 0; 255). Р:СЕКТОР(250; 100; 100; 100; 0; 90).\n"
        "Р:ЦВЕТКЗС(255; 0; 0). Р:ПРЯМОУГОЛЬНИК(370; 100; 60; 40).\n"
        "Р:ЦВЕТКЗС(0; 0; 255). Р:ЭЛЛИПС(450; 100; 60; 60).\n"
        "Р:ЦВЕТКЗС(0; 255; 0). Р:БЕЗЬЕ(10; 230; 40; 230; 70; 230; 110; 230).\n"
        "Р:ЦВЕТКЗС(0; 0; 255). Р:ЗАППРЯМОУГОЛЬНИК(130; 220; 40; 30).");
    struct Case {
        const char* what;
        int x, y;
        COLORREF expected;
        bool exact;  // exactly there, or at a pixel next to it (an outline)
    };
    const Case cases[] = {
        {"line", 60, 10, kRed, false},
        {"beside the line", 60, 16, kWhite, true},
        {"filled ellipse's centre", 160, 40, kBlue, true},
        {"outside the ellipse, inside its box", 132, 12, kWhite, true},
        {"polygon from an array, inside", 350, 25, kGreen, true},
        {"polygon outline", 430, 10, kRed, false},
        {"inside the outline", 430, 30, kWhite, true},
        {"pie, inside its quarter", 85, 175, kGreen, true},
        {"pie, outside its quarter", 35, 125, kWhite, true},
        {"arc at 225 degrees", 145, 115, kRed, false},
        {"arc's centre", 180, 150, kWhite, true},
        {"arc, opposite side", 215, 185, kWhite, true},
        {"pie outline's radius", 325, 150, kBlue, false},
        {"inside the pie outline", 315, 165, kWhite, true},
        {"rectangle's left edge", 370, 120, kRed, false},
        {"inside the rectangle", 400, 120, kWhite, true},
        {"ellipse's left edge", 450, 130, kBlue, false},
        {"inside the ellipse", 480, 130, kWhite, true},
        {"Bezier curve", 60, 230, kGreen, false},
        {"filled rectangle", 150, 235, kBlue, true},
        {"beside the filled rectangle", 175, 235, kWhite, true},
    };
    for (const Case& c : cases) {
        if (c.exact)
            EXPECT_TRUE(closeTo(shown(c.x, c.y), c.expected, 2)) << c.what << ": " << hex(shown(c.x, c.y));
        else
            EXPECT_TRUE(shownNear(c.x, c.y, c.expected)) << c.what << ": " << hex(shown(c.x, c.y));
    }
    // Half-transparent red over the blue line and over white: alpha 128 of 255.
    EXPECT_TRUE(closeTo(shown(250, 40), RGB(128, 0, 127), 3)) << hex(shown(250, 40));
    EXPECT_TRUE(closeTo(shown(250, 20), RGB(255, 127, 127), 3)) << hex(shown(250, 20));
}

TEST_F(Drawing, TextIsBlackInTheFontSizeAndMeasuresGrowWithIt) {
    draw(
        "Р:ЦВЕТКЗС(255; 0; 0). Р:РАЗМЕРШРИФТА(14). Р:ТЕКСТ(\"Жук\"; 20; 300; 100; 40).\n"
        "ш14 = Р:ШИРИНАТЕКСТА(\"Жук\"). в14 = Р:ВЫСОТАТЕКСТА(\"Жук\").\n"
        "Р:РАЗМЕРШРИФТА(8). ш8 = Р:ШИРИНАТЕКСТА(\"Жук\"). в8 = Р:ВЫСОТАТЕКСТА(\"Жук\").\n"
        "Р:РАЗМЕРШРИФТА(20). ш20 = Р:ШИРИНАТЕКСТА(\"Жук\"). в20 = Р:ВЫСОТАТЕКСТА(\"Жук\").");
    Ink ink = inkIn(10, 290, 200, 340);
    EXPECT_GT(ink.count, 60);
    EXPECT_EQ(ink.coloured, 0) << "the text is drawn in black whatever the colour";
    EXPECT_LT(ink.darkest, 60);
    // 14 points at 96 pixels per inch: an em of about 19 pixels; "Жук" from
    // the top of Ж to the foot of у.
    int span = ink.bottom - ink.top + 1;
    EXPECT_GE(span, 13);
    EXPECT_LE(span, 22);
    EXPECT_LT(number("ш8"), number("ш14"));
    EXPECT_LT(number("ш14"), number("ш20"));
    EXPECT_LT(number("в8"), number("в14"));
    EXPECT_LT(number("в14"), number("в20"));
    // The same width as the Cyrillic text in a font the test makes itself.
    HDC dc = GetDC(nullptr);
    LOGFONTW lf = {};
    lf.lfHeight = -MulDiv(14, GetDeviceCaps(dc, LOGPIXELSY), 72);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpyW(lf.lfFaceName, L"Arial");
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    std::wstring text = w("Жук");
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(number("ш14"), size.cx);
    EXPECT_EQ(number("в14"), size.cy);
}

TEST_F(Drawing, ALongTextIsDrawnWhole) {
    // 250 narrow letters, then ten wide ones past the 255th character.
    draw(
        "Р:РАЗМЕРШРИФТА(6). т = \"\". н = 0. Пока н < 250. т = т & \"i\". н = н + 1. КонецПока.\n"
        "начало = Р:ШИРИНАТЕКСТА(т). т = т & \"ЖЖЖЖЖЖЖЖЖЖ\". весь = Р:ШИРИНАТЕКСТА(т).\n"
        "Р:ТЕКСТ(т; 10; 400; 10; 10).");
    double prefix = number("начало"), whole = number("весь");
    ASSERT_GT(prefix, 100);
    ASSERT_LT(whole, 780);
    Ink ink = inkIn(0, 390, 800, 420);
    EXPECT_GT(ink.right, 10 + prefix + (whole - prefix) / 2) << "prefix " << prefix << ", whole " << whole;
}

TEST_F(Drawing, TheWindowRepaintsAllThatWasDrawn) {
    // A curve far to the right of its end points.
    draw("Р:ЦВЕТКЗС(255; 0; 0). Р:ТОЛЩИНАЛИНИЙ(3). Р:БЕЗЬЕ(10; 10; 400; 10; 400; 20; 20; 20).");
    EXPECT_TRUE(shownNear(304, 15, kRed)) << hex(shown(304, 15));
    // A triangle whose first point lies beyond its second and third.
    draw(
        "Массив(м; 6). м[1] = 300. м[2] = 100. м[3] = 100. м[4] = 50. м[5] = 120. м[6] = 80.\n"
        "Р:ЦВЕТКЗС(0; 255; 0). Р:ЗАПМНОГОУГОЛЬНИК(м; 3).");
    EXPECT_EQ(shown(250, 91), kGreen) << hex(shown(250, 91));
    // A text given no area of its own.
    draw("Р:РАЗМЕРШРИФТА(20). Р:ТЕКСТ(\"Ширина ноль\"; 200; 200; 0; 0).");
    EXPECT_GT(inkIn(190, 190, 400, 240).count, 100);
    // A clear shows over the whole window, beyond what was drawn.
    draw("Р:ЗАППРЯМОУГОЛЬНИК(10; 10; 20; 20). Р:ЦВЕТКЗС(0; 200; 0). к = Р:ОЧИСТИТЬ().");
    EXPECT_EQ(shown(500, 300), RGB(0, 200, 0));
    EXPECT_EQ(shown(15, 15), RGB(0, 200, 0));
    EXPECT_EQ(number("к"), 0xFF00C800u);
}

TEST_F(Drawing, APolygonOfMoreThan1024PointsIsDrawnWhole) {
    // 1498 points along the top edge of a box, then its two lower corners:
    // cut at 1024 points the polygon would be a line and fill nothing.
    draw(
        "Массив(м; 3000). н = 0. Пока н < 1498. м[2 * н + 1] = 500 + н / 10. м[2 * н + 2] = 300. н = н + 1. КонецПока.\n"
        "м[2997] = 650. м[2998] = 400. м[2999] = 500. м[3000] = 400.\n"
        "Р:ЦВЕТКЗС(0; 255; 0). Р:ЗАПМНОГОУГОЛЬНИК(м; 1500).");
    EXPECT_EQ(shown(575, 350), kGreen) << hex(shown(575, 350));
    EXPECT_EQ(shown(575, 410), kWhite) << hex(shown(575, 410));
}

TEST_F(Drawing, FarCoordinatesAndAHugePenDoNoHarm) {
    // Nothing of these must break the drawing: the red line after them shows.
    draw(
        "Р:ТОЛЩИНАЛИНИЙ(2000000000). Р:ЛИНИЯ(10; 10; 20; 20). Р:ЭЛЛИПС(0; 0; 50; 50).\n"
        "Р:ТОЛЩИНАЛИНИЙ(-5). Р:ЛИНИЯ(10; 10; 20; 20).\n"
        "б = 99999999999999999999. Р:ТОЛЩИНАЛИНИЙ(1). Р:ЗАПЭЛЛИПС(б; -б; б; б). Р:ТЕКСТ(\"ж\"; б; б; б; б).\n"
        "Массив(м; 4). м[1] = -3000000000. м[2] = 3000000000. м[3] = 5. м[4] = 5. Р:МНОГОУГОЛЬНИК(м; 2).\n"
        "Р:ЦВЕТКЗС(255; 0; 0). Р:ТОЛЩИНАЛИНИЙ(3). Р:ЛИНИЯ(600; 450; 700; 450).");
    EXPECT_TRUE(shownNear(650, 450, kRed)) << hex(shown(650, 450));
}

TEST_F(Drawing, TenThousandEllipsesAndLinesAreDrawnAndShownWithinTwoSeconds) {
    // Timed by the program itself, from its first shape until the window has
    // painted them (the pause lets the paint message through). Under Wine on
    // the test machine this takes 0.8 to 1.2 s, more while other tests run:
    // the bound catches a drawing that has become several times slower.
    draw(
        "Окно1:Показать(). Подождать(). т0 = Таймер(). у = 0.\n"
        "Пока у < 100. х = 0. Пока х < 100.\n"
        "Р:ЗАПЭЛЛИПС(х * 7; у * 4; 12; 12). Р:ЛИНИЯ(х * 7; у * 4 + 6; х * 7 + 12; у * 4 + 6).\n"
        "х = х + 1. КонецПока. у = у + 1. КонецПока.\n"
        "Окно1:Обновить(). Подождать(). время = Таймер() - т0.");
    double seconds = number("время");
    std::printf("10 000 filled ellipses and 10 000 lines drawn and shown: %.3f s\n", seconds);
    EXPECT_GT(seconds, 0.0);
    EXPECT_LT(seconds, 2.0);
    // The last ellipse and the last line show.
    EXPECT_EQ(shown(99 * 7 + 6, 99 * 4 + 2), RGB(0, 0, 0));
}

TEST_F(Drawing, AShortPointArrayIsReportedAndNothingDrawn) {
    draw(
        "Массив(м; 5). м[1] = 10. м[2] = 200. м[3] = 200. м[4] = 200. м[5] = 100.\n"
        "Р:ЦВЕТКЗС(255; 0; 0). Окно1:Показать(). Р:ЗАПМНОГОУГОЛЬНИК(м; 3).");
    pump(300);
    std::vector<std::wstring> seen = boxes.seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find(w("Количество элементов массива меньше требуемого!")), std::wstring::npos);
    boxes.clear();
    EXPECT_EQ(shown(100, 150), kWhite);
    EXPECT_EQ(shown(100, 199), kWhite);
}

TEST_F(Drawing, ADrawingOfAClosedWindowDrawsNothingNotEvenOnTheWindowInItsPlace) {
    programPath = "test.v";
    programText =
        "Действие Начало(). Окно1 Это Модуль(\"Окно\"). Окно2 Это Модуль(\"Окно\"). Окно2:Показать().\n"
        "Р Это Модуль(\"РИСОВАНИЕ\"). Р:СОЗДАТЬ(Окно1). Окно1:Закрыть().\n"
        "Р:ЦВЕТКЗС(255; 0; 0). Р:ЗАПЭЛЛИПС(0; 0; 100; 100). Р:ОЧИСТИТЬ(). Р:ТЕКСТ(\"ж\"; 1; 1; 5; 5).\n"
        "Окно3 Это Модуль(\"Окно\"). Окно3:ЦветФона(КЗС(255; 255; 255)).\n"
        "Р:ЗАПЭЛЛИПС(0; 0; 100; 100). КонецДействия.";
    runProgram();
    pump(50);
    std::uint32_t first = static_cast<std::uint32_t>(number("Окно1")),
                  third = static_cast<std::uint32_t>(number("Окно3"));
    // The third window took the closed one's place.
    ASSERT_EQ(moduleTable[third].typeIndex, moduleTable[first].typeIndex);
    WindowRecord* r = windowNamed("Окно3");
    ASSERT_TRUE(r && r->surface);
    HDC surface = reinterpret_cast<HDC>(r->surface);
    EXPECT_EQ(GetPixel(surface, 50, 50), kWhite);
    // Attached to it, the drawing draws there.
    call("Р", "СОЗДАТЬ", {formatNumber(third)});
    call("Р", "ЗАПЭЛЛИПС", {"0", "0", "100", "100"});
    EXPECT_EQ(GetPixel(surface, 50, 50), kRed);
}

}  // namespace
