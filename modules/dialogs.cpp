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

namespace tivar {

std::uint32_t dialogFontColour = 0;
std::uint32_t customColours[16] = {};

namespace {

constexpr const char* kDialogNoParent = "Модуль Диалог: Не указано родительское окно!";
constexpr const char* kCalendarNoParent = "Модуль Календарь: не указано родительское окно!";
constexpr int kCalendarNotCreated = 27;

template <class R>
struct Member {
    int word;
    int (*run)(R& r);
};

template <class R, std::size_t N>
int dispatch(const Member<R> (&members)[N]) {
    R* r = dynamic_cast<R*>(checkedRecord());
    if (!r) return -1;
    for (const Member<R>& m : members)
        if (memberIs(m.word)) return m.run(*r);
    return -1;
}

// Stores a text into a buffer of `buffer` bytes; a longer text is reported
// and the buffer keeps what it held.
bool storeText(std::string& field, const std::string& text, std::size_t buffer) {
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

int textOf(const std::string& t) {
    textResult = t;
    return 3;
}

// "ПолныйПуть", "ИмяФайла": with exactly one argument the old text is
// returned and the new one kept.
int pathMember(std::string& field, std::size_t buffer) {
    if (argumentCount != 1) return textOf(field);
    std::string old = field;
    if (!storeText(field, textFromLast(1), buffer)) return -1;
    return textOf(old);
}

int fileMember(DialogRecord& r, bool save) {
    if (r.defaultPath.empty()) {
        std::string cwd = dlg::currentDirectory();
        if (cwd.size() < kDefaultPathBuffer) r.defaultPath = cwd;
    }
    if (dlg::fileDialog(r, ownerOf(r), save)) return resultNumber(1);
    r.fullPath.clear();
    r.fileName.clear();
    return resultNumber(0);
}

std::uint8_t& styleByte(DialogRecord& r, int which) {
    return which == 0 ? r.font.underline : which == 1 ? r.font.strikeOut : r.font.italic;
}

int styleMember(DialogRecord& r, int which) {
    std::uint8_t& b = styleByte(r, which);
    double old = b;
    if (argumentCount == 1) b = integerFromLast(1) == 1 ? 1 : 0;
    return resultNumber(old);
}

const Member<DialogRecord> kDialogMembers[] = {
    {600, [](DialogRecord& r) {
         if (!parentForCreate(r, kDialogNoParent)) return kDone;
         r.defaultPath.clear();
         return kDone;
     }},
    {662, [](DialogRecord& r) { return fileMember(r, true); }},
    {661, [](DialogRecord& r) { return fileMember(r, false); }},
    {690, [](DialogRecord& r) { return resultNumber(dlg::fontDialog(r, ownerOf(r)) ? 1 : 0); }},
    {691, [](DialogRecord&) { return resultNumber(dlg::printDialog() ? 1 : 0); }},
    {692, [](DialogRecord& r) { return resultNumber(dlg::colourDialog(r, ownerOf(r)) ? 1 : 0); }},
    {693, [](DialogRecord& r) {
         if (!r.parent || !windowRecord(r.parent)) {
             reportText(cp(kDialogNoParent));
             return -1;
         }
         std::string path = dlg::folderDialog(r, ownerOf(r));
         r.fullPath = path.size() < kFullPathBuffer ? path : std::string();
         return textOf(r.fullPath);
     }},
    {621, [](DialogRecord& r) {
         if (argumentCount == 0) return textOf(r.title);  // read without a change
         if (!storeText(r.title, textFromLast(1), kTitleBuffer)) return -1;
         return textOf(r.title);
     }},
    {694, [](DialogRecord& r) {
         if (argumentCount > 0) storeText(r.defaultPath, textFromLast(1), kDefaultPathBuffer);
         return 3;
     }},
    {695, [](DialogRecord& r) { return pathMember(r.fullPath, kFullPathBuffer); }},
    {696, [](DialogRecord& r) { return pathMember(r.fileName, kFileNameBuffer); }},
    {697, [](DialogRecord& r) {
         if (argumentCount == 0) return 3;
         std::string f = textFromLast(1);
         for (char& c : f)
             if (c == '|') c = '\0';
         if (f.size() + 1 >= kFilterBuffer) {
             reportText(cp("Слишком длинная строка. "));
             return 3;
         }
         r.filter = f;
         return 3;
     }},
    {698, [](DialogRecord& r) { return resultNumber(r.colour); }},
    {607, [](DialogRecord& r) {
         std::string old = r.font.faceName;
         if (argumentCount == 1) setFaceName(r.font, textFromLast(1));
         return textOf(old);
     }},
    {608, [](DialogRecord& r) {
         double old = -mulDiv(r.font.height, 72, 96);
         if (argumentCount == 1) r.font.height = -mulDiv(integerFromLast(1), 96, 72);
         return resultNumber(old);
     }},
    {609, [](DialogRecord& r) {
         double old = r.font.weight == 700 ? 1 : 0;
         if (argumentCount == 1) r.font.weight = integerFromLast(1) == 1 ? 700 : 400;
         return resultNumber(old);
     }},
    {611, [](DialogRecord& r) { return styleMember(r, 0); }},
    {612, [](DialogRecord& r) { return styleMember(r, 1); }},
    {610, [](DialogRecord& r) { return styleMember(r, 2); }},
};

// "Верх", "Лево": the parent window's screen position plus the argument.
int calendarSide(CalendarRecord& r, bool top) {
    WindowRecord* parent = r.parent ? windowRecord(r.parent) : nullptr;
    if (!parent) {
        reportText(cp(kCalendarNoParent));
        return -1;
    }
    int left = 0, upper = 0;
    dlg::screenOrigin(parent->window, left, upper);
    std::int16_t& side = top ? r.top : r.left;
    side = static_cast<std::int16_t>(integerFromLast(1) + (top ? upper : left));
    return resultNumber(side);
}

const Member<CalendarRecord> kCalendarMembers[] = {
    {600, [](CalendarRecord& r) {
         if (r.window) return kDone;
         WindowRecord* parent = parentForCreate(r, kCalendarNoParent);
         if (!parent) return kDone;
         if (!dlg::createCalendar(r)) return reportError(kCalendarNotCreated);
         return kDone;
     }},
    {601, [](CalendarRecord& r) { return parentMember(r); }},
    {603, [](CalendarRecord& r) { return calendarSide(r, true); }},
    {602, [](CalendarRecord& r) { return calendarSide(r, false); }},
    {614, [](CalendarRecord&) { return kDone; }},
    {613, [](CalendarRecord&) { return kUnchanged; }},
    {620, [](CalendarRecord& r) {
         dlg::showCalendar(r);
         return kDone;
     }},
    {699, [](CalendarRecord& r) {
         dlg::hideCalendar(r);
         return kDone;
     }},
    {615, [](CalendarRecord&) { return kDone; }},
    {682, [](CalendarRecord& r) {
         if (argumentCount == 0) return textOf(std::string());
         std::string text = textFromLast(1);
         dlg::selectDate(r, calendarDateOf(text));
         return textOf(text);
     }},
};

}  // namespace

PickedDate calendarDateOf(std::string_view text) {
    auto part = [&](std::size_t from, std::size_t length) {
        return from < text.size() ? integerOfText(text.substr(from, length)) : 0;
    };
    PickedDate d;
    d.day = part(0, 2);
    d.month = part(3, 2);
    d.year = text.size() == 8 ? part(6, 2) : part(6, 4);
    if (d.year < 100) d.year += 2000;
    return d;
}

std::string calendarDateText(const PickedDate& d) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", d.day, d.month, d.year);
    return text;
}

void calendarDatePicked(int instance, const PickedDate& d) {
    CalendarRecord* r = dynamic_cast<CalendarRecord*>(recordOfInstance(instance));
    if (!r) return;
    const ModuleInstance& m = moduleTable[static_cast<std::uint32_t>(instance)];
    int named = m.arrayNumber > 0 ? m.arrayNumber : m.variable;
    if (named > 0) {
        int scope = variableTable[m.variable > 0 ? m.variable : named].scope;
        int action = findUserAction(std::string(variableTable[named].name) + word(suffix::kClick), scope);
        int parameter = action ? eventParameter(action, 1) : 0;
        if (parameter) {
            StackSlot slot;
            slot.setText(calendarDateText(d));
            assignToVariable(parameter, slot);
            eventGuard = true;
            runEventAction(action, scope);
            eventGuard = false;
        }
    }
    // The action may have closed the parent window, and the record with it.
    r = dynamic_cast<CalendarRecord*>(recordOfInstance(instance));
    if (r) dlg::hideCalendar(*r);
}

int dialogDispatcher() { return dispatch(kDialogMembers); }
int calendarDispatcher() { return dispatch(kCalendarMembers); }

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
    setRecordReset(mt::kCalendar, resetCalendarRecord);
    dlg::install();
}

}  // namespace tivar
