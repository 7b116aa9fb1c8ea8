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
#include "modules/window_system.h"

namespace tivar {

namespace {

constexpr int kShowMinimized = 6, kShowMaximized = 3, kRestore = 9;


// A drawing member's area, widened by the line width; its corners put in order.
Rect32 drawnAreaOf(int x1, int y1, int x2, int y2, int w) {
    Rect32 a{x1 - w, y1 - w, x2 + w, y2 + w};
    if (a.left > a.right) std::swap(a.left, a.right);
    if (a.top > a.bottom) std::swap(a.top, a.bottom);
    return a;
}

void noteDrawn(WindowRecord& r, const Rect32& a) {
    r.drawnArea = a;
    wo::addBounds(r, a);
}

// Creation steps of a top-level window: the old window destroyed and the
// record reset, a new window with its surface; NumericResult tells whether
// it exists.
void createTopLevel(WindowRecord& r, int typeIndex) {
    if (r.window) resetWindowRecord(typeIndex);
    bool made = wo::createWindow(r, 0);
    numericResult = made ? 1 : 0;
}

int removeBox(WindowRecord& r, int which, std::int32_t* present) {
    if (integerFromLast(1) != 0) return kUnchanged;
    if (present) {
        if (!*present) return kUnchanged;
        *present = 0;
    }
    wo::removeBox(r.window, which);
    return resultNumber(1);
}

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

int side(WindowRecord& r, Side s) {
    if (argumentCount == 0) return readSide(r, s);
    return positionMember(r, s, s != Side::Width);
}

int child(WindowRecord& r, int typeIndex) {
    int p = integerFromLast(1) & 0xFFFF;
    WindowRecord* parent = windowOfInstance(p);
    // A parent that is no window instance, has no window, or is this window
    // itself: nothing is destroyed and no window made.
    if (!parent || !parent->window || parent == &r) return 0;
    if (r.window) resetWindowRecord(typeIndex);
    r.parent = moduleTable[static_cast<std::uint32_t>(p)].typeIndex;
    if (!wo::createWindow(r, parent->window)) return 0;
    wo::bringToTop(r.window);
    return resultNumber(1);
}

using Routine = int (*)(WindowRecord& r, int typeIndex);
struct Member {
    int word;           // VocabularyString; 0 for a fixed word
    const char* fixed;  // the fixed word (UTF-8), both languages
    Routine run;
};

// The members in the order the dispatcher tries them.
const Member kMembers[] = {
    {620, nullptr, [](WindowRecord& r, int) {
         bool first = firstShowPending;
         firstShowPending = false;
         r.shown = 1;
         wo::show(r, first);
         return resultNumber(1);
     }},
    {621, nullptr, [](WindowRecord& r, int) {
         std::string old = wo::title(r.window);
         if (argumentCount > 0) {
             wo::setTitle(r.window, textFromLast(1));
             ws::updateWindow(r.window);
         }
         textResult = old;
         return 3;
     }},
    {602, nullptr, [](WindowRecord& r, int) { return side(r, Side::Left); }},
    {603, nullptr, [](WindowRecord& r, int) { return side(r, Side::Top); }},
    {604, nullptr, [](WindowRecord& r, int) { return side(r, Side::Width); }},
    {605, nullptr, [](WindowRecord& r, int) { return side(r, Side::Height); }},
    {622, nullptr, [](WindowRecord&, int t) { return closeWindowInstance(t); }},
    {623, nullptr, [](WindowRecord& r, int) { return removeBox(r, 0, &r.hasMinimize); }},
    {624, nullptr, [](WindowRecord& r, int) { return removeBox(r, 1, &r.hasMaximize); }},
    {625, nullptr, [](WindowRecord& r, int) { return removeBox(r, 2, nullptr); }},
    {626, nullptr, [](WindowRecord& r, int) {
         wo::showCommand(r.window, kShowMinimized);
         return resultNumber(1);
     }},
    {627, nullptr, [](WindowRecord& r, int) {
         wo::showCommand(r.window, kShowMaximized);
         return resultNumber(1);
     }},
    {628, nullptr, [](WindowRecord& r, int) {
         wo::showCommand(r.window, kRestore);
         return kDone;
     }},
    {629, nullptr, [](WindowRecord& r, int) {
         if (argumentCount == 0) return resultNumber(r.backColor);
         r.backColor = integerFromLast(1);
         wo::fillSurface(r, r.backColor);
         return resultNumber(1);
     }},
    {630, nullptr, [](WindowRecord& r, int) {
         std::int32_t previous = static_cast<std::int32_t>(r.foreColor);
         r.foreColor = static_cast<std::uint32_t>(integerFromLast(1));
         wo::selectPen(r);
         return resultNumber(previous);
     }},
    {614, nullptr, [](WindowRecord& r, int) {
         if (argumentCount == 0) return resultNumber(r.enabled);
         return enableMember(r, true);
     }},
    {613, nullptr, [](WindowRecord& r, int) { return visibilityMember(r, r.shown, true); }},
    {631, nullptr, [](WindowRecord& r, int) {
         int x = integerFromLast(3), y = integerFromLast(2), radius = integerFromLast(1);
         wo::circle(r, x, y, radius);
         noteDrawn(r, drawnAreaOf(x - radius, y - radius, x + radius, y + radius, r.lineWidth));
         return kDone;
     }},
    {632, nullptr, [](WindowRecord& r, int) {
         int x1 = integerFromLast(4), y1 = integerFromLast(3), x2 = integerFromLast(2), y2 = integerFromLast(1);
         wo::line(r, x1, y1, x2, y2);
         noteDrawn(r, drawnAreaOf(x1, y1, x2, y2, r.lineWidth));
         return kDone;
     }},
    {633, nullptr, [](WindowRecord& r, int) {
         int x1 = integerFromLast(4), y1 = integerFromLast(3), x2 = integerFromLast(2), y2 = integerFromLast(1);
         wo::rectangle(r, x1, y1, x2, y2);
         noteDrawn(r, drawnAreaOf(x1, y1, x2, y2, r.lineWidth));
         return kDone;
     }},
    {634, nullptr, [](WindowRecord& r, int) {
         r.redraw = static_cast<std::uint32_t>(integerFromLast(1));
         return kDone;
     }},
    {635, nullptr, [](WindowRecord& r, int) {
         // Accumulation is switched on first, so the point itself counts.
         wo::enableBounds(r);
         wo::point(r, integerFromLast(2), integerFromLast(1));
         return kDone;
     }},
    {636, nullptr, [](WindowRecord& r, int) {
         wo::clear(r);
         return kUnchanged;
     }},
    {637, nullptr, [](WindowRecord& r, int) {
         std::int32_t previous = r.lineWidth;
         r.lineWidth = integerFromLast(1);
         return resultNumber(previous);
     }},
    {638, nullptr, [](WindowRecord& r, int) {
         std::string path = textFromLast(1).substr(0, kPicturePathLimit);
         r.picturePath = path;
         if (wo::loadPicture(r, path)) r.pictureShown = 1;
         return kDone;
     }},
    {639, nullptr, [](WindowRecord& r, int) {
         wo::loadIcon(r.window, textFromLast(1));
         return kDone;
     }},
    {606, nullptr, [](WindowRecord& r, int) { return locationMember(r); }},
    {607, nullptr, [](WindowRecord& r, int) {
         fontNameMember(r, true);
         return kDone;
     }},
    {608, nullptr, [](WindowRecord& r, int) {
         double keep = numericResult;
         fontSizeMember(r, true);
         numericResult = keep;
         return kDone;
     }},
    {640, nullptr, [](WindowRecord& r, int) {
         wo::drawText(r, textFromLast(1));
         return kDone;
     }},
    {609, nullptr, [](WindowRecord& r, int) { return fontStyleMember(r, FontStyle::Bold); }},
    {611, nullptr, [](WindowRecord& r, int) { return fontStyleMember(r, FontStyle::Underline); }},
    {612, nullptr, [](WindowRecord& r, int) { return fontStyleMember(r, FontStyle::Strikeout, 1); }},
    {610, nullptr, [](WindowRecord& r, int) { return fontStyleMember(r, FontStyle::Italic); }},
    {641, nullptr, [](WindowRecord& r, int) {
         r.textX = integerFromLast(1);
         return kDone;
     }},
    {642, nullptr, [](WindowRecord& r, int) {
         r.textY = integerFromLast(1);
         return kDone;
     }},
    {615, nullptr, [](WindowRecord& r, int) { return focusMember(r); }},
    {643, nullptr, [](WindowRecord& r, int) {
         wo::filledRectangle(r, integerFromLast(4), integerFromLast(3), integerFromLast(2), integerFromLast(1));
         return kDone;
     }},
    {644, nullptr, [](WindowRecord& r, int) {
         double alpha = (100 - fractionalFromLast(1)) / 100 * 255;
         int a = alpha >= 255 ? 255 : alpha <= 0 ? 0 : static_cast<int>(alpha);
         if (!wo::setTransparency(r.window, a)) return 0;
         return resultNumber(1);
     }},
    {645, nullptr, [](WindowRecord&, int) { return kDone; }},
    {646, nullptr, [](WindowRecord& r, int) {
         wo::centre(r);
         return resultNumber(1);
     }},
    {647, nullptr, [](WindowRecord& r, int) {
         Rect32 bounds;
         bool drawn = wo::readBounds(r, bounds);
         if (drawn) r.drawnArea = bounds;
         if (drawn && bounds.right > bounds.left && bounds.bottom > bounds.top) wo::invalidate(r, &bounds);
         else wo::invalidate(r, nullptr);
         return resultNumber(1);
     }},
    {648, nullptr, [](WindowRecord& r, int) {
         wo::onTop(r);
         return resultNumber(1);
     }},
    {649, nullptr, [](WindowRecord& r, int) {
         if (modalStack.size() < kModalStackLimit) modalStack.push_back(r.window);
         return resultNumber(1);
     }},
    {650, nullptr, [](WindowRecord& r, int t) { return child(r, t); }},
    {616, nullptr, [](WindowRecord&, int) {
         mousePointerMember();
         return resultNumber(1);
     }},
    {651, nullptr, [](WindowRecord& r, int t) {
         std::string given = textFromLast(1);
         r.popupForm = static_cast<std::uint32_t>(integerFromLast(1)) & 0xFF;
         createTopLevel(r, t);
         textResult = given;
         return 3;
     }},
    {0, "РАЗМЕР", [](WindowRecord& r, int) { return removeBox(r, 3, nullptr); }},
    {0, "КРУГ", [](WindowRecord& r, int) {
         int x1 = integerFromLast(5), y1 = integerFromLast(4), x2 = integerFromLast(3), y2 = integerFromLast(2);
         wo::ellipse(r, x1, y1, x2, y2, static_cast<std::uint32_t>(integerFromLast(1)));
         noteDrawn(r, drawnAreaOf(x1, y1, x2, y2, r.lineWidth));
         return kDone;
     }},
};
const bool kMembersListed = addFixedMemberWords(kMembers);  // for the checker

}  // namespace

int windowDispatcher() {
    if (currentInstance < 1 || static_cast<std::uint32_t>(currentInstance) > moduleTable.count) return -1;
    int t = moduleTable[static_cast<std::uint32_t>(currentInstance)].typeIndex;
    WindowRecord* r = windowRecord(t);
    if (!r) return -1;  // no record could be made: its declaration was reported
    for (const Member& m : kMembers) {
        bool match = m.word ? memberIs(m.word) : memberIsFixed(cp(m.fixed));
        if (match) return m.run(*r, t);
    }
    return -1;
}

void makeWindowRecord(int instance, int typeIndex) {
    WindowRecord* r = makeRecord<WindowRecord>(mt::kWindow, instance, typeIndex, "Невозможно создать элемент Окно!");
    if (r) createTopLevel(*r, typeIndex);
}

void resetWindowRecord(int typeIndex) {
    WindowRecord* r = windowRecord(typeIndex);
    if (!r) return;
    if (!modalStack.empty() && modalStack.back() == r->window) modalStack.pop_back();
    if (r->window) {
        std::uintptr_t w = r->window;
        if (r->instance >= 1 && static_cast<std::uint32_t>(r->instance) <= moduleTable.count &&
            moduleTable[static_cast<std::uint32_t>(r->instance)].window == w)
            moduleTable[static_cast<std::uint32_t>(r->instance)].window = 0;
        wo::destroyWindow(w);
    }
    wo::releaseObjects(*r);
    r->window = 0;
    r->parent = 0;
    r->left = 100;
    r->top = 100;
    r->width = 483;
    r->height = 300;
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
