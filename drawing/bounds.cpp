// Areas covered by the drawing module's shapes (see bounds.h).
#include "drawing/bounds.h"

#include <algorithm>
#include <cmath>

namespace tivar::bounds {
namespace {

// Turns a shape's points into a whole-pixel rectangle: Extents grows a box over them in doubles,
// and widened rounds it outward and adds the pen. Boxes are reduced to two corner points first,
// and joined merges rectangles already finished.
constexpr double kFar = 1e9;

std::int32_t clamped(double v) { return static_cast<std::int32_t>(std::max(-kFar, std::min(kFar, v))); }

struct Extents {
    double left, top, right, bottom;
    Extents(double x, double y) : left(x), top(y), right(x), bottom(y) {}
    void add(double x, double y) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
    // Points from 10.5 to 20.2 with a pen of 3 give left 10 - 3 = 7 and right 21 + 3 = 24.
    Rect32 widened(int penWidth) const {
        double w = std::max(penWidth, 1);
        return {clamped(std::floor(left) - w), clamped(std::floor(top) - w), clamped(std::ceil(right) + w),
                clamped(std::ceil(bottom) + w)};
    }
};

}  // namespace

Rect32 around(std::initializer_list<canvas::PointF> points, int penWidth) {
    // Starting from the first point keeps the origin out of the box, so the list must not be
    // empty.
    Extents e(points.begin()->x, points.begin()->y);
    for (const canvas::PointF& p : points) e.add(p.x, p.y);
    return e.widened(penWidth);
}

Rect32 ofBox(const canvas::Box& b, int penWidth) {
    return around({{b.x, b.y}, {b.x + b.width, b.y + b.height}}, penWidth);
}

Rect32 ofPoints(const std::vector<canvas::Point>& points, int penWidth) {
    Extents e(points[0].x, points[0].y);
    for (const canvas::Point& p : points) e.add(p.x, p.y);
    return e.widened(penWidth);
}

Rect32 joined(const Rect32& a, const Rect32& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

}  // namespace tivar::bounds
