// Painting sheet cells with GDI (see sheet_draw.h): backgrounds, pictures
// cropped to their cells, texts with alignment, wrapping and run-on, borders
// as one outline or four lines, syntax colouring, and the visible part of a
// sheet with its fixed rows and columns. Fonts are kept for one paint, keyed
// by their attributes, so a repaint makes each distinct font once.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>
#include <vector>

#include "codepage/cp1251.h"
#include "modules/framework.h"
#include "modules/win32_support.h"
#include "platform/win32/win32_handles.h"
#include "sheet/sheet_draw.h"

namespace tivar {
namespace {

// Paints cells as layers of background, picture, text and borders, all at positions taken from the
// sheet's geometry. Two walks over the grid lead to paintCell: paintCells for a clipped block at
// any scale, and paintVisibleSheet for the screen with its fixed and scrolled parts. Each walk
// keeps a font cache on its stack and publishes it through the global activeFonts, which the text
// step reads, so two paints must not run at once on different threads. Hilited cells leave the
// normal text path for HilitePainter, which colours a line piece by piece.
constexpr const char* kDefaultFace = "MS Sans Serif";
constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

}  // namespace

LOGFONTW cellLogFont(const CellRecord& cell, int height) {
    LOGFONTW lf{};
    // A positive height asks GDI for the height of the whole character cell; a negative one would
    // mean the characters without their internal leading and give larger glyphs.
    lf.lfHeight = height;
    lf.lfWeight = cell.bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = cell.italic ? 1 : 0;
    lf.lfUnderline = cell.underline ? 1 : 0;
    lf.lfCharSet = RUSSIAN_CHARSET;
    std::string_view face = poolText(cell.fontName);
    std::wstring wface = wideText(face.empty() ? std::string_view(kDefaultFace) : face);
    // One place fewer than the array holds, so the zero from the cleared structure still ends the
    // name.
    wface.resize(std::min<std::size_t>(wface.size(), LF_FACESIZE - 1));
    wface.copy(lf.lfFaceName, wface.size());
    return lf;
}

namespace {

// --- fonts of one paint ------------------------------------------------------

struct FontKey {
    // The pool number of the face name, not its text, which keeps the comparison cheap.
    std::uint32_t face;
    int height;
    std::uint8_t bold, italic, underline;
    bool operator==(const FontKey& o) const {
        return face == o.face && height == o.height && bold == o.bold && italic == o.italic && underline == o.underline;
    }
};

// Owns the fonts it hands out and deletes them when it ends. A font must therefore be out of the
// device context by then, which CellFont sees to by selecting the old one back.
class FontCache {
public:
    ~FontCache() {
        for (auto& e : fonts_) DeleteObject(e.second);
    }
    HFONT get(const CellRecord& cell, int height) {
        FontKey key{cell.fontName, height, cell.bold, cell.italic, cell.underline};
        for (auto& e : fonts_)
            if (e.first == key) return e.second;
        LOGFONTW lf = cellLogFont(cell, height);
        lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
        lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
        lf.lfQuality = PROOF_QUALITY;
        lf.lfOrientation = 1;
        HFONT f = CreateFontIndirectW(&lf);
        fonts_.push_back({key, f});
        return f;
    }

private:
    std::vector<std::pair<FontKey, HFONT>> fonts_;
};

FontCache* activeFonts = nullptr;  // the cache of the paint in progress

// Selects the cell's font into dc for as long as it lives.
class CellFont {
public:
    CellFont(HDC dc, const CellRecord& cell, const CellPaint& how) : dc_(dc) {
        int ppi = how.fontPixelsPerInch ? how.fontPixelsPerInch : GetDeviceCaps(dc, LOGPIXELSY);
        // Point sizes become pixels at 72 points to the inch: size 12 at 96 pixels per inch is 16,
        // and a fontScale of 2 then makes it 32. Size 0 takes the fixed height whatever the
        // resolution, but is multiplied by fontScale all the same.
        int height = cell.fontSize ? mulDiv(cell.fontSize, ppi, 72) : kZeroSizeFontHeight;
        height = static_cast<int>(std::lround(height * how.fontScale));
        if (activeFonts) {
            font_ = activeFonts->get(cell, height);
        } else {
            // Outside a grid walk there is no shared cache, so this object makes one for its
            // single font. The vector stays empty otherwise.
            own_.emplace_back();
            font_ = own_.back().get(cell, height);
        }
        old_ = SelectObject(dc, font_);
    }
    // The old font goes back in the destructor's body, before the members are destroyed, so own_
    // deletes a font that is no longer selected.
    ~CellFont() { SelectObject(dc_, old_); }

private:
    HDC dc_;
    HFONT font_ = nullptr;
    HGDIOBJ old_ = nullptr;
    std::vector<FontCache> own_;
};

// --- the parts of a cell -----------------------------------------------------

COLORREF backgroundOf(std::int32_t backColor) {
    // Zero would be black as a COLORREF but stands for a cell without colour, which is why black
    // needs the code -1.
    if (backColor == 0) return kWhite;
    if (backColor == -1) return kBlack;
    return static_cast<COLORREF>(backColor);
}

void fillSolid(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    RECT rc{left, top, right, bottom};
    win32::ScopedBrush brush(CreateSolidBrush(colour));
    FillRect(dc, &rc, brush.get());
}

void paintBackground(HDC dc, const CellRecord& cell, int x, int y, int w, int h, const CellPaint& how) {
    // Nothing is filled for colour 0, so what lies beneath shows; on the screen that is the white
    // laid down by paintVisibleSheet.
    if (cell.backColor == 0) return;
    if (how.monochrome && cell.backColor != -1) return;
    // FillRect leaves out the right and bottom edges, so the fill is widened by one sheet pixel,
    // at least one device pixel, to reach under the far borders. With x = 10, w = 50 and scale 1
    // it covers 10 to 60, and the right border runs at 60.
    int ex = std::max(1, static_cast<int>(std::lround(how.scaleX))),
        ey = std::max(1, static_cast<int>(std::lround(how.scaleY)));
    fillSolid(dc, x, y, x + w + ex, y + h + ey, backgroundOf(cell.backColor));
}

// Copies the bitmap into the cell's inside from its top-left corner.
void paintBitmap(HDC dc, HBITMAP bitmap, const BITMAP& info, int x, int y, int w, int h, const CellPaint& how) {
    win32::ScopedMemoryDc source(CreateCompatibleDC(dc));
    win32::Selection selected(source.get(), bitmap);
    int inset = 2;
    int insideWidth = w - inset, insideHeight = h - inset;
    bool unscaled = how.scaleX == 1.0 && how.scaleY == 1.0;
    // Counted in bitmap pixels: a cell 200 device pixels wide has 198 inside, which at scale 2
    // takes 99 bitmap pixels, stretched back to 198. A cell no wider than the inset gives no
    // positive size and draws nothing.
    int cw = std::min<int>(info.bmWidth, static_cast<int>(insideWidth / how.scaleX));
    int ch = std::min<int>(info.bmHeight, static_cast<int>(insideHeight / how.scaleY));
    if (cw > 0 && ch > 0) {
        if (unscaled) {
            BitBlt(dc, x + inset, y + inset, cw, ch, source.get(), 0, 0, SRCCOPY);
        } else {
            // When the picture shrinks, this mode drops the surplus pixel lines instead of
            // combining their bits, which would spoil the colours.
            SetStretchBltMode(dc, COLORONCOLOR);
            StretchBlt(dc, x + inset, y + inset, std::min(insideWidth, static_cast<int>(std::lround(cw * how.scaleX))),
                       std::min(insideHeight, static_cast<int>(std::lround(ch * how.scaleY))), source.get(), 0, 0, cw,
                       ch, SRCCOPY);
        }
    }
}

// The bitmap file of the cell's picture, from its top-left corner into the
// cell's inside (cropped there), one bitmap pixel to a sheet pixel: copied
// as it is on the screen, stretched by the device's scale on a printer. A
// file that cannot be loaded draws nothing.
void paintPicture(HDC dc, const SheetRecord& s, const CellRecord& cell, int x, int y, int w, int h,
                  const CellPaint& how) {
    if (cell.picture < 1 || cell.picture > kPictureLimit) return;
    const std::string& name = s.pictures.name(cell.picture);
    if (name.empty()) return;
    // Read from the file at each paint and freed on return, so a replaced file shows at the next
    // repaint.
    win32::ScopedBitmap bitmap(
        static_cast<HBITMAP>(LoadImageW(nullptr, wideText(name).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)));
    if (!bitmap) return;
    BITMAP info{};
    GetObjectW(bitmap.get(), sizeof info, &info);
    paintBitmap(dc, bitmap.get(), info, x, y, w, h, how);
    SetBkMode(dc, TRANSPARENT);
}

int scaled(int n, double scale) { return static_cast<int>(std::lround(n * scale)); }

SIZE textExtent(HDC dc, const std::wstring& text) {
    SIZE size{0, 0};
    // GetTextExtentPoint32W does not break lines at a line feed, so such a text is measured by
    // DrawText with DT_CALCRECT.
    if (text.find(L'\n') == std::wstring::npos) {
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        return size;
    }
    RECT rc{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rc, DT_CALCRECT | DT_NOPREFIX);
    return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

void paintText(HDC dc, const SheetRecord& s, const CellRecord& cell, int x, int y, int w, int h, const CellPaint& how) {
    std::string_view value = poolText(cell.value);
    if (value.empty()) return;
    // Selected before anything is measured, since the run-on width and the line height below
    // depend on the font; the old one returns on every way out.
    CellFont font(dc, cell, how);
    std::wstring text = wideText(std::string(value));
    double sx = how.scaleX, sy = how.scaleY;
    RECT rc{x + scaled(3, sx), y + scaled(2, sy), 0, y + h};
    // A run-on text reaches as far as it is wide, and never less far than
    // its own cell (the measured width can fall short of the drawn one when
    // glyphs come from another font).
    rc.right = s.clipText ? x + w - scaled(1, sx)
                          : std::max<LONG>(x + w - scaled(1, sx), x + textExtent(dc, text).cx + scaled(4, sx));
    // Alignment codes are reduced to the DrawText flags: vertical 0, 4 or 8 is top, centre or
    // bottom, and horizontal 1 to 3 less one is left, centre or right. So vertAlign 5 with
    // horAlign 3 gives 4 + 2 = 6, DT_VCENTER with DT_RIGHT.
    int vertical = cell.vertAlign >= 4 ? (cell.vertAlign >= 8 ? 8 : 4) : 0;
    int horizontal = cell.horAlign >= 2 ? std::min<int>(cell.horAlign, 3) : 1;
    // Centred and right-aligned texts are placed within the cell itself; a run-on right edge would
    // shift them.
    if (horizontal != 1) rc.right = x + w - scaled(4, sx);
    UINT flags = static_cast<UINT>(vertical + horizontal - 1);
    if (cell.lines > 0) {
        flags |= DT_WORDBREAK;
        rc.right = x + w - scaled(2, sx);
        SIZE one{0, 0};
        GetTextExtentPoint32W(dc, L"Ay", 2, &one);
        // DrawText centres vertically or aligns to the bottom only for single lines, so a wrapped
        // block is placed by hand from its expected height. With a line height of 16, 3 lines and
        // scale 1 the block is 54; in a cell 100 high the rectangle is 98 high, and centring moves
        // the top down by 22.
        int block = (one.cy + scaled(2, sy)) * cell.lines;
        if (vertical == 0)
            rc.top += scaled(2, sy);
        else if (vertical == 4)
            rc.top += (rc.bottom - rc.top - block) / 2;
        else
            rc.top = rc.bottom - block;
    } else if (text.find(L'\n') == std::wstring::npos) {
        // This flag makes the vertical alignment work. A text with line feeds goes without it, so
        // that it breaks, and starts at the top.
        flags |= DT_SINGLELINE;
    }
    // Keeps "&" as a character instead of an underline mark.
    flags |= DT_NOPREFIX;
    // The painter gets the stored bytes rather than the wide text, since it splits by byte, and
    // sets its own colours; the cell's font is still selected.
    if (cell.hiliting && how.syntaxColours) {
        drawHilitedText(dc, value, rc, flags);
        return;
    }
    if (!how.monochrome) SetBkColor(dc, backgroundOf(cell.backColor));
    SetTextColor(dc, static_cast<COLORREF>(cell.foreColor));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rc, flags);
}

void strokeLine(HDC dc, std::uint16_t code, std::int32_t colour, int x1, int y1, int x2, int y2, const CellPaint& how) {
    if (code == 0) return;
    // The thousands of the code are the pen style, the rest the width: 2001 is style 2, dotted,
    // one pixel wide. GDI draws dashed and dotted pens only up to a width of 1 and uses a solid
    // line beyond that, as happens with a larger penWidthFactor.
    int style = code / 1000, width = (code % 1000) * how.penWidthFactor;
    if (style > PS_NULL) style = PS_SOLID;
    win32::ScopedPen pen(CreatePen(style, width, static_cast<COLORREF>(colour)));
    win32::Selection selected(dc, pen.get());
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

void paintBorders(HDC dc, const CellRecord& cell, int x, int y, int w, int h, const CellPaint& how) {
    // Four plain sides are drawn as one closed outline in lineColor; the colours of the single
    // sides count only when at least one side has another code.
    if (cell.lineTop == 1 && cell.lineBottom == 1 && cell.lineLeft == 1 && cell.lineRight == 1) {
        win32::ScopedPen pen(CreatePen(PS_SOLID, how.penWidthFactor, static_cast<COLORREF>(cell.lineColor)));
        win32::Selection selected(dc, pen.get());
        POINT outline[5] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}};
        Polyline(dc, outline, 5);
        return;
    }
    strokeLine(dc, cell.lineTop, cell.lineTopColor, x, y, x + w, y, how);
    strokeLine(dc, cell.lineBottom, cell.lineBottomColor, x, y + h, x + w, y + h, how);
    strokeLine(dc, cell.lineLeft, cell.lineLeftColor, x, y, x, y + h, how);
    strokeLine(dc, cell.lineRight, cell.lineRightColor, x + w, y, x + w, y + h, how);
}

// --- syntax colouring ----------------------------------------------------------

constexpr char kDelimiters[] = " !.,();~\t[]=^&+-*/<>:\"";

// The view of the delimiters stops before their terminating zero, so zero is tested by itself;
// run() uses it to mark the end of the line.
bool isDelimiter(char c) { return c == '\0' || std::string_view(kDelimiters).find(c) != std::string_view::npos; }

// Words here and in the lists below must be in lower case, because wordColour lowers the word
// before the lookup. Each piece of a literal ends with a blank, or its last word would fuse with
// the first of the next piece.
const char* const kKeywordsUtf8 =
    " да нет истина ложь действие конецдействия это модуль если иначе конецесли пока конецпока конец делать до и "
    "или yes no true false action endaction is module if else endif while endwhile end do until and or ";
const char* const kBuiltInsRuUtf8 =
    " корень остаток знак абс логарифм логарифм10 экспонента дсч синус косинус тангенс арктангенс целое округлить "
    "массив2 подождать длина символ код врегистр нрегистр подстрока стрсправа стрслева безпробелов безпробеловслева "
    "безпробеловсправа найти стрзаменить добавитьсутки добавитьмесяц добавитьгод разницавсутках разницавмесяцах "
    "разницавгодах этодата деньнедели год месяцгода сегодня таймер ввести сообщить сигнал запустить выбор кзс "
    "новыйид звук выполнить сбщ пикселх пикселу строка число дата булево изменитьпапку изменитьдиск текущийпуть "
    "копировать длинафайла удалить удалитьпапку создатьпапку открытьфайл закрытьфайл записать прочитать "
    "датьпризнак взятьпризнак папки следпапка датафайла мойкаталог мойдиск указательфайла установитьуказатель "
    "выполнитьтекст ";
const char* const kBuiltInsEn =
    " squareroot remainder sign abs logarithm logarithm10 exp random sine cosine tangent arctangent integer round "
    "array2 wait length simbol codesimbol uppercase lowercase substring strright strleft trim trimleft trimright "
    "find replace addday addmonth addyear diffdays diffmonths diffyears isdate dayofweek year monthofyear today "
    "timer monthbagin monthend input message beep shell rgb sound execute string number date boolean changedir "
    "changedisk currentpath copyfile filesize deletefile deletedir createdir openfile closefile writefile readfile "
    "setattr getattr findfirstfile findnextfile filedate myfolder mydisk runtext ";

std::unordered_set<std::string> wordSet(const std::string& list) {
    std::unordered_set<std::string> words;
    std::size_t at = 0;
    while (at < list.size()) {
        std::size_t end = list.find(' ', at);
        if (end == std::string::npos) end = list.size();
        // Leading, trailing and doubled blanks add no empty word.
        if (end > at) words.insert(list.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

COLORREF wordColour(std::string_view word) {
    // The sets are built at the first call and kept for the life of the program. Keywords are
    // asked first, so a word in both lists gets the keyword colour.
    static const std::unordered_set<std::string> keywords = wordSet(cp(kKeywordsUtf8));
    static const std::unordered_set<std::string> builtIns = [] {
        auto set = wordSet(cp(kBuiltInsRuUtf8));
        for (auto& w : wordSet(kBuiltInsEn)) set.insert(w);
        return set;
    }();
    std::string lower = toLower(word);
    if (keywords.count(lower)) return syntax::kKeyword;
    if (builtIns.count(lower)) return syntax::kBuiltIn;
    return syntax::kOther;
}

// Colours one line in a single scan: run() cuts it at delimiters and piece() draws each part. No
// drawing position is carried along, as each part is placed by the measured width of the text
// before it.
class HilitePainter {
public:
    HilitePainter(HDC dc, std::string_view text, const RECT& rect, UINT flags)
        : dc_(dc), text_(text), rect_(rect), flags_(flags) {}

    void run() {
        std::size_t word = 0;
        // One step past the end supplies a zero as a last delimiter, which draws the word still
        // pending.
        for (std::size_t i = 0; i <= text_.size(); ++i) {
            char c = i < text_.size() ? text_[i] : '\0';
            if (!isDelimiter(c)) continue;
            if (c == '"') {
                // A closed string is drawn as one piece with its quotes, and the scan goes on
                // behind it, so slashes or keywords inside have no effect. In a="b" the quotes are
                // at 2 and 4: the piece is 2 to 5 and the scan resumes at 5. A quote without a
                // partner is treated like any other delimiter.
                std::size_t close = text_.find('"', i + 1);
                if (close != std::string_view::npos) {
                    piece(word, i, wordColour(text_.substr(word, i - word)));
                    piece(i, close + 1, syntax::kString);
                    i = close;
                    word = close + 1;
                    continue;
                }
            }
            // The rest of the line becomes one piece, so quotes and words behind the slashes are
            // not examined.
            if (c == '/' && i + 1 < text_.size() && text_[i + 1] == '/') {
                piece(word, text_.size(), syntax::kComment);
                return;
            }
            piece(word, i, wordColour(text_.substr(word, i - word)));
            // Blanks need no drawing: the next piece is measured from the line's start and leaves
            // the gap by itself.
            if (c != ' ' && c != '\0') piece(i, i + 1, syntax::kKeyword);
            word = i + 1;
        }
    }

private:
    // Draws text_[from, to) at its place in the line.
    void piece(std::size_t from, std::size_t to, COLORREF colour) {
        // Two delimiters in a row leave an empty word between them, so callers pass empty ranges
        // freely.
        if (to <= from) return;
        std::wstring head = wideText(std::string(text_.substr(0, from)));
        std::wstring part = wideText(std::string(text_.substr(from, to - from)));
        SIZE before{0, 0};
        if (!head.empty()) GetTextExtentPoint32W(dc_, head.c_str(), static_cast<int>(head.size()), &before);
        RECT rc = rect_;
        rc.left += before.cx;
        // A piece may begin beyond the cell's right edge. The rectangle is kept at least one pixel
        // wide, and DT_NOCLIP lets the text run past it.
        rc.right = std::max(rc.right, rc.left + 1);
        SetTextColor(dc_, colour);
        // The left edge is already worked out, so flags that would centre, right-align or wrap the
        // piece are removed; the vertical ones stay and keep all pieces on one line.
        UINT flags = (flags_ & ~static_cast<UINT>(DT_CENTER | DT_RIGHT | DT_WORDBREAK)) | DT_NOCLIP;
        DrawTextW(dc_, part.c_str(), static_cast<int>(part.size()), &rc, flags);
    }

    HDC dc_;
    std::string_view text_;
    RECT rect_;
    UINT flags_;
};

// The first row r in [from, rows] whose bottom (top + height) + offset is
// greater than `edge`: the tops grow with the rows, so a binary search.
int firstRowBelow(const SheetRecord& s, int from, int offset, int edge) {
    // The search runs up to rows + 1, which is the answer when no row qualifies. For rows 20 high,
    // offset -30 and edge 0 the bottoms are -10, 10 and so on, so row 2 is found.
    int lo = from, hi = s.rows + 1;
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        if (rowTop(s, mid) + rowHeight(s, mid) + offset > edge)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

int firstColumnRightOf(const SheetRecord& s, int from, int offset, int edge) {
    int lo = from, hi = s.columns + 1;
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        if (columnLeft(s, mid) + columnWidth(s, mid) + offset > edge)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

bool coveredCell(const SheetRecord& s, int row, int column) {
    const CellRecord* cell = cellAt(s, row, column);
    // A missing cell counts as covered, so the loops that ask here pass over both.
    return !cell || cell->covered;
}

// One row of the visible sheet at window y: the fixed columns unscrolled,
// then the scrolling columns that lie right of them and inside the width.
void paintVisibleRow(HDC dc, const SheetRecord& s, int row, int y, const CellPaint& how) {
    int fixedColumns = std::min(s.fixedColumns, s.columns);
    auto cellAtX = [&](int c, int x) {
        if (x > s.drawWidth || coveredCell(s, row, c)) return;
        paintCell(dc, s, row, c, x, y, cellWidth(s, row, c), cellHeight(s, row, c), how);
    };
    for (int c = 1; c <= fixedColumns; ++c) cellAtX(c, columnLeft(s, c));
    // The column found may still begin under the fixed ones: with a fixed width of 100 and scrollX
    // -30, a column at 100 that is 50 wide spans 70 to 120. The loop skips it because it starts
    // before 100; without fixed columns a partly scrolled column is drawn.
    int first = firstColumnRightOf(s, fixedColumns + 1, s.scrollX, s.fixedWidth);
    for (int c = first; c <= s.columns; ++c) {
        int x = columnLeft(s, c) + s.scrollX;
        if (x >= s.drawWidth) break;
        if (fixedColumns > 0 && x < s.fixedWidth) continue;  // would lie under the fixed columns
        cellAtX(c, x);
    }
}

}  // namespace

void paintCell(HDC dc, const SheetRecord& s, int row, int column, int x, int y, int w, int h, const CellPaint& how) {
    const CellRecord* cell = cellAt(s, row, column);
    if (!cell) return;
    // The order is the layering: the fill would hide everything drawn before it, and the borders
    // come last so that picture and text do not cover them.
    paintBackground(dc, *cell, x, y, w, h, how);
    paintPicture(dc, s, *cell, x, y, w, h, how);
    paintText(dc, s, *cell, x, y, w, h, how);
    paintBorders(dc, *cell, x, y, w, h, how);
}

void paintCells(HDC dc, const SheetRecord& s, int originX, int originY, const RECT& clip, const CellPaint& how) {
    if (s.rows <= 0 || s.columns <= 0) return;
    FontCache fonts;
    // The previous cache is remembered and put back at the end, so a call made during another
    // paint does not take that paint's fonts away.
    FontCache* outer = activeFonts;
    activeFonts = &fonts;
    // Positions are scaled from the whole sheet offset, not added up from rounded sizes, so
    // rounding errors do not pile up: ten rows of 21 at scale 1.5 end at 315, where ten rounded
    // heights of 32 would give 320.
    auto dy = [&](int n) { return static_cast<int>(std::lround(n * how.scaleY)); };
    auto dx = [&](int n) { return static_cast<int>(std::lround(n * how.scaleX)); };
    // Rows whose scaled bottom lies above the clip are skipped by the search.
    int lo = 1, hi = s.rows + 1;
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        if (originY + dy(rowTop(s, mid) + rowHeight(s, mid)) > clip.top)
            hi = mid;
        else
            lo = mid + 1;
    }
    for (int r = lo; r <= s.rows; ++r) {
        int y = originY + dy(rowTop(s, r));
        if (y >= clip.bottom) break;
        for (int c = 1; c <= s.columns; ++c) {
            int x = originX + dx(columnLeft(s, c));
            if (x >= clip.right) break;
            if (coveredCell(s, r, c)) continue;
            int w = dx(cellWidth(s, r, c)), h = dy(cellHeight(s, r, c));
            // The width includes merged columns, so a cell that starts left of the clip but
            // reaches into it is still painted.
            if (x + w < clip.left) continue;
            paintCell(dc, s, r, c, x, y, w, h, how);
        }
    }
    activeFonts = outer;
}

void drawHilitedText(HDC dc, std::string_view text, const RECT& rect, UINT flags) {
    // Transparent, so that a piece does not paint a box over its neighbours or the cell's fill;
    // the old mode is restored for the cells that follow.
    int oldMode = SetBkMode(dc, TRANSPARENT);
    HilitePainter(dc, text, rect, flags).run();
    SetBkMode(dc, oldMode);
}

void paintVisibleSheet(HDC dc, SheetRecord& s) {
    FontCache fonts;
    activeFonts = &fonts;
    SetMapMode(dc, MM_TEXT);
    // Sets the mode afresh for each repaint, since painting a picture leaves it transparent.
    SetBkMode(dc, OPAQUE);
    fillSolid(dc, 0, 0, s.drawWidth, s.drawHeight, kWhite);
    int fixedRows = std::min(s.fixedRows, s.rows);
    int fixedColumns = std::min(s.fixedColumns, s.columns);
    // The fixed extent is stored in the sheet before any row is painted, because paintVisibleRow
    // reads fixedWidth to keep scrolled columns out of the fixed area. Two fixed rows 20 high give
    // a fixedHeight of 40.
    s.fixedHeight = fixedRows > 0 ? rowTop(s, fixedRows) + rowHeight(s, fixedRows) : 0;
    s.fixedWidth = fixedColumns > 0 ? columnLeft(s, fixedColumns) + columnWidth(s, fixedColumns) : 0;
    CellPaint how;
    for (int r = 1; r <= fixedRows; ++r) paintVisibleRow(dc, s, r, rowTop(s, r), how);
    // Scrolling rows: the first one whose top lies at or below the fixed rows.
    int r = firstRowBelow(s, fixedRows + 1, s.scrollY, s.fixedHeight);
    while (r <= s.rows && rowTop(s, r) + s.scrollY < s.fixedHeight) ++r;
    for (; r <= s.rows; ++r) {
        int y = rowTop(s, r) + s.scrollY;
        // Tops grow with the row number, so no later row can be visible either.
        if (y > s.drawHeight) break;
        paintVisibleRow(dc, s, r, y, how);
    }
    // Cleared while the cache still exists; a pointer left behind would refer to a dead local at
    // the next paintCell outside a walk.
    activeFonts = nullptr;
}

}  // namespace tivar
