// The common dialog (type 12, "ОБЩИЙДИАЛОГ" / "DIALOG") and the pop-up
// calendar (13, "КАЛЕНДАРЬ" / "CALENDAR"). Their records and members
// (dialogs.cpp) are the same in both builds; the system's dialogs and the
// calendar's windows are Win32 in tivar.exe (dialogs_win32.cpp). In the
// native build (dialogs_stub.cpp) every dialog is cancelled and the
// calendar keeps its record without windows.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/symbols.h"
#include "modules/control_record.h"

namespace tivar {

// Registers the record makers, dispatchers and resets of the two modules and,
// in tivar.exe, the window class "CalendarForm".
void installDialogModules(OperationHandler* table, ModuleDispatcher* dispatchers);

// The sizes of the dialog record's text buffers (each holds one byte fewer,
// the filter two fewer: it ends with two zero bytes).
constexpr std::size_t kFilterBuffer = 1024, kTitleBuffer = 1024, kFullPathBuffer = 4096, kDefaultPathBuffer = 256,
                      kFileNameBuffer = 256;

// The common dialog has no window: `window` stays 0, `font` is all zero by
// default (the LOGFONT the font dialog starts from and fills).
struct DialogRecord : ControlRecord {
    std::uint32_t colour = 0;  // the colour last chosen
    std::string filter;        // description and pattern pairs separated by zero bytes
    std::string title;
    std::string fullPath;
    std::string defaultPath;
    std::string fileName;
};

// The calendar: `window` is the pop-up (class "CalendarForm"), `calendar`
// the month-calendar control inside it; left and top are screen coordinates.
struct CalendarRecord : ControlRecord {
    std::uintptr_t calendar = 0;
};

// Program-wide values of every dialog instance.
extern std::uint32_t dialogFontColour;
extern std::uint32_t customColours[16];

int dialogDispatcher();
int calendarDispatcher();
void makeDialogRecord(int instance, int typeIndex);
void makeCalendarRecord(int instance, int typeIndex);
// The calendar's reset when its parent window closes: both windows
// destroyed, position back to 0, 0 and size to 200 × 180.
void resetCalendarRecord(int typeIndex);

// A calendar date as the members read it: day = characters 1-2, month =
// 4-5, year = 7-8 for an eight-character text, otherwise 7-10; a year below
// 100 is in the 2000s.
struct PickedDate {
    int day = 0, month = 0, year = 0;
};
PickedDate calendarDateOf(std::string_view text);
// dd.mm.yyyy
std::string calendarDateText(const PickedDate& d);
// A date picked in the calendar of instance `instance`: its click action
// (the variable's name followed by the click suffix) gets the date as text in
// its first parameter and runs; then the pop-up hides.
void calendarDatePicked(int instance, const PickedDate& d);

// The system's dialogs and the calendar's windows.
namespace dlg {

void install();  // registers "CalendarForm" (tivar.exe)
std::string currentDirectory();
// The file dialogs: true when a file was chosen (fullPath and fileName set).
// `owner` is the owner window (0: none).
bool fileDialog(DialogRecord& r, std::uintptr_t owner, bool save);
// Their flags (tivar.exe): a file to save need not exist yet.
std::uint32_t fileDialogFlags(bool save);
// The font dialog from and into r.font with the program-wide font colour;
// on OK the colour and the font go to the display context of `owner` (when
// there is one).
bool fontDialog(DialogRecord& r, std::uintptr_t owner);
bool printDialog();
bool colourDialog(DialogRecord& r, std::uintptr_t owner);
// The folder browser: the path chosen, or "" when cancelled.
std::string folderDialog(const DialogRecord& r, std::uintptr_t owner);

// The calendar's windows: false when the control could not be made.
bool createCalendar(CalendarRecord& r);
void showCalendar(CalendarRecord& r);
void hideCalendar(CalendarRecord& r);
void selectDate(CalendarRecord& r, const PickedDate& d);
void destroyCalendar(CalendarRecord& r);
// The screen position of a window's top-left corner (0, 0 without one).
void screenOrigin(std::uintptr_t w, int& left, int& top);

}  // namespace dlg

}  // namespace tivar
