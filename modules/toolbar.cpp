// The toolbar: record, member routines, reset and installer (see toolbar.h).
#include "modules/toolbar.h"

#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/member_arguments.h"
#include "core/member_call.h"
#include "core/module_table.h"
#include "core/values.h"
#include "modules/framework.h"
#include "modules/window_members.h"
#include "modules/window_system.h"

namespace tivar {

// Carries out the toolbar's member calls on a ToolbarRecord. The dispatcher leads to
// toolbarMember, which picks the routine by the current member's word, reads the arguments counted
// from the last one, updates the record and passes the window work to the tb functions. A button's
// command number, handed out from buttonCount, is also its slot in the tooltip and image arrays,
// so a number is checked before it indexes them. The kind of an image file is judged from its last
// three characters in any case, and a file of another kind is ignored.
ImageKind imageKindOf(const std::string& path) {
    if (path.size() < 3) return ImageKind::None;
    std::string end = toLower(path.substr(path.size() - 3));
    if (end == "bmp") return ImageKind::Bitmap;
    if (end == "ico") return ImageKind::Icon;
    return ImageKind::None;
}

namespace {

// Button n of a member, within the slots of the record; reported otherwise.
bool slotOf(int n) {
    // Both ends pass because the arrays have kToolbarButtonLimit + 1 entries: 31 is the last index
    // and 32 gets the report. Slot 0 is accepted although addButton numbers buttons from 1.
    if (n >= 0 && n <= kToolbarButtonLimit) return true;
    reportText(cp("Номер кнопки панели инструментов должен быть от 0 до 31: ") + formatNumber(n));
    return false;
}

int addButton(ToolbarRecord& r) {
    if (argumentCount < 1) return kDone;
    const std::string& text = textFromLast(1);
    bool separator = text == "|";
    // Separators use up no command number, so they can still be added when all 31 are taken.
    if (!separator && r.buttonCount >= kToolbarButtonLimit)
        return reportText(cp("Слишком много кнопок на панели инструментов (не больше 31)."));
    // The count is raised before the number is used: the texts "A", "|", "B" on a new bar give the
    // commands 1, -1 and 2.
    int command = separator ? -1 : ++r.buttonCount;
    tb::addButton(r, text, separator, command);
    if (!separator) r.visible = 1;
    return kDone;
}

int image(ToolbarRecord& r, bool highlight) {
    if (argumentCount < 2) return kDone;
    int n = integerFromLast(2);
    // The number is checked before the file is looked at, so a bad one adds no image to the bar.
    if (!slotOf(n)) return rc::kNone;
    const std::string& path = textFromLast(1);
    ImageKind kind = imageKindOf(path);
    if (kind == ImageKind::None) return kDone;
    int index = tb::addImage(r, path, kind);
    // A file that can't be loaded leaves the record as it was and is not reported.
    if (index < 0) return kDone;
    ++r.imageCount;
    if (highlight) {
        // Only noted here; the Win32 notification handler puts it on the button when the pointer
        // reaches it.
        r.highlights[n] = index;
    } else {
        r.images[n] = index;
        tb::changeImage(r, n, r.imageCount - 1);
    }
    return kDone;
}

// kState appends the Visible and Enable rows. Top, Height and Width stand here singly, since the
// kPlacement family would also make Left and Location words of the toolbar.
const MemberWords<Wm> kToolbarWords(memberRows(kState,
                                               {
                                                   {Wm::Create, wd::kCreate},
                                                   {Wm::Parent, wd::kParent},
                                                   {Wm::Top, wd::kTop},
                                                   {Wm::Height, wd::kHeight},
                                                   {Wm::Width, wd::kWidth},
                                                   {Wm::AddButton, wd::kAddButton},
                                                   {Wm::Icon, wd::kIcon},
                                                   {Wm::IconHiliting, wd::kIconHiliting},
                                                   {Wm::Tooltip, wd::kTooltip},
                                                   {Wm::View, wd::kView},
                                                   {Wm::Clear, wd::kClear},
                                                   {Wm::Pressed, wd::kPressed},
                                               }),
                                    Wm::None);

int toolbarMember(ToolbarRecord& r) {
    switch (Wm m = kToolbarWords.find(currentMember)) {
    case Wm::Create: {
        if (r.created) return kDone;
        // Only the low 16 bits name the parent's instance, so 65537 means 1. The range is checked
        // before windowOfInstance gets the number.
        std::int32_t p = integerFromLast(1) & 0xFFFF;
        if (p < 1 || static_cast<std::uint32_t>(p) > moduleTable.count || !windowOfInstance(p)) return 0;
        WindowRecord* parent = parentForCreate(r);
        if (!parent) return 0;
        // The flag is set only on success, so a failed Create can be called again; after a success
        // further calls end at the first test until the reset.
        if (tb::create(r, *parent)) r.created = true;
        return kDone;
    }
    case Wm::Top: return resultNumber(tb::screenRect(r).top);
    case Wm::Height: {
        Rect32 rc = tb::screenRect(r);
        return resultNumber(rc.bottom - rc.top);
    }
    case Wm::Width: {
        if (argumentCount > 0) return kDone;
        Rect32 rc = tb::screenRect(r);
        return resultNumber(rc.right - rc.left);
    }
    case Wm::AddButton: return addButton(r);
    case Wm::Icon: return image(r, false);
    case Wm::IconHiliting: return image(r, true);
    // Handled here and not by sharedMember, because it concerns one button: the number comes
    // first, then the state. The number indexes no array, so it goes to the bar without slotOf.
    case Wm::Enable: {
        if (argumentCount < 2) return kDone;
        tb::enableButton(r, integerFromLast(2), (integerFromLast(1) & 0xFFFF) != 0);
        return kDone;
    }
    case Wm::Tooltip: {
        if (argumentCount < 2) return kDone;
        int n = integerFromLast(2);
        if (!slotOf(n)) return rc::kNone;
        r.tooltips[n] = textFromLast(1).substr(0, kTooltipLimit);
        return kDone;
    }
    case Wm::View: return kDone;
    case Wm::Clear: {
        int left = tb::buttonCount(r);
        // The bound is fixed before the loop and is one more than the buttons present, separators
        // included: with 3 there are 4 deletions, the last on an empty bar. Numbering then goes on
        // from what is left, so from 1 after a full clearing.
        for (int i = 0, n = left + 1; i < n; ++i) left = tb::deleteFirstButton(r);
        r.buttonCount = left < 0 ? 0 : left;
        return kDone;
    }
    case Wm::Pressed: {
        if (argumentCount < 2) return kDone;
        tb::checkButton(r, integerFromLast(2), (integerFromLast(1) & 0xFFFF) != 0);
        return kDone;
    }
    default: return sharedMember(r, m);
    }
}

}  // namespace

int toolbarDispatcher() { return dispatchTo(toolbarMember); }

void makeToolbarRecord(int instance, int typeIndex) {
    makeRecord<ToolbarRecord>(mt::kToolbar, instance, typeIndex, "Невозможно создать элемент ПанельИнструментов!");
}

// The toolbar window goes with its parent; the tooltip window, the texts and
// the image indexes stay.
void resetToolbarRecord(int typeIndex) {
    ToolbarRecord* r = dynamic_cast<ToolbarRecord*>(controlRecord(mt::kToolbar, typeIndex));
    if (!r) return;
    if (r->window) ws::destroyWindow(r->window);
    r->window = 0;
    // With the flag still set, the next Create would return without making a window.
    r->created = false;
    r->buttonCount = 0;
    r->visible = 0;
}

void installToolbarModule(OperationHandler*, ModuleDispatcher* dispatchers) {
    dispatchers[mt::kToolbar] = toolbarDispatcher;
    setRecordFactory(mt::kToolbar, makeToolbarRecord);
    setRecordReset(mt::kToolbar, resetToolbarRecord);
    tb::install();
}

}  // namespace tivar
