// The menus of a window: the main menu (type 7, "ГлавноеМеню" / "MainMenu"),
// the menu bar of a window with up to 31 drop-down menus, and the pop-up
// menu (type 18, "МЕНЮ" / "MENU"), a context menu shown at a point of its
// window. Their records and members (menus.cpp) are the same in both builds;
// the menu operations are Win32 in tivar.exe (menus_win32.cpp) and only keep
// the record in the native build (menus_stub.cpp).
#pragma once
#include <cstdint>
#include <string>

#include "core/symbols.h"
#include "modules/control_record.h"

namespace tivar {

void installMenuModules(OperationHandler* table, ModuleDispatcher* dispatchers);

constexpr int kDropDownLimit = 31;   // drop-down menus 1-31
constexpr int kMenuItemLimit = 254;  // item (command) numbers 1-254

// The main menu. Its ModuleInstance window is the parent window's handle
// (menu commands are matched by it); the record's own window stays 0.
struct MainMenuRecord : ControlRecord {
    bool created = false;
    std::uintptr_t bar = 0;
    std::uintptr_t dropDowns[kDropDownLimit + 1] = {};  // entry 0 unused
    std::int32_t itemCount = 0;                         // the last item number handed out
    // Per item number: its text ("-" for a separator) as last given.
    std::string itemTexts[kMenuItemLimit + 1];
};

// The pop-up menu. Its ModuleInstance window is the menu handle.
struct PopupMenuRecord : ControlRecord {
    std::uintptr_t menu = 0;
    bool destroyed = false;      // shown once: filled or shown again only after "Очистить"
    std::int32_t x = 0, y = 0;   // the point of "Показать", in the parent's client area
    std::int32_t itemCount = 0;  // items inserted into the current menu
};

int mainMenuDispatcher();
int popupMenuDispatcher();
void makeMainMenuRecord(int instance, int typeIndex);
void makePopupMenuRecord(int instance, int typeIndex);

// The menu operations.
namespace mn {

// The bar and its 31 drop-down menus, set as the window's menu.
bool createBar(MainMenuRecord& r, std::uintptr_t window);
// Drop-down menu `menu` as an entry of the bar at `position`.
bool addTitle(MainMenuRecord& r, int menu, int command, const std::string& text);
bool addItem(MainMenuRecord& r, int menu, int position, int command, const std::string& text, bool separator);
void redrawBar(std::uintptr_t window);
bool setItemText(MainMenuRecord& r, int command, const std::string& text);
// The text of item `command`; false when the bar has no such item.
bool itemText(const MainMenuRecord& r, int command, std::string& text);
void enableItem(MainMenuRecord& r, int command, bool enable);

std::uintptr_t createPopup();
enum class PopupItem { Text, ColumnBreak, Separator };
bool insertPopupItem(std::uintptr_t menu, int position, PopupItem kind, const std::string& text);
// Shows the menu at (x, y) of the window's client area and waits for the
// choice; a chosen command is then posted to the window for pop-up menu
// instance `instance` (its click action runs from the main loop, after the
// action that showed the menu).
bool showPopup(std::uintptr_t menu, std::uintptr_t window, int x, int y, int instance);
void destroyPopup(std::uintptr_t menu);

}  // namespace mn

}  // namespace tivar
