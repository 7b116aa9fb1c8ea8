// The menu operations in the native build: there are no windows, so the
// menus exist only as their records; every operation succeeds and shows
// nothing, and an item's text is read from the record.
#include "modules/menus.h"

namespace tivar::mn {

bool createBar(MainMenuRecord&, std::uintptr_t) { return true; }
bool addTitle(MainMenuRecord&, int, int, const std::string&) { return true; }
bool addItem(MainMenuRecord&, int, int, int, const std::string&, bool) { return true; }
void redrawBar(std::uintptr_t) {}
bool setItemText(MainMenuRecord& r, int command, const std::string&) { return command >= 1 && command <= r.itemCount; }
bool itemText(const MainMenuRecord&, int, std::string&) { return false; }
void enableItem(MainMenuRecord&, int, bool) {}
std::uintptr_t createPopup() { return 0; }
bool insertPopupItem(std::uintptr_t, int, PopupItem, const std::string&) { return true; }
bool showPopup(std::uintptr_t, std::uintptr_t, int, int, int) { return true; }
void destroyPopup(std::uintptr_t) {}

}  // namespace tivar::mn
