// The areas the drawing module's shapes cover, which are added to the
// surface's bounds so that the window repaints them: the box around a
// shape's points, widened by the pen's width (at least 1). Worked out in
// doubles and kept within a billion pixels, so no width or coordinate can
// overflow them.
#pragma once
#include <initializer_list>
#include <vector>

#include "drawing/canvas.h"
#include "modules/control_record.h"

namespace tivar::bounds {

Rect32 around(std::initializer_list<canvas::PointF> points, int penWidth);
Rect32 ofBox(const canvas::Box& b, int penWidth);
// All the points of a polygon; `points` must not be empty.
Rect32 ofPoints(const std::vector<canvas::Point>& points, int penWidth);
// The smallest area holding both.
Rect32 joined(const Rect32& a, const Rect32& b);

}  // namespace tivar::bounds
