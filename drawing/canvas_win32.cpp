// The drawing module's canvas with the GDI+ flat interface (see canvas.h):
// each call makes a graphics object on the surface, a pen or a solid brush
// of the colour, draws and lets them go. GDI+ status codes are not acted on.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>

#include "drawing/canvas.h"
#include "modules/framework.h"
#include "modules/win32_support.h"
#include "platform/win32/win32_handles.h"

namespace tivar::canvas {

namespace gp = Gdiplus::DllExports;
using Gdiplus::GpBrush;
using Gdiplus::GpGraphics;
using Gdiplus::GpPen;

namespace {

// Draws on a device context through GDI+, each function building its graphics object and tools
// anew and keeping nothing between calls. Outlines go through withPen and fills through withBrush,
// which create the tools and then run a lambda holding the one drawing call. text draws with GDI+
// and reports the box it covered, while measure uses plain GDI; both describe their font with
// logFontOf. GDI+ has to be started before any of the drawing runs.
HDC dcOf(Surface s) { return reinterpret_cast<HDC>(s); }

// The GDI+ objects of one call, deleted when it ends.
using ScopedPen = win32::Scoped<win32::NullWhenNone<GpPen*, gp::GdipDeletePen>>;
using ScopedBrush = win32::Scoped<win32::NullWhenNone<GpBrush*, gp::GdipDeleteBrush>>;
using ScopedFont = win32::Scoped<win32::NullWhenNone<Gdiplus::GpFont*, gp::GdipDeleteFont>>;
using ScopedStringFormat = win32::Scoped<win32::NullWhenNone<Gdiplus::GpStringFormat*, gp::GdipDeleteStringFormat>>;

// A graphics object on the surface for one member call, anti-aliased or not.
class Graphics {
public:
    // With a surface of 0, or when creation fails, g_ stays null; callers test the object before
    // they draw.
    Graphics(Surface s, bool smooth) {
        if (s && gp::GdipCreateFromHDC(dcOf(s), &g_) == Gdiplus::Ok)
            gp::GdipSetSmoothingMode(g_, smooth ? Gdiplus::SmoothingModeAntiAlias : Gdiplus::SmoothingModeNone);
    }
    ~Graphics() {
        if (g_) gp::GdipDeleteGraphics(g_);
    }
    // A copy would delete the same GDI+ object twice.
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;
    GpGraphics* get() const { return g_; }
    explicit operator bool() const { return g_ != nullptr; }

private:
    GpGraphics* g_ = nullptr;
};

// Draws with a pen of the style's colour and width, in world units.
template <class Draw>
void withPen(Surface s, const Style& st, Draw draw) {
    // Declared before the pen so that it is destroyed after it.
    Graphics g(s, st.smooth);
    if (!g) return;
    ScopedPen pen;
    if (gp::GdipCreatePen1(st.colour, st.lineWidth, Gdiplus::UnitWorld, pen.out()) != Gdiplus::Ok) return;
    draw(g.get(), pen.get());
}

// Fills with a solid brush of the style's colour.
template <class Fill>
void withBrush(Surface s, const Style& st, bool smooth, Fill fill) {
    // smooth is a parameter of its own because fillRectangle turns it off whatever the style says.
    Graphics g(s, smooth);
    if (!g) return;
    Gdiplus::GpSolidFill* brush = nullptr;
    if (gp::GdipCreateSolidFill(st.colour, &brush) != Gdiplus::Ok) return;
    // Creation yields a GpSolidFill pointer while the owner holds a GpBrush, so the raw pointer is
    // handed over once creation has succeeded.
    ScopedBrush owned(brush);
    fill(g.get(), brush);
}

std::vector<Gdiplus::Point> gdiPoints(const std::vector<Point>& points) {
    std::vector<Gdiplus::Point> out;
    out.reserve(points.size());
    for (const Point& p : points) out.emplace_back(p.x, p.y);
    return out;
}

// The font description of the drawing's font on a display context: height
// from the point size at its vertical resolution, weight 700 for bold 1 or
// the weight given, anti-aliased quality.
LOGFONTW logFontOf(HDC dc, const Font& f) {
    LOGFONTW lf = {};
    // A negative height asks GDI for the character height without internal leading. 12 points at
    // 96 dots per inch give 12 * 96 / 72 = 16, stored as -16.
    lf.lfHeight = -mulDiv(f.size, GetDeviceCaps(dc, LOGPIXELSY), 72);
    // 600 is passed on as the weight 600, and anything below 1 counts as normal.
    lf.lfWeight = f.bold >= 2 ? f.bold : f.bold == 1 ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = static_cast<BYTE>(f.italic);
    lf.lfUnderline = static_cast<BYTE>(f.underline);
    lf.lfStrikeOut = static_cast<BYTE>(f.strikeout);
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = ANTIALIASED_QUALITY;
    std::wstring face = wideText(f.face);
    // Copies at most LF_FACESIZE - 1 characters and the NUL, so a longer face name is cut to fit
    // the fixed array.
    lstrcpynW(lf.lfFaceName, face.c_str(), LF_FACESIZE);
    return lf;
}

// A measured coordinate as a whole pixel, kept within a billion pixels.
std::int32_t pixel(double v) { return static_cast<std::int32_t>(std::max(-1e9, std::min(1e9, v))); }

}  // namespace

// The end points are whole pixels, hence the integer call; the shapes given by a Box use the float
// ones.
void line(Surface s, const Style& st, int x1, int y1, int x2, int y2) {
    withPen(s, st, [&](GpGraphics* g, GpPen* pen) { gp::GdipDrawLineI(g, pen, x1, y1, x2, y2); });
}

void rectangle(Surface s, const Style& st, const Box& b) {
    withPen(s, st, [&](GpGraphics* g, GpPen* pen) { gp::GdipDrawRectangle(g, pen, b.x, b.y, b.width, b.height); });
}

void ellipse(Surface s, const Style& st, const Box& b) {
    withPen(s, st, [&](GpGraphics* g, GpPen* pen) { gp::GdipDrawEllipse(g, pen, b.x, b.y, b.width, b.height); });
}

void arc(Surface s, const Style& st, const Box& b, float start, float sweep) {
    withPen(s, st,
            [&](GpGraphics* g, GpPen* pen) { gp::GdipDrawArc(g, pen, b.x, b.y, b.width, b.height, start, sweep); });
}

void pie(Surface s, const Style& st, const Box& b, float start, float sweep) {
    withPen(s, st,
            [&](GpGraphics* g, GpPen* pen) { gp::GdipDrawPie(g, pen, b.x, b.y, b.width, b.height, start, sweep); });
}

void bezier(Surface s, const Style& st, const PointF (&p)[4]) {
    withPen(s, st, [&](GpGraphics* g, GpPen* pen) {
        gp::GdipDrawBezier(g, pen, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y);
    });
}

void polygon(Surface s, const Style& st, const std::vector<Point>& points) {
    // The converted points live in this function because the lambda only borrows them, and it runs
    // before withPen returns. GDI+ closes the outline from the last point to the first.
    std::vector<Gdiplus::Point> p = gdiPoints(points);
    withPen(s, st,
            [&](GpGraphics* g, GpPen* pen) { gp::GdipDrawPolygonI(g, pen, p.data(), static_cast<INT>(p.size())); });
}

void fillRectangle(Surface s, const Style& st, const Box& b) {
    // Without anti-aliasing, edges at fractional coordinates are not blended with the pixels
    // around them.
    withBrush(s, st, false,
              [&](GpGraphics* g, GpBrush* brush) { gp::GdipFillRectangle(g, brush, b.x, b.y, b.width, b.height); });
}

void fillEllipse(Surface s, const Style& st, const Box& b) {
    withBrush(s, st, st.smooth,
              [&](GpGraphics* g, GpBrush* brush) { gp::GdipFillEllipse(g, brush, b.x, b.y, b.width, b.height); });
}

void fillPie(Surface s, const Style& st, const Box& b, float start, float sweep) {
    withBrush(s, st, st.smooth, [&](GpGraphics* g, GpBrush* brush) {
        gp::GdipFillPie(g, brush, b.x, b.y, b.width, b.height, start, sweep);
    });
}

void fillPolygon(Surface s, const Style& st, const std::vector<Point>& points) {
    std::vector<Gdiplus::Point> p = gdiPoints(points);
    withBrush(s, st, st.smooth, [&](GpGraphics* g, GpBrush* brush) {
        // Alternate mode fills by the even-odd rule: where a polygon crosses itself, an area
        // enclosed twice stays empty, such as the middle of a five-pointed star drawn in one
        // stroke.
        gp::GdipFillPolygonI(g, brush, p.data(), static_cast<INT>(p.size()), Gdiplus::FillModeAlternate);
    });
}

void clear(Surface s, std::uint32_t colour) {
    // Clearing needs neither pen nor brush, and smoothing has no effect on it.
    Graphics g(s, false);
    if (g) gp::GdipGraphicsClear(g.get(), colour);
}

// Prepares the font, the format and the brush before drawing, and a failure in any of them returns
// the initial rectangle with nothing drawn. The text is measured with the same font, layout and
// format it was drawn with, so the result matches what is on the surface.
Rect32 text(Surface s, const Font& f, bool smooth, const std::string& cp1251, float x, float y) {
    Rect32 covered;
    Graphics g(s, smooth);
    if (!g) return covered;
    gp::GdipSetTextRenderingHint(
        g.get(), smooth ? Gdiplus::TextRenderingHintAntiAlias : Gdiplus::TextRenderingHintSingleBitPerPixelGridFit);
    LOGFONTW lf = logFontOf(dcOf(s), f);
    ScopedFont font;
    ScopedStringFormat format;
    Gdiplus::GpSolidFill* black = nullptr;
    std::wstring w = wideText(cp1251);
    if (gp::GdipCreateFontFromLogfontW(dcOf(s), &lf, font.out()) != Gdiplus::Ok ||
        gp::GdipCreateStringFormat(0, LANG_NEUTRAL, format.out()) != Gdiplus::Ok)
        return covered;
    Gdiplus::Status madeBlack = gp::GdipCreateSolidFill(Gdiplus::Color::Black, &black);
    ScopedBrush ownedBlack(black);
    if (madeBlack != Gdiplus::Ok) return covered;
    gp::GdipSetStringFormatAlign(format.get(), Gdiplus::StringAlignmentNear);
    // A layout of zero width and height sets no limit in GDI+, so only its corner counts and the
    // text is neither wrapped nor clipped.
    Gdiplus::RectF layout(x, y, 0, 0), box;
    gp::GdipDrawString(g.get(), w.c_str(), static_cast<INT>(w.size()), font.get(), &layout, format.get(), black);
    // The box gets a margin of 1 at the left and top and 2 at the right and bottom, since pixel
    // drops the fraction. A box at 10 that is 50.5 wide ends at 60.5, and 62.5 becomes 62, still
    // beyond the text.
    if (gp::GdipMeasureString(g.get(), w.c_str(), static_cast<INT>(w.size()), font.get(), &layout, format.get(), &box,
                              nullptr, nullptr) == Gdiplus::Ok)
        covered =
            Rect32{pixel(box.X - 1), pixel(box.Y - 1), pixel(box.X + box.Width + 2), pixel(box.Y + box.Height + 2)};
    return covered;
}

Extent measure(Surface s, const Font& f, const std::string& cp1251) {
    HDC dc = s ? dcOf(s) : GetDC(nullptr);
    Extent e;
    if (!dc) return e;
    LOGFONTW lf = logFontOf(dc, f);
    {
        // The inner block ends the life of both objects before the context is released. They go in
        // reverse order, the selection first, because GDI does not allow a font to be deleted
        // while it is selected into a context.
        win32::ScopedFont font(CreateFontIndirectW(&lf));
        win32::Selection selected(dc, font.get());
        std::wstring w = wideText(cp1251);
        SIZE size{};
        // If measuring fails, e keeps its 0 by 0.
        if (GetTextExtentPoint32W(dc, w.c_str(), static_cast<int>(w.size()), &size)) e = Extent{size.cx, size.cy};
    }
    if (!s) ReleaseDC(nullptr, dc);  // the screen's context, taken above
    return e;
}

// DCB_ACCUMULATE merges the area with the bounds already gathered instead of replacing them, so
// several shapes can be reported one after another before a repaint.
void addBounds(Surface s, const Rect32& area) {
    if (!s) return;
    RECT rc{area.left, area.top, area.right, area.bottom};
    SetBoundsRect(dcOf(s), &rc, DCB_ACCUMULATE);
}

}  // namespace tivar::canvas
