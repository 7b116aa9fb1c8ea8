// The tree: record, member routines, reset and installer (see tree.h).
#include "modules/tree.h"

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

namespace {

// Carries out the tree's member calls on a TreeRecord. The program names items by number, and the
// record's items array turns a number into the handle that tr::insert returned. Top-level items
// and branches share one numbering in the order they were added, which starts again at 1 after
// Clear or a reset. Image files have a numbering of their own in the record, which neither of
// these clears. The starting position and size are set when the record is made and again at each
// reset.
void defaultPlace(TreeRecord& r) {
    r.left = 10;
    r.top = 10;
    r.width = 200;
    r.height = 400;
}

// The handle of item n; reported (0) when the tree has no such item.
std::uintptr_t itemOf(TreeRecord& r, int n) {
    // Entry 0 is unused, so numbers start at 1. Clear leaves old handles in the array, and it is
    // the test against itemCount that keeps them from being used.
    if (n >= 1 && n <= r.itemCount && n <= kTreeItemLimit) return r.items[n];
    reportText(cp("Нет элемента дерева с номером ") + formatNumber(n));
    return 0;
}

// The next item number; reported (0) when the tree is full.
int nextItem(TreeRecord& r) {
    // Only proposes the number: the callers store it in itemCount after the insertion has
    // succeeded, so a failed one uses up no number.
    if (r.itemCount < kTreeItemLimit) return r.itemCount + 1;
    reportText(cp("Слишком много элементов дерева (не больше 1023)."));
    return 0;
}

int add(TreeRecord& r) {
    if (argumentCount < 1) return kDone;
    int n = nextItem(r);
    if (!n) return rc::kNone;
    // Goes after the last top-level item, or first when there is none. Add, AddBranch under 1 and
    // Add again give the numbers 1, 2 and 3, with 1 and 3 side by side at the top level.
    std::uintptr_t h = tr::insert(r, 0, r.lastTopItem, textFromLast(1), 0, 0);
    if (!h) return kDone;
    r.items[n] = h;
    r.itemCount = n;
    r.lastTopItem = h;
    return kDone;
}

int addBranch(TreeRecord& r) {
    if (argumentCount < 2) return kDone;
    std::uintptr_t parent = itemOf(r, integerFromLast(2));
    if (!parent) return rc::kNone;
    // Parent and free number are both settled before the insertion, so the control never gets an
    // item that the record can't number.
    int n = nextItem(r);
    if (!n) return rc::kNone;
    // The all-ones value asks for the last place among the parent's children. lastTopItem is left
    // alone, because a branch must not become the neighbour of the next top-level item.
    std::uintptr_t h = tr::insert(r, parent, ~std::uintptr_t(0), textFromLast(1), 2, 1);
    if (!h) return kDone;
    r.items[n] = h;
    r.itemCount = n;
    return kDone;
}

// The image index of a file: its place in the record's list minus 1, the
// file appended and loaded when new; -1 when the list is full.
int imageOf(TreeRecord& r, const std::string& path) {
    // The search comes before the limit, so a known file can still be used when the list is full.
    // Slot i holds image i - 1: the first file is in slot 1 and gives 0. Paths are compared as
    // text without regard to case, so one file under two spellings of its path takes two slots.
    for (int i = 1; i <= r.imageFileCount; ++i)
        if (equalsNoCase(r.imageFiles[i], path)) return i - 1;
    if (r.imageFileCount >= kTreeImageFileLimit) {
        reportText(cp("Слишком много файлов значков дерева (не больше 15)."));
        return rc::kNone;
    }
    r.imageFiles[++r.imageFileCount] = path;
    tr::addImageFile(r, path);
    return r.imageFileCount - 1;
}

int icon(TreeRecord& r, bool selectedOnly) {
    if (argumentCount < 2) return kDone;
    // Looked up before the file, so that a wrong item number takes no slot in the image list.
    std::uintptr_t item = itemOf(r, integerFromLast(2));
    if (!item) return rc::kNone;
    int image = imageOf(r, textFromLast(1));
    if (image < 0) return rc::kNone;
    // Icon sets both images, IconSelected only the selected one. IconSelected therefore has to
    // follow Icon, or Icon replaces its image.
    tr::setImages(r, item, selectedOnly ? -1 : image, image);
    return kDone;
}

// kPlacement adds the position and size words. Visible is listed singly because kState would bring
// Enable with it.
const MemberWords<Wm> kTreeWords(memberRows(kPlacement,
                                            {
                                                {Wm::Create, wd::kCreate},
                                                {Wm::Parent, wd::kParent},
                                                {Wm::Add, wd::kAdd},
                                                {Wm::AddBranch, wd::kAddBranch},
                                                {Wm::Icon, wd::kIcon},
                                                {Wm::IconSelected, wd::kIconSelected},
                                                {Wm::CurrentElement, wd::kCurrentElement},
                                                {Wm::Text, wd::kText},
                                                {Wm::ShowBranches, wd::kShowBranches},
                                                {Wm::Visible, wd::kVisible},
                                                {Wm::Clear, wd::kClear},
                                                {Wm::Focus, wd::kFocus},
                                            }),
                                 Wm::None);

int treeMember(TreeRecord& r) {
    switch (Wm m = kTreeWords.find(currentMember)) {
    case Wm::Create: {
        if (r.window) return kDone;
        WindowRecord* parent = parentForCreate(r);
        if (!parent) return kDone;
        if (tr::create(r, *parent)) r.visible = 1;
        return kDone;
    }
    case Wm::Add: return add(r);
    case Wm::AddBranch: return addBranch(r);
    case Wm::Icon: return icon(r, false);
    case Wm::IconSelected: return icon(r, true);
    case Wm::CurrentElement: {
        std::uintptr_t h = tr::selectedItem(r);
        // The control knows only handles, so the number is found by searching the items in use.
        // The result stays 0 when nothing is selected or the handle is not among them.
        numericResult = 0;
        if (h)
            for (int n = 1; n <= r.itemCount; ++n)
                if (r.items[n] == h) {
                    numericResult = n;
                    break;
                }
        return rc::kInstanceNumber;
    }
    case Wm::Text: return kDone;
    case Wm::ShowBranches: {
        if (argumentCount < 1) return kDone;
        std::uintptr_t item = itemOf(r, integerFromLast(1));
        if (!item) return rc::kNone;
        // Each call reverses the state: a closed item opens and an open one closes.
        tr::toggle(r, item);
        return kDone;
    }
    case Wm::Clear: {
        tr::deleteAll(r);
        r.itemCount = 0;
        // The handle went with the items; if it stayed, the next Add would ask to be placed after
        // a deleted item.
        r.lastTopItem = 0;
        return kDone;
    }
    // Taken here because sharedMember would call the same routine with false.
    case Wm::Location: return locationMember(r, true);
    default: return sharedMember(r, m);
    }
}

}  // namespace

int treeDispatcher() { return dispatchTo(treeMember); }

void makeTreeRecord(int instance, int typeIndex) {
    TreeRecord* r = makeRecord<TreeRecord>(mt::kTree, instance, typeIndex, "Невозможно создать элемент Дерево!");
    // Skipped when no record was made.
    if (r) defaultPlace(*r);
}

void resetTreeRecord(int typeIndex) {
    TreeRecord* r = dynamic_cast<TreeRecord*>(controlRecord(mt::kTree, typeIndex));
    if (!r) return;
    if (r->window) ws::destroyWindow(r->window);
    // Create does nothing while a window is recorded, so the handle must be cleared for the tree
    // to be made again.
    r->window = 0;
    r->itemCount = 0;
    r->lastTopItem = 0;
    r->visible = 0;
    defaultPlace(*r);
}

void installTreeModule(OperationHandler*, ModuleDispatcher* dispatchers) {
    dispatchers[mt::kTree] = treeDispatcher;
    setRecordFactory(mt::kTree, makeTreeRecord);
    setRecordReset(mt::kTree, resetTreeRecord);
}

}  // namespace tivar
