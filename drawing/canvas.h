// The canvas of the drawing module: what its members do to a window's
// drawing surface (a memory display context, given as a plain number).
// tivar.exe draws with GDI+ (canvas_win32.cpp); the native build has no
// surfaces and draws nothing (canvas_stub.cpp). A surface of 0 draws nothing;
// drawing failures are silent.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "modules/control_record.h"

namespace tivar::canvas {

using Surface = std::uintptr_t;

// How a shape is drawn: its ARGB colour, the pen's width in pixels, and
// whether edges are anti-aliased.
struct Style {
    std::uint32_t colour;
    float lineWidth;
    bool smooth;
};

struct Box {
    float x, y, width, height;
};
struct PointF {
    float x, y;
};
struct Point {
    std::int32_t x, y;
};

// The drawing's font (face in CP1251, size in points, the style settings).
struct Font {
    std::string face;
    std::int32_t size = 0;
    std::int32_t bold = 0;  // 0 normal, 1 bold, 2 or more the weight itself
    std::int32_t italic = 0, underline = 0, strikeout = 0;
};

struct Extent {
    std::int32_t width = 0, height = 0;
};

// Outlines with the pen.
void line(Surface s, const Style& st, int x1, int y1, int x2, int y2);
void rectangle(Surface s, const Style& st, const Box& b);
void ellipse(Surface s, const Style& st, const Box& b);
void arc(Surface s, const Style& st, const Box& b, float start, float sweep);
void pie(Surface s, const Style& st, const Box& b, float start, float sweep);
void bezier(Surface s, const Style& st, const PointF (&p)[4]);
void polygon(Surface s, const Style& st, const std::vector<Point>& points);

// Fills with a solid brush of the style's colour (the rectangle never anti-aliased).
void fillRectangle(Surface s, const Style& st, const Box& b);
void fillEllipse(Surface s, const Style& st, const Box& b);
void fillPie(Surface s, const Style& st, const Box& b, float start, float sweep);
void fillPolygon(Surface s, const Style& st, const std::vector<Point>& points);

// The whole surface filled with the colour.
void clear(Surface s, std::uint32_t colour);

// Text in opaque black from (x, y), on one line that neither wraps nor clips.
// Returns the area it covers (empty when nothing was drawn).
Rect32 text(Surface s, const Font& f, bool smooth, const std::string& cp1251, float x, float y);
// The size in pixels of the text in the font, measured with GDI on the
// surface (on the screen when there is no surface).
Extent measure(Surface s, const Font& f, const std::string& cp1251);

// Adds an area to the surface's accumulated bounds, which the window repaints.
void addBounds(Surface s, const Rect32& area);

}  // namespace tivar::canvas
