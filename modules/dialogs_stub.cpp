// The native build's dialogs: it has no windows, so every dialog is
// cancelled and the calendar has no windows to show.
#include <unistd.h>

#include "modules/dialogs.h"

namespace tivar::dlg {

void install() {}

std::string currentDirectory() {
    char path[4096];
    return getcwd(path, sizeof path) ? std::string(path) : std::string();
}

bool fileDialog(DialogRecord&, std::uintptr_t, bool) { return false; }
bool fontDialog(DialogRecord&, std::uintptr_t) { return false; }
bool printDialog() { return false; }
bool colourDialog(DialogRecord&, std::uintptr_t) { return false; }
std::string folderDialog(const DialogRecord&, std::uintptr_t) { return std::string(); }

bool createCalendar(CalendarRecord&) { return true; }
void showCalendar(CalendarRecord&) {}
void hideCalendar(CalendarRecord&) {}
void selectDate(CalendarRecord&, const PickedDate&) {}
void destroyCalendar(CalendarRecord&) {}

void screenOrigin(std::uintptr_t, int& left, int& top) {
    left = 0;
    top = 0;
}

}  // namespace tivar::dlg
