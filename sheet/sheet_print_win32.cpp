// "Напечатать" / "Print": the sheet printed on the printer chosen in the
// standard print dialog, with the remembered copies, the sheet's
// orientation, black-and-white mode and zoom; the pages and horizontal bands
// come from sheet/pagination.h, the cells are painted by sheet/sheet_draw.h.
#include <windows.h>
#include <commdlg.h>

#include <cmath>
#include <vector>

#include "sheet/pagination.h"
#include "sheet/sheet_draw.h"
#include "sheet/sheet_print.h"
#include "platform/win32/win32_handles.h"

namespace tivar {

namespace {

constexpr int kNothing = 0;                 // the member's result: no value
constexpr int kDone = rc::kInstanceNumber;  // done (NumericResult as it was)
constexpr int kMarginMillimetres = 10;
constexpr double kPrintBorderFactor = 4;  // printed borders are 4 × (code mod 1000) dots wide
const wchar_t kDocumentName[] = L"Print TIVAR 5";

// The copies chosen in the last print dialog, offered by the next one.
int rememberedCopies = 1;

// The default printer's settings with the remembered copies and the sheet's
// orientation, for the print dialog to start from.
bool loadDefaultSettings(const SheetRecord& s, PRINTDLGW& pd) {
    PRINTDLGW def = {};
    def.lStructSize = sizeof def;
    def.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
    if (!PrintDlgW(&def)) return false;
    if (def.hDC) DeleteDC(def.hDC);
    pd.hDevMode = def.hDevMode;
    pd.hDevNames = def.hDevNames;
    if (auto* dm = static_cast<DEVMODEW*>(pd.hDevMode ? GlobalLock(pd.hDevMode) : nullptr)) {
        // The fields are added to those the printer's settings carry, so
        // that the copies and the resolution hold in either orientation.
        dm->dmCopies = static_cast<short>(rememberedCopies);
        dm->dmOrientation = s.orientation == 2 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        dm->dmFields |= DM_COPIES | DM_ORIENTATION;
        GlobalUnlock(pd.hDevMode);
    }
    return true;
}

void freeSettings(PRINTDLGW& pd) {
    if (pd.hDevMode) GlobalFree(pd.hDevMode);
    if (pd.hDevNames) GlobalFree(pd.hDevNames);
    pd.hDevMode = pd.hDevNames = nullptr;
}

// The copies the dialog ended with.
int chosenCopies(const PRINTDLGW& pd) {
    int copies = pd.nCopies;
    if (auto* dm = static_cast<DEVMODEW*>(pd.hDevMode ? GlobalLock(pd.hDevMode) : nullptr)) {
        if (dm->dmFields & DM_COPIES) copies = dm->dmCopies;
        GlobalUnlock(pd.hDevMode);
    }
    return copies >= 1 ? copies : 1;
}

// Shows the print dialog; the printer's device context, or null when it was
// cancelled or failed.
HDC askForPrinter(const SheetRecord& s, HWND owner, PRINTDLGW& pd) {
    pd = {};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = owner;
    if (!loadDefaultSettings(s, pd)) return nullptr;
    pd.Flags = PD_NOSELECTION | PD_HIDEPRINTTOFILE | PD_RETURNDC | PD_USEDEVMODECOPIESANDCOLLATE;
    pd.nMinPage = 1;
    pd.nMaxPage = 65535;
    pd.nFromPage = 1;
    pd.nToPage = 65535;
    pd.nCopies = static_cast<WORD>(rememberedCopies);
    if (!PrintDlgW(&pd)) {
        if (pd.hDC) DeleteDC(pd.hDC);
        freeSettings(pd);
        return nullptr;
    }
    rememberedCopies = chosenCopies(pd);
    return pd.hDC;
}

// Pixels per inch of the screen the sheet is shown on.
void screenResolution(const SheetRecord& s, int& x, int& y) {
    HWND window = reinterpret_cast<HWND>(s.window);
    HDC dc = s.deviceContext ? reinterpret_cast<HDC>(s.deviceContext) : GetDC(window);
    x = GetDeviceCaps(dc, LOGPIXELSX);
    y = GetDeviceCaps(dc, LOGPIXELSY);
    if (!s.deviceContext) ReleaseDC(window, dc);
    if (x <= 0) x = USER_DEFAULT_SCREEN_DPI;
    if (y <= 0) y = USER_DEFAULT_SCREEN_DPI;
}

// The printer's page and the scales for sheet s at its zoom.
PrintDevice printDevice(const SheetRecord& s, HDC printer) {
    int screenX, screenY;
    screenResolution(s, screenX, screenY);
    double f = usableZoom(s.zoom) / 100.0;
    PrintDevice d;
    d.pageWidth = GetDeviceCaps(printer, HORZRES);
    d.pageHeight = GetDeviceCaps(printer, VERTRES);
    int millimetres = GetDeviceCaps(printer, HORZSIZE);
    d.margin = millimetres > 0 ? d.pageWidth / millimetres * kMarginMillimetres : 0;
    d.scaleX = static_cast<double>(GetDeviceCaps(printer, LOGPIXELSX)) / screenX * f;
    d.scaleY = static_cast<double>(GetDeviceCaps(printer, LOGPIXELSY)) / screenY * f;
    return d;
}

CellPaint printPaint(const SheetRecord& s, HDC printer, const PrintDevice& d) {
    CellPaint how;
    how.scaleX = d.scaleX;
    how.scaleY = d.scaleY;
    how.fontPixelsPerInch = GetDeviceCaps(printer, LOGPIXELSY);
    how.fontScale = usableZoom(s.zoom) / 100.0;
    how.penWidthFactor = static_cast<int>(kPrintBorderFactor);
    how.monochrome = s.monochrome != 0;
    how.syntaxColours = false;
    return how;
}

int rounded(double v) { return static_cast<int>(std::lround(v)); }

void printPage(HDC dc, const SheetRecord& s, const PrintPage& page, const PrintDevice& d, const CellPaint& how) {
    RECT whole = {0, 0, d.pageWidth, d.pageHeight};
    FillRect(dc, &whole, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    for (int r = page.firstRow; r <= page.lastRow; ++r) {
        for (int c = page.firstColumn; c <= page.lastColumn; ++c) {
            const CellRecord* cell = cellAt(s, r, c);
            if (!cell || cell->covered) continue;
            int x = rounded(page.originX + columnLeft(s, c) * d.scaleX);
            int y = rounded(page.originY + rowTop(s, r) * d.scaleY);
            paintCell(dc, s, r, c, x, y, rounded(cellWidth(s, r, c) * d.scaleX),
                      rounded(cellHeight(s, r, c) * d.scaleY), how);
        }
    }
}

// Prints the pages as one document; false when the printer refused it.
bool printDocument(HDC dc, const SheetRecord& s, const std::vector<PrintPage>& pages, const PrintDevice& d) {
    DOCINFOW doc = {};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = kDocumentName;
    if (StartDocW(dc, &doc) <= 0) return false;
    SetMapMode(dc, MM_TEXT);
    CellPaint how = printPaint(s, dc, d);
    for (const PrintPage& page : pages) {
        if (StartPage(dc) <= 0) {
            AbortDoc(dc);
            return false;
        }
        printPage(dc, s, page, d, how);
        if (EndPage(dc) <= 0) {
            AbortDoc(dc);
            return false;
        }
    }
    return EndDoc(dc) > 0;
}

}  // namespace

int printSheet(SheetRecord& s) { return printSheetOwnedBy(s, s.window); }

int printSheetOwnedBy(SheetRecord& s, std::uintptr_t owner) {
    PRINTDLGW pd;
    win32::ScopedMemoryDc printer(askForPrinter(s, reinterpret_cast<HWND>(owner), pd));
    if (!printer) return kNothing;
    win32::ScopedGlobal mode(pd.hDevMode), names(pd.hDevNames);
    HDC dc = printer.get();
    PrintDevice d = printDevice(s, dc);
    s.marginTop = s.marginLeft = d.margin;
    std::vector<PrintPage> pages = paginate(rowExtents(s), columnExtents(s), d);
    if (pd.Flags & PD_PAGENUMS) pages = pageRange(pages, pd.nFromPage, pd.nToPage);
    if (!pages.empty()) printDocument(dc, s, pages, d);
    return kDone;
}

}  // namespace tivar
