// Support of the sheet window tests: a program with a window and a sheet
// run in-process, its record, its window, pixels read back from the screen.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/install_library.h"
#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/loader.h"
#include "core/module_table.h"
#include "core/string_pool.h"
#include "core/symbols.h"
#include "core/variables.h"
#include "core/vocabulary.h"
#include "modules/framework.h"
#include "platform/platform.h"
#include "sheet/sheet_record.h"
#include "tests/win32/support_win32.h"

class SheetWindow : public ::testing::Test {
protected:
    void SetUp() override {
        static bool registered = false;
        tivar::installLibrary();
        tivar::reserveArena();
        if (!registered) {
            tivar::platform::registerWindowClasses();
            tivar::platform::createBackBuffer();
        }
        registered = true;
        pump(20);
        quitSeen = false;
        tivar::platform::clearQuit();
        tivar::errorChecking = 1;
    }
    void TearDown() override {
        pump(20);
        EXPECT_TRUE(boxes.seen().empty()) << "a box was shown";
    }
    // Runs a program (UTF-8) and handles its messages for a while.
    void start(const std::string& utf8Program, int settleMs = 150) {
        tivar::programPath = "test.v";
        tivar::programText = utf8Program;
        tivar::runProgram();
        pump(settleMs);
    }
    // A variable the program never made fails the test: reading it would give
    // 0 whatever the program did.
    static int variable(const char* utf8) {
        int v = tivar::findVariable(tivar::cp(utf8), 0);
        if (!v) ADD_FAILURE() << "the program has no variable " << utf8;
        return v;
    }
    static double number(const char* utf8) {
        int v = variable(utf8);
        return v ? tivar::variableTable[v].value : 0;
    }
    static std::string text(const char* utf8) {
        int v = variable(utf8);
        if (!v) return "<no variable>";
        const tivar::Variable& var = tivar::variableTable[v];
        if (var.kind != tivar::kText) return tivar::formatNumber(var.value);
        return tivar::cp1251ToUtf8(std::string(tivar::stringPool.text(static_cast<std::uint32_t>(var.value))));
    }
    static tivar::SheetRecord& sheet(const char* utf8 = "Л") {
        tivar::SheetRecord* s = tivar::sheetOfInstance(static_cast<int>(number(utf8)));
        if (!s) throw std::runtime_error("no sheet");
        return *s;
    }
    static HWND sheetHwnd(const char* utf8 = "Л") { return reinterpret_cast<HWND>(sheet(utf8).window); }
    // The value of cell (row, column), UTF-8.
    static std::string cell(int row, int column, const char* utf8 = "Л") {
        const tivar::CellRecord* c = tivar::cellAt(sheet(utf8), row, column);
        return c ? tivar::cp1251ToUtf8(std::string(tivar::poolText(c->value))) : "<outside>";
    }

public:
    // The client area of a window as the screen shows it, pixel by pixel.
    struct Capture {
        int width = 0, height = 0;
        std::vector<COLORREF> pixels;
        COLORREF at(int x, int y) const {
            return x >= 0 && y >= 0 && x < width && y < height ? pixels[y * width + x] : CLR_INVALID;
        }
        // How many pixels of colour c lie in the rectangle (x, y, w, h).
        int count(int x, int y, int w, int h, COLORREF c) const {
            int n = 0;
            for (int j = y; j < y + h; ++j)
                for (int i = x; i < x + w; ++i) n += at(i, j) == c;
            return n;
        }
    };
    static Capture capture(HWND h) {
        Capture cap;
        RECT rc;
        GetClientRect(h, &rc);
        cap.width = rc.right;
        cap.height = rc.bottom;
        POINT origin{0, 0};
        ClientToScreen(h, &origin);
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, cap.width, cap.height);
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, cap.width, cap.height, screen, origin.x, origin.y, SRCCOPY);
        SelectObject(memory, old);
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), cap.width, -cap.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        std::vector<DWORD> raw(static_cast<std::size_t>(cap.width) * cap.height);
        GetDIBits(memory, bitmap, 0, cap.height, raw.data(), &info, DIB_RGB_COLORS);
        cap.pixels.resize(raw.size());
        for (std::size_t i = 0; i < raw.size(); ++i)
            cap.pixels[i] = RGB((raw[i] >> 16) & 0xFF, (raw[i] >> 8) & 0xFF, raw[i] & 0xFF);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
        return cap;
    }

protected:
    BoxAnswerer boxes;
};
