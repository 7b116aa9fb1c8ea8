// The window module: record, creation at declaration and re-creation, reset,
// the members, and the installer of the window modules (see window_module.h).
#include "modules/window_module.h"

#include <algorithm>

#include "core/checker.h"
#include "core/events.h"
#include "core/member_arguments.h"
#include "core/member_call.h"
#include "core/module_table.h"
#include "core/numbers.h"
#include "core/startup.h"
#include "core/vocabulary.h"
#include "modules/framework.h"
#include "modules/window_members.h"
#include "modules/window_system.h"

namespace tivar {

namespace {

// Answers the calls a program makes on its window instances. windowDispatcher turns
// currentInstance into a type index and a record, then windowMember looks up the member word and
// switches on it. Arguments are read counting back from the last one, and answers leave through
// numericResult or textResult together with a return code. These routines keep the record, while
// the wo:: operations act on the real window and its surface. createTopLevel and child make
// windows, and both run resetWindowRecord first when one exists. installWindowModules has to run
// before a program does, because it registers the dispatcher, the record maker and the reset.
constexpr int kShowMinimized = 6, kShowMaximized = 3, kRestore = 9;

// A drawing member's area, widened by the line width; its corners put in order.
Rect32 drawnAreaOf(int x1, int y1, int x2, int y2, int w) {
    // A circle at (50, 50) with radius 10 and line width 2 arrives as corners 40 and 60, and its
    // area runs from 38 to 62 both ways.
    Rect32 a{x1 - w, y1 - w, x2 + w, y2 + w};
    if (a.left > a.right) std::swap(a.left, a.right);
    if (a.top > a.bottom) std::swap(a.top, a.bottom);
    return a;
}

// The record keeps the area of the latest figure only, while the surface's bounds grow to the
// union of the figures. Refresh later replaces drawnArea with that union.
void noteDrawn(WindowRecord& r, const Rect32& a) {
    r.drawnArea = a;
    wo::addBounds(r, a);
}

// Creation steps of a top-level window: the old window destroyed and the
// record reset, a new window with its surface; NumericResult tells whether
// it exists.
void createTopLevel(WindowRecord& r, int typeIndex) {
    // The reset leaves popupForm alone, so a form chosen just before this call still decides the
    // style of the new window. A parent of 0 makes the window top-level.
    if (r.window) resetWindowRecord(typeIndex);
    bool made = wo::createWindow(r, 0);
    numericResult = made ? 1 : 0;
}

// Only an argument of 0 removes a box; another value changes nothing. `present` is the record's
// flag for the box, or null for boxes the record does not track, whose removal may be repeated.
int removeBox(WindowRecord& r, int which, std::int32_t* present) {
    if (integerFromLast(1) != 0) return kUnchanged;
    if (present) {
        // A box already removed is not removed twice. The flag returns to 1 in resetWindowRecord,
        // because a re-created window has its buttons again.
        if (!*present) return kUnchanged;
        *present = 0;
    }
    wo::removeBox(r.window, which);
    return resultNumber(1);
}

// Refreshes just the side asked for from the window's screen rectangle, then answers from the
// record. A rectangle from 100 to 583 gives width 483. When no rectangle can be read, the value
// already in the record is the answer.
int readSide(WindowRecord& r, Side s) {
    Rect32 rc;
    if (wo::screenRect(r.window, rc)) {
        switch (s) {
        case Side::Left: r.left = static_cast<std::int16_t>(rc.left); break;
        case Side::Top: r.top = static_cast<std::int16_t>(rc.top); break;
        case Side::Width: r.width = static_cast<std::int16_t>(rc.right - rc.left); break;
        case Side::Height: r.height = static_cast<std::int16_t>(rc.bottom - rc.top); break;
        }
    }
    return resultNumber(sideOf(r, s));
}

// Without an argument the side is read from the live window; with one, the framework's
// positionMember sets it.
int side(WindowRecord& r, Side s) {
    if (argumentCount == 0) return readSide(r, s);
    return positionMember(r, s, s != Side::Width);
}

// Re-creates this window inside the window of another instance. The parent is checked before the
// reset, so a refused call leaves the present window as it was.
int child(WindowRecord& r, int typeIndex) {
    // Only the low 16 bits name the instance: 65537 means instance 1.
    int p = integerFromLast(1) & 0xFFFF;
    WindowRecord* parent = windowOfInstance(p);
    // A parent that is no window instance, has no window, or is this window
    // itself: nothing is destroyed and no window made.
    if (!parent || !parent->window || parent == &r) return 0;
    if (r.window) resetWindowRecord(typeIndex);
    // Has to follow the reset, which clears r.parent. The index p is in range here because
    // windowOfInstance found a window for it.
    r.parent = moduleTable[static_cast<std::uint32_t>(p)].typeIndex;
    if (!wo::createWindow(r, parent->window)) return 0;
    wo::bringToTop(r.window);
    return resultNumber(1);
}

// The position, font, visibility and enabling words come from the families, so the switch has
// cases for members with no row of their own here. A row with number 0 gives its word as text
// instead. A new member needs a row as well as a case, unless sharedMember answers it.
const MemberWords<Wm> kWindowWords(memberRows(kPlacement | kFont | kState,
                                              {
                                                  {Wm::Show, wd::kShow},
                                                  {Wm::Caption, wd::kCaption},
                                                  {Wm::Close, wd::kClose},
                                                  {Wm::MinButton, wd::kMinButton},
                                                  {Wm::MaxButton, wd::kMaxButton},
                                                  {Wm::CloseButton, wd::kCloseButton},
                                                  {Wm::Minimize, wd::kMinimize},
                                                  {Wm::Maximize, wd::kMaximize},
                                                  {Wm::Restore, wd::kRestore},
                                                  {Wm::BackColor, wd::kBackColor},
                                                  {Wm::ForeColor, wd::kForeColor},
                                                  {Wm::Circle, wd::kCircle},
                                                  {Wm::Line, wd::kLine},
                                                  {Wm::Rectangle, wd::kRectangle},
                                                  {Wm::Redraw, wd::kRedraw},
                                                  {Wm::Point, wd::kPoint},
                                                  {Wm::Clear, wd::kClear},
                                                  {Wm::LineWidth, wd::kLineWidth},
                                                  {Wm::Picture, wd::kPicture},
                                                  {Wm::Icon, wd::kIcon},
                                                  {Wm::Text, wd::kText},
                                                  {Wm::CurrentX, wd::kCurrentX},
                                                  {Wm::CurrentY, wd::kCurrentY},
                                                  {Wm::Focus, wd::kFocus},
                                                  {Wm::FilledRectangle, wd::kFilledRectangle},
                                                  {Wm::Transparency, wd::kTransparency},
                                                  {Wm::GoEnter, wd::kGoEnter},
                                                  {Wm::OnCenter, wd::kOnCenter},
                                                  {Wm::Refresh, wd::kRefresh},
                                                  {Wm::OnTop, wd::kOnTop},
                                                  {Wm::Modal, wd::kModal},
                                                  {Wm::Child, wd::kChild},
                                                  {Wm::MousePointer, wd::kMousePointer},
                                                  {Wm::Shape, wd::kForma},
                                                  {Wm::Size, 0, "РАЗМЕР"},
                                                  {Wm::Disc, 0, "КРУГ"},
                                              }),
                                   Wm::None);

// Runs the member named by currentMember on record r; t is the type index, needed by the members
// that close or re-create the window. A case that returns rc::kText must set textResult first.
int windowMember(WindowRecord& r, int t) {
    switch (Wm m = kWindowWords.find(currentMember)) {
    case Wm::Show: {
        // The flag is shared by all windows: only the first Show after installWindowModules passes
        // true, whichever window it is for.
        bool first = firstShowPending;
        firstShowPending = false;
        r.shown = 1;
        wo::show(r, first);
        return resultNumber(1);
    }
    case Wm::Caption: {
        // The title is read before it is changed, so a call that sets a caption answers the
        // previous one.
        std::string old = wo::title(r.window);
        if (argumentCount > 0) {
            wo::setTitle(r.window, textFromLast(1));
            ws::updateWindow(r.window);
        }
        textResult = old;
        return rc::kText;
    }
    case Wm::Left: return side(r, Side::Left);
    case Wm::Top: return side(r, Side::Top);
    case Wm::Width: return side(r, Side::Width);
    case Wm::Height: return side(r, Side::Height);
    case Wm::Close: return closeWindowInstance(t);
    case Wm::MinButton: return removeBox(r, 0, &r.hasMinimize);
    case Wm::MaxButton: return removeBox(r, 1, &r.hasMaximize);
    case Wm::CloseButton: return removeBox(r, 2, nullptr);
    case Wm::Minimize: {
        wo::showCommand(r.window, kShowMinimized);
        return resultNumber(1);
    }
    case Wm::Maximize: {
        wo::showCommand(r.window, kShowMaximized);
        return resultNumber(1);
    }
    case Wm::Restore: {
        wo::showCommand(r.window, kRestore);
        return kDone;
    }
    case Wm::BackColor: {
        if (argumentCount == 0) return resultNumber(r.backColor);
        r.backColor = integerFromLast(1);
        wo::fillSurface(r, r.backColor);
        return resultNumber(1);
    }
    case Wm::ForeColor: {
        // Saved before the overwrite, since the call answers the previous colour. selectPen then
        // builds a pen from the new colour and the current lineWidth.
        std::int32_t previous = static_cast<std::int32_t>(r.foreColor);
        r.foreColor = static_cast<std::uint32_t>(integerFromLast(1));
        wo::selectPen(r);
        return resultNumber(previous);
    }
    case Wm::Enable: {
        if (argumentCount == 0) return resultNumber(r.enabled);
        return enableMember(r, true);
    }
    case Wm::Visible: return visibilityMember(r, r.shown, true);
    case Wm::Circle: {
        int x = integerFromLast(3), y = integerFromLast(2), radius = integerFromLast(1);
        wo::circle(r, x, y, radius);
        noteDrawn(r, drawnAreaOf(x - radius, y - radius, x + radius, y + radius, r.lineWidth));
        return kDone;
    }
    case Wm::Line: {
        int x1 = integerFromLast(4), y1 = integerFromLast(3), x2 = integerFromLast(2), y2 = integerFromLast(1);
        wo::line(r, x1, y1, x2, y2);
        noteDrawn(r, drawnAreaOf(x1, y1, x2, y2, r.lineWidth));
        return kDone;
    }
    case Wm::Rectangle: {
        int x1 = integerFromLast(4), y1 = integerFromLast(3), x2 = integerFromLast(2), y2 = integerFromLast(1);
        wo::rectangle(r, x1, y1, x2, y2);
        noteDrawn(r, drawnAreaOf(x1, y1, x2, y2, r.lineWidth));
        return kDone;
    }
    case Wm::Redraw: {
        r.redraw = static_cast<std::uint32_t>(integerFromLast(1));
        return kDone;
    }
    case Wm::Point: {
        // Accumulation is switched on first, so the point itself counts.
        wo::enableBounds(r);
        wo::point(r, integerFromLast(2), integerFromLast(1));
        return kDone;
    }
    case Wm::Clear: {
        wo::clear(r);
        return kUnchanged;
    }
    case Wm::LineWidth: {
        // Only the record changes here; the pen takes the new width when selectPen next runs.
        std::int32_t previous = r.lineWidth;
        r.lineWidth = integerFromLast(1);
        return resultNumber(previous);
    }
    case Wm::Picture: {
        std::string path = textFromLast(1).substr(0, kPicturePathLimit);
        // The path is kept even when loading fails. A failed load also leaves pictureShown as it
        // was, so an earlier picture still counts as shown.
        r.picturePath = path;
        if (wo::loadPicture(r, path)) r.pictureShown = 1;
        return kDone;
    }
    case Wm::Icon: {
        wo::loadIcon(r.window, textFromLast(1));
        return kDone;
    }
    case Wm::FontName: {
        fontNameMember(r, true);
        return kDone;
    }
    case Wm::FontSize: {
        // The font size routine may write numericResult, so the value from before the call is put
        // back and this member leaves no number behind.
        double keep = numericResult;
        fontSizeMember(r, true);
        numericResult = keep;
        return kDone;
    }
    case Wm::Text: {
        wo::drawText(r, textFromLast(1));
        return kDone;
    }
    case Wm::FontStrikethru: return fontStyleMember(r, FontStyle::Strikeout, 1);
    case Wm::CurrentX: {
        r.textX = integerFromLast(1);
        return kDone;
    }
    case Wm::CurrentY: {
        r.textY = integerFromLast(1);
        return kDone;
    }
    case Wm::FilledRectangle: {
        wo::filledRectangle(r, integerFromLast(4), integerFromLast(3), integerFromLast(2), integerFromLast(1));
        return kDone;
    }
    case Wm::Transparency: {
        // The argument is a percentage of transparency, turned into an opacity from 0 to 255: 0
        // gives 255, 100 gives 0, and 30 gives 178.5, cut to 178.
        double alpha = (100 - fractionalFromLast(1)) / 100 * 255;
        // Clamped before the cast, so 150 percent, which works out as -127.5, becomes 0 and -10
        // percent becomes 255.
        int a = alpha >= 255 ? 255 : alpha <= 0 ? 0 : static_cast<int>(alpha);
        if (!wo::setTransparency(r.window, a)) return 0;
        return resultNumber(1);
    }
    case Wm::GoEnter: return kDone;
    case Wm::OnCenter: {
        wo::centre(r);
        return resultNumber(1);
    }
    case Wm::Refresh: {
        Rect32 bounds;
        // The bounds hold what has accumulated on the surface. A usable area is repainted alone;
        // with no bounds, or an area without width or height, the whole window is repainted.
        bool drawn = wo::readBounds(r, bounds);
        if (drawn) r.drawnArea = bounds;
        if (drawn && bounds.right > bounds.left && bounds.bottom > bounds.top)
            wo::invalidate(r, &bounds);
        else
            wo::invalidate(r, nullptr);
        return resultNumber(1);
    }
    case Wm::OnTop: {
        wo::onTop(r);
        return resultNumber(1);
    }
    case Wm::Modal: {
        // At the limit the window is not pushed, yet the call still answers 1. resetWindowRecord
        // takes the window off again.
        if (modalStack.size() < kModalStackLimit) modalStack.push_back(r.window);
        return resultNumber(1);
    }
    case Wm::Child: return child(r, t);
    case Wm::MousePointer: {
        mousePointerMember();
        return resultNumber(1);
    }
    case Wm::Shape: {
        std::string given = textFromLast(1);
        // The same argument is read as text for the answer and as a number for the form. Only its
        // low byte counts, so 256 gives 0, the ordinary framed window. It must be stored before
        // createTopLevel, as createWindow reads it.
        r.popupForm = static_cast<std::uint32_t>(integerFromLast(1)) & 0xFF;
        createTopLevel(r, t);
        textResult = given;
        return rc::kText;
    }
    case Wm::Size: return removeBox(r, 3, nullptr);
    case Wm::Disc: {
        // Five arguments: the two corners of the enclosing box, then the colour, which is used for
        // this figure alone and leaves foreColor unchanged.
        int x1 = integerFromLast(5), y1 = integerFromLast(4), x2 = integerFromLast(3), y2 = integerFromLast(2);
        wo::ellipse(r, x1, y1, x2, y2, static_cast<std::uint32_t>(integerFromLast(1)));
        noteDrawn(r, drawnAreaOf(x1, y1, x2, y2, r.lineWidth));
        return kDone;
    }
    // Focus, Location, bold, italic and underline are answered here. An unknown word arrives as
    // Wm::None and gets -1.
    default: return sharedMember(r, m);
    }
}

}  // namespace

int windowDispatcher() {
    // Instances are numbered from 1 and the last valid one equals moduleTable.count, so the upper
    // test is `>` and not `>=`.
    if (currentInstance < 1 || static_cast<std::uint32_t>(currentInstance) > moduleTable.count) return rc::kNone;
    int t = moduleTable[static_cast<std::uint32_t>(currentInstance)].typeIndex;
    WindowRecord* r = windowRecord(t);
    if (!r) return rc::kNone;  // no record could be made: its declaration was reported
    return windowMember(*r, t);
}

void makeWindowRecord(int instance, int typeIndex) {
    WindowRecord* r = makeRecord<WindowRecord>(mt::kWindow, instance, typeIndex, "Невозможно создать элемент Окно!");
    if (r) createTopLevel(*r, typeIndex);
}

void resetWindowRecord(int typeIndex) {
    WindowRecord* r = windowRecord(typeIndex);
    if (!r) return;
    // Only the top of the stack is compared, and it must happen while r->window still holds the
    // handle.
    if (!modalStack.empty() && modalStack.back() == r->window) modalStack.pop_back();
    if (r->window) {
        std::uintptr_t w = r->window;
        // The instance's handle is cleared only if it is still this window's, and before the
        // destruction, so messages sent while the window is being destroyed find the instance
        // without one.
        if (r->instance >= 1 && static_cast<std::uint32_t>(r->instance) <= moduleTable.count &&
            moduleTable[static_cast<std::uint32_t>(r->instance)].window == w)
            moduleTable[static_cast<std::uint32_t>(r->instance)].window = 0;
        wo::destroyWindow(w);
    }
    // The surface, font and pen go after the window, and before defaultFont() is stored in the
    // record below.
    wo::releaseObjects(*r);
    r->window = 0;
    r->parent = 0;
    r->left = 100;
    r->top = 100;
    r->width = 483;
    r->height = 300;
    // -1 stands for the system's button-face colour, not for a fixed one.
    r->backColor = -1;
    r->lineWidth = 1;
    r->font = defaultFont();
    r->shown = 0;
    r->pictureShown = 0;
    r->hasMaximize = 1;
    r->hasMinimize = 1;
}

void installWindowModules(OperationHandler*, ModuleDispatcher* dispatchers) {
    // A new program: the windows of the one before are gone.
    releaseAllRecords();
    // Events and the first-show flag start afresh with each program, so its first Show again
    // brings the window to the foreground.
    resetEvents();
    firstShowPending = true;
    dispatchers[mt::kWindow] = windowDispatcher;
    setRecordFactory(mt::kWindow, makeWindowRecord);
    setRecordReset(mt::kWindow, resetWindowRecord);
    closeInstanceWindow = closeWindowOfInstance;
    programHasShownWindow = anyWindowShown;
    wo::install();
}

}  // namespace tivar
