// The native build's canvas: there are no drawing surfaces, so nothing is
// drawn and texts measure 0.
#include "drawing/canvas.h"

namespace tivar::canvas {

// Meets the canvas interface with bodies that ignore their arguments and keep no state, so callers
// can draw and measure without a branch of their own for a build that has no surfaces.
void line(Surface, const Style&, int, int, int, int) {}
void rectangle(Surface, const Style&, const Box&) {}
void ellipse(Surface, const Style&, const Box&) {}
void arc(Surface, const Style&, const Box&, float, float) {}
void pie(Surface, const Style&, const Box&, float, float) {}
void bezier(Surface, const Style&, const PointF (&)[4]) {}
void polygon(Surface, const Style&, const std::vector<Point>&) {}
void fillRectangle(Surface, const Style&, const Box&) {}
void fillEllipse(Surface, const Style&, const Box&) {}
void fillPie(Surface, const Style&, const Box&, float, float) {}
void fillPolygon(Surface, const Style&, const std::vector<Point>&) {}
void clear(Surface, std::uint32_t) {}
Rect32 text(Surface, const Font&, bool, const std::string&, float, float) { return {}; }
// The member initialisers of Extent make this 0 by 0 whatever the font or text.
Extent measure(Surface, const Font&, const std::string&) { return {}; }
void addBounds(Surface, const Rect32&) {}

}  // namespace tivar::canvas
