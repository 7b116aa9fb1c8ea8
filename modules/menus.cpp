// The main menu and the pop-up menu: records, member routines and the
// installer (see menus.h).
#include "modules/menus.h"

#include "core/checker.h"
#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/member_arguments.h"
#include "core/member_call.h"
#include "core/module_table.h"
#include "core/values.h"
#include "modules/framework.h"
#include "modules/window_members.h"

namespace tivar {

namespace {

// Instance numbers start at 1. The first test also keeps a negative number from becoming a huge
// one in the unsigned cast, so a number outside the table is ignored.
void setInstanceWindow(int instance, std::uintptr_t w) {
    if (instance >= 1 && static_cast<std::uint32_t>(instance) <= moduleTable.count)
        moduleTable[static_cast<std::uint32_t>(instance)].window = w;
}

// --- main menu -------------------------------------------------------------

bool validItem(int item) { return item >= 1 && item <= kMenuItemLimit; }

int mainAdd(MainMenuRecord& r) {
    if (argumentCount < 3) return rc::kNone;
    int menu = integerFromLast(3), line = integerFromLast(2);
    const std::string& text = textFromLast(1);
    if (menu < 1 || menu > kDropDownLimit)
        return reportText(cp("Номер меню должен быть от 1 до 31: ") + formatNumber(menu));
    if (r.itemCount >= kMenuItemLimit) return reportText(cp("Слишком много элементов меню (не больше 254)."));
    // Numbers are handed out in one sequence across all drop-downs, titles included. A title, an
    // item and a second title added in that order get 1, 2 and 3, whichever menus they belong to.
    int k = ++r.itemCount;
    bool separator = line != 1 && text == "-";
    if (line == 1) {
        mn::addTitle(r, menu, k, text);
        WindowRecord* parent = r.parent ? windowRecord(r.parent) : nullptr;
        // The bar is part of the window's frame, so a new title needs an explicit redraw. Entries
        // inside a drop-down are drawn when it opens and need none.
        if (parent) mn::redrawBar(parent->window);
    } else {
        mn::addItem(r, menu, line - 1, k, text, separator);
    }
    r.itemTexts[k] = text;
    numericResult = k;
    return separator ? 1 : 2;
}

// One argument reads an item's text, two write it, and any other count does nothing. A write
// yields 1 when the menu accepted the text and 0 when it did not.
int mainText(MainMenuRecord& r) {
    if (argumentCount == 1) {
        // A read of the item's text.
        int item = integerFromLast(1);
        std::string text;
        // The live menu is asked first. The copy in the record answers when the menu operation
        // cannot, as in the native build, and a number never handed out reads as empty text.
        if (mn::itemText(r, item, text)) {
            textResult = text;
        } else if (validItem(item) && item <= r.itemCount) {
            textResult = r.itemTexts[item];
        } else {
            textResult.clear();
        }
        return rc::kText;
    }
    if (argumentCount != 2) return kDone;
    int item = integerFromLast(2);
    const std::string& text = textFromLast(1);
    if (item - 1 > r.itemCount) reportText(cp("Номер элемента больше чем количество элементов"));
    bool done = mn::setItemText(r, item, text);
    // The record's copy changes only after the menu accepted the text, so the two stay in step.
    // The range check protects the array.
    if (done && validItem(item)) r.itemTexts[item] = text;
    return resultNumber(done ? 1 : 0);
}

const MemberWords<Wm> kMainMenuWords(memberRows(0,
                                                {
                                                    {Wm::Create, wd::kCreate},
                                                    {Wm::Parent, wd::kParent},
                                                    {Wm::Add, wd::kAdd},
                                                    {Wm::Text, wd::kText},
                                                    {Wm::Enable, wd::kEnable},
                                                }),
                                     Wm::None);

int mainMenuMember(MainMenuRecord& r) {
    switch (Wm m = kMainMenuWords.find(currentMember)) {
    case Wm::Create: {
        // A repeated create is a quiet no-op, so the bar and its drop-downs are built once.
        // `created` is set only after `createBar` succeeds, which leaves a failed attempt open to
        // another try.
        if (r.created) return kDone;
        WindowRecord* parent = parentForCreate(r);
        if (!parent) return kDone;
        if (!mn::createBar(r, parent->window)) return reportError(30);
        r.created = true;
        // Commands from the bar arrive at the parent window, so the instance is tied to that
        // handle. The record's own `window` is left alone.
        setInstanceWindow(r.instance, parent->window);
        return kDone;
    }
    case Wm::Add: return mainAdd(r);
    case Wm::Text: return mainText(r);
    case Wm::Enable: {
        if (argumentCount != 2) return kDone;
        int item = integerFromLast(2);
        if (item - 1 > r.itemCount) reportText(cp("Номер элемента меню больше чем общее количество элементов"));
        mn::enableItem(r, item, integerFromLast(1) != 0);
        return kDone;
    }
    default: return sharedMember(r, m);
    }
}

// --- pop-up menu -----------------------------------------------------------

void newPopup(PopupMenuRecord& r) {
    r.menu = mn::createPopup();
    r.destroyed = false;
    r.itemCount = 0;
    setInstanceWindow(r.instance, r.menu);
}

const MemberWords<Wm> kPopupWords(memberRows(0,
                                             {
                                                 {Wm::Create, wd::kCreate},
                                                 {Wm::Top, wd::kTop},
                                                 {Wm::Left, wd::kLeft},
                                                 {Wm::Text, wd::kText},
                                                 {Wm::Enable, wd::kEnable},
                                                 {Wm::Clear, wd::kClear},
                                                 {Wm::Show, wd::kShow},
                                             }),
                                  Wm::None);

int popupMember(PopupMenuRecord& r) {
    switch (Wm m = kPopupWords.find(currentMember)) {
    case Wm::Create: {
        if (!parentForCreate(r)) return kDone;
        newPopup(r);
        return kDone;
    }
    case Wm::Top: {
        if (argumentCount > 0) r.y = integerFromLast(1);
        // A write returns the value just stored, unlike `positionMember`, which returns the
        // previous one.
        return resultNumber(r.y);
    }
    case Wm::Left: {
        if (argumentCount > 0) r.x = integerFromLast(1);
        return resultNumber(r.x);
    }
    case Wm::Text: {
        if (argumentCount < 2) return kDone;
        int n = integerFromLast(2);
        const std::string& text = textFromLast(1);
        // Once shown, the menu handle is dead, so adding an item is an error until a new menu is
        // made.
        if (!r.parent || r.destroyed) return reportError(30);
        mn::PopupItem kind = text == "|"   ? mn::PopupItem::ColumnBreak
                             : text == "-" ? mn::PopupItem::Separator
                                           : mn::PopupItem::Text;
        if (!mn::insertPopupItem(r.menu, n, kind, text)) return reportError(30);
        ++r.itemCount;
        return kDone;
    }
    case Wm::Enable: return kDone;
    case Wm::Clear: {
        if (!r.parent) return kDone;
        // After a show the menu is already gone, and only a menu not yet shown has to be destroyed
        // here.
        if (!r.destroyed) mn::destroyPopup(r.menu);
        newPopup(r);
        return kDone;
    }
    case Wm::Show: {
        WindowRecord* parent = r.parent ? windowRecord(r.parent) : nullptr;
        if (!parent || r.destroyed) return reportError(30);
        bool shown = mn::showPopup(r.menu, parent->window, r.x, r.y, r.instance);
        // Each menu serves for one show, successful or not. Destroying it at once is possible
        // because `showPopup` has already waited for the choice, and what it posts carries
        // numbers, not the menu handle.
        mn::destroyPopup(r.menu);
        r.destroyed = true;
        if (!shown) return reportError(30);
        return kDone;
    }
    default: return sharedMember(r, m);
    }
}

// Neither menu has a window of its own to destroy when its window closes.
void keepRecord(int) {}

}  // namespace

int mainMenuDispatcher() { return dispatchTo(mainMenuMember); }
int popupMenuDispatcher() { return dispatchTo(popupMember); }

void makeMainMenuRecord(int instance, int typeIndex) {
    makeRecord<MainMenuRecord>(mt::kMainMenu, instance, typeIndex, "Невозможно создать элемент ГлавноеМеню!");
}

void makePopupMenuRecord(int instance, int typeIndex) {
    makeRecord<PopupMenuRecord>(mt::kMenu, instance, typeIndex, "Невозможно создать элемент Меню!");
}

void installMenuModules(OperationHandler*, ModuleDispatcher* dispatchers) {
    dispatchers[mt::kMainMenu] = mainMenuDispatcher;
    dispatchers[mt::kMenu] = popupMenuDispatcher;
    setRecordFactory(mt::kMainMenu, makeMainMenuRecord);
    setRecordFactory(mt::kMenu, makePopupMenuRecord);
    // Registering the empty routine replaces the framework's default reset, which would otherwise
    // put position, size and font back to the declaration defaults.
    setRecordReset(mt::kMainMenu, keepRecord);
    setRecordReset(mt::kMenu, keepRecord);
}

}  // namespace tivar
