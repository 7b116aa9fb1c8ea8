// The common dialog and the calendar: records, member routines, the date
// picked in the calendar, and the installer (see dialogs.h).
#include "modules/dialogs.h"

#include <cstdio>

#include "core/errors.h"
#include "core/events.h"
#include "core/executor.h"
#include "core/member_arguments.h"
#include "core/member_call.h"
#include "core/module_table.h"
#include "core/values.h"
#include "core/variables.h"
#include "core/vocabulary.h"
#include "modules/framework.h"
#include "modules/window_members.h"

namespace tivar {

// Runs the members of the common dialog and the calendar on their records. Each member function
// looks up the current member's word, takes its arguments from the end of the argument list and
// answers with a result code, a text being left in the shared textResult. The system's dialogs and
// the calendar window are reached through the dlg functions. A picked date comes back by
// calendarDatePicked, which puts it into the first parameter of the program's click action, runs
// the action and hides the calendar. installDialogModules connects all this to the module tables.
std::uint32_t dialogFontColour = 0;
std::uint32_t customColours[16] = {};

namespace {

constexpr const char* kDialogNoParent = "Модуль Диалог: Не указано родительское окно!";
constexpr const char* kCalendarNoParent = "Модуль Календарь: не указано родительское окно!";
constexpr int kCalendarNotCreated = 27;

// Stores a text into a buffer of `buffer` bytes; a longer text is reported
// and the buffer keeps what it held.
bool storeText(std::string& field, const std::string& text, std::size_t buffer) {
    // One byte is kept for a closing zero: a buffer of 10 takes at most 9 bytes.
    if (text.size() >= buffer) {
        reportText(cp("Слишком длинная строка. "));
        return false;
    }
    field = text;
    return true;
}

// The owner window of the dialogs: the parent's window, 0 before "Создать".
std::uintptr_t ownerOf(const DialogRecord& r) {
    WindowRecord* w = r.parent ? windowRecord(r.parent) : nullptr;
    return w ? w->window : 0;
}

// There is a single textResult, so a text still needed must be copied before the next member
// overwrites it.
int textOf(const std::string& t) {
    textResult = t;
    return rc::kText;
}

// "ПолныйПуть", "ИмяФайла": with exactly one argument the old text is
// returned and the new one kept.
int pathMember(std::string& field, std::size_t buffer) {
    if (argumentCount != 1) return textOf(field);
    // Copied before storeText replaces the field. If the new text is too long, the field keeps the
    // old one and the member answers with no value.
    std::string old = field;
    if (!storeText(field, textFromLast(1), buffer)) return rc::kNone;
    return textOf(old);
}

int fileMember(DialogRecord& r, bool save) {
    // The current directory is taken only while no path is set and then stays in the record, so a
    // later change of directory has no effect until "Создать" clears the path.
    if (r.defaultPath.empty()) {
        std::string cwd = dlg::currentDirectory();
        if (cwd.size() < kDefaultPathBuffer) r.defaultPath = cwd;
    }
    if (dlg::fileDialog(r, ownerOf(r), save)) return resultNumber(1);
    // When the dialog was not completed both names are emptied, so that a program cannot take an
    // earlier choice for a new one.
    r.fullPath.clear();
    r.fileName.clear();
    return resultNumber(0);
}

// Returns a reference so that styleMember can read and set the same byte. 0 is underline, 1
// strike-out and any other number italic.
std::uint8_t& styleByte(DialogRecord& r, int which) {
    return which == 0 ? r.font.underline : which == 1 ? r.font.strikeOut : r.font.italic;
}

int styleMember(DialogRecord& r, int which) {
    std::uint8_t& b = styleByte(r, which);
    double old = b;
    // Only the value 1 turns the style on; 2 or -1 turns it off like 0. The answer is the state
    // before the change.
    if (argumentCount == 1) b = integerFromLast(1) == 1 ? 1 : 0;
    return resultNumber(old);
}

// The font members handled in dialogMember are not listed here; they come with the kFont rows.
const MemberWords<Wm> kDialogWords(memberRows(kFont,
                                              {
                                                  {Wm::Create, wd::kCreate},
                                                  {Wm::Save, wd::kSave},
                                                  {Wm::Open, wd::kOpen},
                                                  {Wm::ChooseFont, wd::kChooseFont},
                                                  {Wm::ChoosePrinter, wd::kChoosePrinter},
                                                  {Wm::ChooseColor, wd::kChooseColor},
                                                  {Wm::ChooseFolder, wd::kChooseFolder},
                                                  {Wm::Caption, wd::kCaption},
                                                  {Wm::DefaultPath, wd::kDefaultPath},
                                                  {Wm::FullPath, wd::kFullPath},
                                                  {Wm::FileName, wd::kFileName},
                                                  {Wm::Filter, wd::kFilter},
                                                  {Wm::Color, wd::kColor},
                                              }),
                                   Wm::None);

int dialogMember(DialogRecord& r) {
    switch (Wm m = kDialogWords.find(currentMember)) {
    case Wm::Create: {
        if (!parentForCreate(r, kDialogNoParent)) return kDone;
        // A path given before "Создать" is dropped here, and the next file dialog starts from the
        // current directory.
        r.defaultPath.clear();
        return kDone;
    }
    case Wm::Save: return fileMember(r, true);
    case Wm::Open: return fileMember(r, false);
    case Wm::ChooseFont: return resultNumber(dlg::fontDialog(r, ownerOf(r)) ? 1 : 0);
    case Wm::ChoosePrinter: return resultNumber(dlg::printDialog() ? 1 : 0);
    case Wm::ChooseColor: return resultNumber(dlg::colourDialog(r, ownerOf(r)) ? 1 : 0);
    case Wm::ChooseFolder: {
        // Unlike the file, font and colour dialogs, which run with owner 0 when there is no
        // parent, the folder dialog is refused without one.
        if (!r.parent || !windowRecord(r.parent)) {
            reportText(cp(kDialogNoParent));
            return rc::kNone;
        }
        std::string path = dlg::folderDialog(r, ownerOf(r));
        // A path too long for the buffer becomes an empty text; it is not cut, since a shortened
        // path would name another folder.
        r.fullPath = path.size() < kFullPathBuffer ? path : std::string();
        return textOf(r.fullPath);
    }
    case Wm::Caption: {
        if (argumentCount == 0) return textOf(r.title);  // read without a change
        // With an argument the answer is the new title, whereas pathMember answers with the old
        // text.
        if (!storeText(r.title, textFromLast(1), kTitleBuffer)) return rc::kNone;
        return textOf(r.title);
    }
    case Wm::DefaultPath: {
        if (argumentCount > 0) storeText(r.defaultPath, textFromLast(1), kDefaultPathBuffer);
        return rc::kText;
    }
    case Wm::FullPath: return pathMember(r.fullPath, kFullPathBuffer);
    case Wm::FileName: return pathMember(r.fileName, kFileNameBuffer);
    case Wm::Filter: {
        if (argumentCount == 0) return rc::kText;
        std::string f = textFromLast(1);
        // Descriptions and patterns are written with '|' between them, while the Win32 file
        // dialogs expect each to end with a zero byte: "Text|*.txt" becomes two such strings.
        for (char& c : f)
            if (c == '|') c = '\0';
        // Room is kept for two closing zeros, which mark the end of the filter list: a filter of
        // 10 bytes needs a buffer of at least 12.
        if (f.size() + 1 >= kFilterBuffer) {
            reportText(cp("Слишком длинная строка. "));
            return rc::kText;
        }
        r.filter = f;
        return rc::kText;
    }
    case Wm::Color: return resultNumber(r.colour);
    case Wm::FontName: {
        std::string old = r.font.faceName;
        if (argumentCount == 1) setFaceName(r.font, textFromLast(1));
        return textOf(old);
    }
    case Wm::FontSize: {
        // A negative height is a character height in pixels, here at 96 to the inch, and a point
        // is 1/72 inch. Size 12 is stored as -(12 * 96 / 72) = -16 and read back as 16 * 72 / 96 =
        // 12.
        double old = -mulDiv(r.font.height, 72, 96);
        if (argumentCount == 1) r.font.height = -mulDiv(integerFromLast(1), 96, 72);
        return resultNumber(old);
    }
    case Wm::FontBold: {
        // Bold means exactly weight 700; any other weight, such as 600, reads as 0. Setting writes
        // only 700 or 400.
        double old = r.font.weight == 700 ? 1 : 0;
        if (argumentCount == 1) r.font.weight = integerFromLast(1) == 1 ? 700 : 400;
        return resultNumber(old);
    }
    case Wm::FontUnderline: return styleMember(r, 0);
    case Wm::FontStrikethru: return styleMember(r, 1);
    case Wm::FontItalic: return styleMember(r, 2);
    default: return sharedMember(r, m);
    }
}

// "Верх", "Лево": the parent window's screen position plus the argument.
int calendarSide(CalendarRecord& r, bool top) {
    WindowRecord* parent = r.parent ? windowRecord(r.parent) : nullptr;
    if (!parent) {
        reportText(cp(kCalendarNoParent));
        return rc::kNone;
    }
    int left = 0, upper = 0;
    dlg::screenOrigin(parent->window, left, upper);
    std::int16_t& side = top ? r.top : r.left;
    // The record holds screen coordinates in 16 bits, so the sum must lie between -32768 and
    // 32767. With the parent at 300 and an argument of 50, 350 is stored and returned. Only the
    // record changes here; the calendar window is not moved.
    side = static_cast<std::int16_t>(integerFromLast(1) + (top ? upper : left));
    return resultNumber(side);
}

const MemberWords<Wm> kCalendarWords(memberRows(kState,
                                                {
                                                    {Wm::Create, wd::kCreate},
                                                    {Wm::Parent, wd::kParent},
                                                    {Wm::Top, wd::kTop},
                                                    {Wm::Left, wd::kLeft},
                                                    {Wm::Show, wd::kShow},
                                                    {Wm::Hide, wd::kHide},
                                                    {Wm::Focus, wd::kFocus},
                                                    {Wm::Value, wd::kValue},
                                                }),
                                     Wm::None);

int calendarMember(CalendarRecord& r) {
    switch (Wm m = kCalendarWords.find(currentMember)) {
    case Wm::Create: {
        // A second "Создать" is ignored while the window exists; resetCalendarRecord clears the
        // handle and so allows a new one.
        if (r.window) return kDone;
        WindowRecord* parent = parentForCreate(r, kCalendarNoParent);
        if (!parent) return kDone;
        if (!dlg::createCalendar(r)) return reportError(kCalendarNotCreated);
        return kDone;
    }
    case Wm::Top: return calendarSide(r, true);
    case Wm::Left: return calendarSide(r, false);
    case Wm::Enable: return kDone;
    case Wm::Visible: return kUnchanged;
    case Wm::Show: {
        dlg::showCalendar(r);
        return kDone;
    }
    case Wm::Hide: {
        dlg::hideCalendar(r);
        return kDone;
    }
    case Wm::Focus: return kDone;
    case Wm::Value: {
        // Reading gives an empty text: the picked date reaches the program only through the click
        // action's parameter.
        if (argumentCount == 0) return textOf(std::string());
        std::string text = textFromLast(1);
        dlg::selectDate(r, calendarDateOf(text));
        return textOf(text);
    }
    default: return sharedMember(r, m);
    }
}

}  // namespace

// Reads fixed positions and checks neither the separators nor the ranges. "05.03.2024" gives day
// 5, month 3, year 2024; a part beyond the end of the text gives 0, so the caller may get day 0 or
// month 0.
PickedDate calendarDateOf(std::string_view text) {
    auto part = [&](std::size_t from, std::size_t length) {
        return from < text.size() ? integerOfText(text.substr(from, length)) : 0;
    };
    PickedDate d;
    d.day = part(0, 2);
    d.month = part(3, 2);
    // A text of exactly 8 characters has a two-digit year: "05.03.24" gives 24, and the next line
    // makes it 2024. Any year below 100 is moved the same way, so 99 becomes 2099 and a missing
    // year 2000.
    d.year = text.size() == 8 ? part(6, 2) : part(6, 4);
    if (d.year < 100) d.year += 2000;
    return d;
}

// Pads with zeros so that each part stands where calendarDateOf looks for it: day 5, month 3 of
// 2024 gives "05.03.2024".
std::string calendarDateText(const PickedDate& d) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", d.day, d.month, d.year);
    return text;
}

void calendarDatePicked(int instance, const PickedDate& d) {
    CalendarRecord* r = dynamic_cast<CalendarRecord*>(recordOfInstance(instance));
    if (!r) return;
    const ModuleInstance& m = moduleTable[static_cast<std::uint32_t>(instance)];
    // An element of an array goes by the array's name, so one click action serves all its
    // elements; otherwise the variable's own name is used.
    int named = m.arrayNumber > 0 ? m.arrayNumber : m.variable;
    if (named > 0) {
        // The scope comes from the variable when there is one, and from the array otherwise.
        int scope = variableTable[m.variable > 0 ? m.variable : named].scope;
        int action = findUserAction(std::string(variableTable[named].name) + word(suffix::kClick), scope);
        int parameter = action ? eventParameter(action, 1) : 0;
        // An action without a first parameter is not run, as there would be nowhere to put the
        // date.
        if (parameter) {
            StackSlot slot;
            slot.setText(calendarDateText(d));
            // Assigned before the action starts, so the action finds the date in its parameter
            // from its first step.
            assignToVariable(parameter, slot);
            eventGuard = true;
            runEventAction(action, scope);
            eventGuard = false;
        }
    }
    // The action may have closed the parent window, and the record with it.
    r = dynamic_cast<CalendarRecord*>(recordOfInstance(instance));
    // Reached as well when no action was found: picking a date closes the calendar in either case.
    if (r) dlg::hideCalendar(*r);
}

int dialogDispatcher() { return dispatchTo(dialogMember); }
int calendarDispatcher() { return dispatchTo(calendarMember); }

void makeDialogRecord(int instance, int typeIndex) {
    DialogRecord* r = makeRecord<DialogRecord>(mt::kDialog, instance, typeIndex, "Невозможно создать элемент Диалог!");
    if (r) r->font = FontDescription{};
}

void makeCalendarRecord(int instance, int typeIndex) {
    makeRecord<CalendarRecord>(mt::kCalendar, instance, typeIndex, "Невозможно создать элемент Календарь!");
}

void resetCalendarRecord(int typeIndex) {
    CalendarRecord* r = dynamic_cast<CalendarRecord*>(controlRecord(mt::kCalendar, typeIndex));
    if (!r) return;
    // Must come before the handles are cleared, since it is given the record to find the windows
    // it destroys.
    dlg::destroyCalendar(*r);
    r->window = 0;
    r->calendar = 0;
    r->left = 0;
    r->top = 0;
    r->width = 200;
    r->height = 180;
}

void installDialogModules(OperationHandler*, ModuleDispatcher* dispatchers) {
    dispatchers[mt::kDialog] = dialogDispatcher;
    dispatchers[mt::kCalendar] = calendarDispatcher;
    setRecordFactory(mt::kDialog, makeDialogRecord);
    setRecordFactory(mt::kCalendar, makeCalendarRecord);
    // Only the calendar gets a reset here; a dialog record holds settings and no window of its own
    // in these routines.
    setRecordReset(mt::kCalendar, resetCalendarRecord);
    dlg::install();
}

}  // namespace tivar
