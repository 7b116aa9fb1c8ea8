// The drawing module's record maker and member dispatcher (see
// drawing_module.h). Member names are fixed words, the same in both
// languages; arguments are read from the last one backwards (buffer 1 is the
// last argument of the call).
#include "drawing/drawing_module.h"

#include <vector>

#include "core/arrays.h"
#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/member_arguments.h"
#include "core/member_call.h"
#include "core/module_table.h"
#include "core/string_pool.h"
#include "core/values.h"
#include "core/variables.h"
#include "drawing/bounds.h"
#include "modules/framework.h"
#include "modules/member_words.h"

namespace tivar {
namespace {

// Runs the drawing members of a program's record. dispatchDrawing takes the checked record and the
// member's word to member, which answers the settings itself and leaves the drawing to polygon,
// text and shape. Those look up the window's surface anew at each call, draw on it with settings
// kept in the record, and then report the touched area through drawn; without a live surface they
// draw nothing. Settings therefore act only on later drawing, and can be made before create
// attaches a window. installDrawingModule ties the dispatcher and the record maker to the module
// type.
enum class Member {
    Create,
    Argb,
    AlphaAndRgb,
    Colour,
    ColourRgb,
    ColourArgb,
    Smoothing,
    LineWidth,
    Line,
    Clear,
    Pie,
    Rectangle,
    FilledRectangle,
    Bezier,
    Arc,
    Ellipse,
    Polygon,
    FilledPolygon,
    FilledEllipse,
    FilledPie,
    Text,
    FontFace,
    FontSize,
    Bold,
    Italic,
    Underline,
    Strikeout,
    TextWidth,
    TextHeight,
    None
};

const MemberWords<Member> kMembers(
    {
        {Member::Create, 0, "СОЗДАТЬ"},
        {Member::Argb, 0, "АКЗС"},
        {Member::AlphaAndRgb, 0, "АЛЬФАИКЗС"},
        {Member::Colour, 0, "ЦВЕТ"},
        {Member::ColourRgb, 0, "ЦВЕТКЗС"},
        {Member::ColourArgb, 0, "ЦВЕТАКЗС"},
        {Member::Smoothing, 0, "ПЛАВНОСТЬ"},
        {Member::LineWidth, 0, "ТОЛЩИНАЛИНИЙ"},
        {Member::Line, 0, "ЛИНИЯ"},
        {Member::Clear, 0, "ОЧИСТИТЬ"},
        {Member::Pie, 0, "СЕКТОР"},
        {Member::Rectangle, 0, "ПРЯМОУГОЛЬНИК"},
        {Member::FilledRectangle, 0, "ЗАППРЯМОУГОЛЬНИК"},
        {Member::Bezier, 0, "БЕЗЬЕ"},
        {Member::Arc, 0, "ДУГА"},
        {Member::Ellipse, 0, "ЭЛЛИПС"},
        {Member::Polygon, 0, "МНОГОУГОЛЬНИК"},
        {Member::FilledPolygon, 0, "ЗАПМНОГОУГОЛЬНИК"},
        {Member::FilledEllipse, 0, "ЗАПЭЛЛИПС"},
        {Member::FilledPie, 0, "ЗАПСЕКТОР"},
        {Member::Text, 0, "ТЕКСТ"},
        {Member::FontFace, 0, "ШРИФТ"},
        {Member::FontSize, 0, "РАЗМЕРШРИФТА"},
        {Member::Bold, 0, "ЖИРНЫЙ"},
        {Member::Italic, 0, "КУРСИВ"},
        {Member::Underline, 0, "ПОДЧЕРКНУТЫЙ"},
        {Member::Strikeout, 0, "ЗАЧЕРКНУТЫЙ"},
        {Member::TextWidth, 0, "ШИРИНАТЕКСТА"},
        {Member::TextHeight, 0, "ВЫСОТАТЕКСТА"},
    },
    Member::None);

// Argument k counted from the end, so real(1) is the last one. A float holds all whole numbers
// exactly only up to 16777216; larger coordinates may be rounded.
float real(int k) { return static_cast<float>(fractionalFromLast(k)); }

// The surface of the attached window, while that window lives: 0 before
// "СОЗДАТЬ", after the window has closed, and once another window's record
// has taken its place.
canvas::Surface surfaceOf(const DrawingRecord& r) {
    // The attached pointer is only compared, not followed, since the record it names may be gone;
    // the surface is read from w, found just now. Requiring w to be non-null also keeps two null
    // pointers from matching before create.
    const WindowRecord* w = windowRecord(r.parent);
    return w && w == r.attached ? w->surface : 0;
}

// The stored smoothing is turned round here: 0 becomes true for anti-aliasing, while 1 or -1
// becomes false.
canvas::Style styleOf(const DrawingRecord& r) { return {r.colour, static_cast<float>(r.lineWidth), r.smoothing == 0}; }

// Box arguments x, y, width, height, the last of them in buffer `last`.
canvas::Box boxArguments(int last) { return {real(last + 3), real(last + 2), real(last + 1), real(last)}; }

// A coordinate truncated to an integer, kept within a billion pixels.
std::int32_t truncated(double v) {
    // A billion fits in 32 bits (the limit is 2147483647) and leaves some room for adding a line
    // width to a coordinate.
    constexpr double kFar = 1e9;
    // Written as a negated range so that a NaN, which fails both comparisons, also lands here and
    // not in the cast, where it would be undefined; it comes out as -1000000000. An input of 5e9
    // gives 1000000000.
    if (!(v > -kFar && v < kFar)) return v > 0 ? static_cast<std::int32_t>(kFar) : -static_cast<std::int32_t>(kFar);
    return static_cast<std::int32_t>(v);
}

double elementNumber(const Variable& v) {
    // For a text element the value is an index into the string pool, not a number, so the text has
    // to be fetched and parsed.
    if (v.kind == kText) return parseNumber(stringPool.text(static_cast<std::uint32_t>(v.value)));
    return v.value;
}

// The n points of a program array that holds them flat (x1, y1, x2, y2, ...).
// False after reporting an array too short for them; n below 1 gives none.
bool readPoints(int array, std::int32_t n, std::vector<canvas::Point>& points) {
    points.clear();
    // Checked before the array is looked at: with no points wanted, even a bad array number is no
    // error.
    if (n < 1) return true;
    const ArrayDescriptor* a = array >= 1 && static_cast<std::size_t>(array) < arrayTable.size()
                                   ? &arrayTable[static_cast<std::size_t>(array)]
                                   : nullptr;
    // Widened before doubling, because 2 × 1500000000 would overflow 32-bit signed arithmetic.
    std::uint64_t needed = 2 * static_cast<std::uint64_t>(n);
    if (!a || a->count < needed) {
        reportText(cp("Количество элементов массива меньше требуемого!"));
        return false;
    }
    points.reserve(static_cast<std::size_t>(n));
    // Elements count from 1: three points need 6 elements, read as pairs (1,2), (3,4), (5,6). For
    // the largest n, needed is 4294967294 and k stops at 4294967295, so it doesn't wrap round.
    for (std::uint32_t k = 1; k < needed; k += 2) {
        double x = elementNumber(variableTable[static_cast<std::uint32_t>(elementVariable(*a, k))]);
        double y = elementNumber(variableTable[static_cast<std::uint32_t>(elementVariable(*a, k + 1))]);
        points.push_back({truncated(x), truncated(y)});
    }
    return true;
}

// A drawn area, added to the surface's bounds.
int drawn(canvas::Surface s, const Rect32& area) {
    canvas::addBounds(s, area);
    return kUnchanged;
}

// Answers with the new colour, unlike Member::Colour, which answers with the one before the
// change.
int setColour(DrawingRecord& r, std::uint32_t c) {
    r.colour = c;
    return resultNumber(c);
}

// "ЖИРНЫЙ", "КУРСИВ", "ПОДЧЕРКНУТЫЙ", "ЗАЧЕРКНУТЫЙ", "РАЗМЕРШРИФТА": set
// with exactly one argument; the value is always returned.
int fontSetting(std::int32_t& setting) {
    // The number returned is the one after the change, whereas smoothing and line width return the
    // one before it.
    if (argumentCount == 1) setting = integerFromLast(1);
    return resultNumber(setting);
}

int create(DrawingRecord& r) {
    WindowRecord* w = parentForCreate(r);
    if (w) r.attached = w;
    return kDone;
}

int polygon(DrawingRecord& r, bool filled) {
    std::vector<canvas::Point> points;
    // The array is read before the surface is looked up, so one that is too short is reported even
    // when no window is attached.
    if (!readPoints(integerFromLast(2), integerFromLast(1), points)) return rc::kNone;
    canvas::Surface s = surfaceOf(r);
    if (points.empty() || !s) return kUnchanged;
    if (filled)
        canvas::fillPolygon(s, styleOf(r), points);
    else
        canvas::polygon(s, styleOf(r), points);
    return drawn(s, bounds::ofPoints(points, r.lineWidth));
}

int text(DrawingRecord& r) {
    canvas::Surface s = surfaceOf(r);
    if (!s) return kUnchanged;
    // The call's order is text, x, y, width, height, hence text at 5 and height at 1. Width and
    // height don't reach canvas::text; they only set the area to repaint.
    float x = real(4), y = real(3), width = real(2), height = real(1);
    Rect32 covered = canvas::text(s, r.textFont, r.smoothing == 0, textFromLast(5), x, y);
    // The area given by the program, and what the text really covers.
    Rect32 area = bounds::around({{x, y}, {x + width, y + height}}, 0);
    // An empty covered rectangle is left out, as joining one lying at 0,0 could stretch the area
    // to that corner.
    if (covered.right > covered.left && covered.bottom > covered.top) area = bounds::joined(area, covered);
    return drawn(s, area);
}

int shape(DrawingRecord& r, Member m) {
    canvas::Surface s = surfaceOf(r);
    if (!s) return kUnchanged;
    canvas::Style st = styleOf(r);
    int w = r.lineWidth;
    switch (m) {
    case Member::Line: {
        int x1 = integerFromLast(4), y1 = integerFromLast(3), x2 = integerFromLast(2), y2 = integerFromLast(1);
        canvas::line(s, st, x1, y1, x2, y2);
        return drawn(s, bounds::around({{static_cast<float>(x1), static_cast<float>(y1)},
                                        {static_cast<float>(x2), static_cast<float>(y2)}},
                                       w));
    }
    case Member::Pie:
    case Member::Arc:
    case Member::FilledPie: {
        // Two angles follow the box, so its height is argument 3 from the end and its x is
        // argument 6.
        canvas::Box b = boxArguments(3);
        float start = real(2), sweep = real(1);
        if (m == Member::Pie)
            canvas::pie(s, st, b, start, sweep);
        else if (m == Member::Arc)
            canvas::arc(s, st, b, start, sweep);
        else
            canvas::fillPie(s, st, b, start, sweep);
        // The whole box is added however small the sweep, so the extent of the sector itself need
        // not be worked out.
        return drawn(s, bounds::ofBox(b, w));
    }
    case Member::Rectangle:
    case Member::FilledRectangle:
    case Member::Ellipse:
    case Member::FilledEllipse: {
        canvas::Box b = boxArguments(1);
        if (m == Member::Rectangle)
            canvas::rectangle(s, st, b);
        else if (m == Member::FilledRectangle)
            canvas::fillRectangle(s, st, b);
        else if (m == Member::Ellipse)
            canvas::ellipse(s, st, b);
        else
            canvas::fillEllipse(s, st, b);
        return drawn(s, bounds::ofBox(b, w));
    }
    case Member::Bezier: {
        // Read as pairs from argument 8 down to 1, which gives the four points in the order of the
        // call.
        canvas::PointF p[4] = {{real(8), real(7)}, {real(6), real(5)}, {real(4), real(3)}, {real(2), real(1)}};
        canvas::bezier(s, st, p);
        // The curve stays inside the box of its four points.
        return drawn(s, bounds::around({p[0], p[1], p[2], p[3]}, w));
    }
    default: return kUnchanged;
    }
}

int member(DrawingRecord& r, Member m) {
    switch (m) {
    case Member::Create: return create(r);
    case Member::Argb:
        // Four arguments 255, 255, 0, 0 give 0xFFFF0000, returned as 4294901760. Nothing in the
        // record changes.
        return resultNumber(argumentCount == 0 ? 0
                                               : colour::argb(integerFromLast(4), integerFromLast(3),
                                                              integerFromLast(2), integerFromLast(1)));
    case Member::AlphaAndRgb:
        return resultNumber(argumentCount == 0 ? 0 : colour::fromColorRef(integerFromLast(2), integerFromLast(1)));
    case Member::Colour: {
        std::uint32_t previous = r.colour;
        if (argumentCount > 0) r.colour = static_cast<std::uint32_t>(integerFromLast(1));
        return resultNumber(previous);
    }
    case Member::ColourRgb:
        if (argumentCount == 0) return resultNumber(r.colour);
        return setColour(r, colour::argb(255, integerFromLast(3), integerFromLast(2), integerFromLast(1)));
    case Member::ColourArgb:
        if (argumentCount == 0) return resultNumber(r.colour);
        return setColour(r,
                         colour::argb(integerFromLast(4), integerFromLast(3), integerFromLast(2), integerFromLast(1)));
    case Member::Smoothing: {
        std::int32_t previous = r.smoothing;
        if (argumentCount > 0) r.smoothing = integerFromLast(1);
        return resultNumber(previous);
    }
    case Member::LineWidth: {
        std::int32_t previous = r.lineWidth;
        if (argumentCount > 0) r.lineWidth = integerFromLast(1);
        return resultNumber(previous);
    }
    case Member::Clear:
        if (canvas::Surface s = surfaceOf(r)) {
            canvas::clear(s, r.colour);
            canvas::addBounds(s, Rect32{0, 0, kSurfaceSize, kSurfaceSize});
        }
        return resultNumber(r.colour);
    case Member::Polygon: return polygon(r, false);
    case Member::FilledPolygon: return polygon(r, true);
    case Member::Text: return text(r);
    case Member::FontFace:
        // With no argument or several, the face is only read. The answer travels in textResult,
        // and the returned code marks it as text.
        if (argumentCount == 1) r.textFont.face = textFromLast(1).substr(0, kFontFaceLimit);
        textResult = r.textFont.face;
        return rc::kText;
    case Member::FontSize: return fontSetting(r.textFont.size);
    case Member::Bold: return fontSetting(r.textFont.bold);
    case Member::Italic: return fontSetting(r.textFont.italic);
    case Member::Underline: return fontSetting(r.textFont.underline);
    case Member::Strikeout: return fontSetting(r.textFont.strikeout);
    case Member::TextWidth: return resultNumber(canvas::measure(surfaceOf(r), r.textFont, textFromLast(1)).width);
    case Member::TextHeight: return resultNumber(canvas::measure(surfaceOf(r), r.textFont, textFromLast(1)).height);
    case Member::None: return kDone;
    default: return shape(r, m);
    }
}

void makeDrawingRecord(int instance, int typeIndex) {
    DrawingRecord* r =
        makeRecord<DrawingRecord>(mt::kDrawing, instance, typeIndex, "Невозможно создать модуль Рисование!");
    if (r) r->textFont.face = "Arial";
}

}  // namespace

int dispatchDrawing() {
    ControlRecord* record = checkedRecord();
    if (!record) return rc::kNone;
    // The cast has no check of its own: it relies on makeDrawingRecord being registered for the
    // same module type as this dispatcher, so the two registrations have to stay together.
    return member(static_cast<DrawingRecord&>(*record), kMembers.find(currentMember));
}

void installDrawingModule(OperationHandler*, ModuleDispatcher* dispatchers) {
    dispatchers[mt::kDrawing] = dispatchDrawing;
    setRecordFactory(mt::kDrawing, makeDrawingRecord);
}

}  // namespace tivar
