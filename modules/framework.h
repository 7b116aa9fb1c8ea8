// The module framework: the ControlTables of records, the declaration
// defaults, what every dispatcher does first, the member families shared by
// the window-like modules, the parent rule, and the close cascade of a
// window. Portable: the few window operations the families need go through
// modules/window_system.h.
#pragma once
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/values.h"
#include "modules/control_record.h"

namespace tivar {

// --- ControlTables ---------------------------------------------------------

// Record typeIndex of a type's ControlTable; nullptr when there is none.
ControlRecord* controlRecord(int type, int typeIndex);
// The record of ModuleTable entry `instance` (by its type and typeIndex).
ControlRecord* recordOfInstance(int instance);
inline WindowRecord* windowRecord(int typeIndex) {
    return static_cast<WindowRecord*>(controlRecord(mt::kWindow, typeIndex));
}
// The window record of a window-module instance; nullptr for any other.
WindowRecord* windowOfInstance(int instance);

// Puts a record at typeIndex of its type's table. A record that was there is
// kept (never freed while the program runs); its window, if it still has one,
// is destroyed and its reset routine run.
void storeRecord(int type, int typeIndex, std::unique_ptr<ControlRecord> record);

// Gives a new record the declaration defaults of its type: position, size
// and, for the modules with text, the Verdana font.
void applyDeclarationDefaults(int type, ControlRecord& r);

// The record maker of a module: allocates its record zero-filled with the
// declaration defaults, stores it and tells it its instance number. When it
// cannot be allocated, `failureUtf8` is reported and the instance has no record.
template <class R>
R* makeRecord(int type, int instance, int typeIndex, const char* failureUtf8) {
    std::unique_ptr<R> r(new (std::nothrow) R());
    if (!r) {
        storeRecord(type, typeIndex, nullptr);
        reportText(cp(failureUtf8));
        return nullptr;
    }
    applyDeclarationDefaults(type, *r);
    r->instance = instance;
    R* made = r.get();
    storeRecord(type, typeIndex, std::move(r));
    return made;
}

// Per-type routines of the close cascade: the reset of a record (its window
// destroyed, its objects released, its defaults back) and the typeIndex of
// a record's parent window. Without them the framework uses the ControlTable
// record (parent field; a reset that destroys the window and deletes the font).
using RecordReset = void (*)(int typeIndex);
using ParentQuery = int (*)(int typeIndex);
void setRecordReset(int type, RecordReset reset);
// The reset the framework gives a record without a routine of its own: its
// window destroyed, its font deleted, position, size and font back to the
// declaration defaults.
void resetToDeclaration(int type, int typeIndex);
void setParentQuery(int type, ParentQuery query);

// Forgets every record of the previous program (its windows destroyed).
void releaseAllRecords();

// --- dispatch --------------------------------------------------------------

// The record of the member call's instance; when it has none, reports
// "Переменная не определена как модуль: " with the variable's name and
// returns nullptr.
ControlRecord* checkedRecord();
// Name of the Variable holding instance i ("" when none).
std::string instanceVariableName(int instance);

// The results of member routines.
inline int resultNumber(double v) {
    numericResult = v;
    return rc::kNumber;
}
constexpr int kDone = rc::kInstanceNumber;  // done (NumericResult as it was)
constexpr int kUnchanged = rc::kNumber;     // a number, NumericResult as it was

// --- windows and instances ---------------------------------------------------

// The instance whose window is w (first match from the start), or -1.
int findInstanceByWindow(std::uintptr_t w);
// Writes a new window handle into the record and its ModuleInstance.
void attachWindow(ControlRecord& r, std::uintptr_t w);

// The close cascade of window typeIndex t: its window destroyed, its entry and
// those of its controls released; the program ends (quit posted, result
// number 1) when no shown window is left, otherwise the result is done.
int closeWindowInstance(int typeIndex);
// Whether any window of the window module is shown.
bool anyWindowShown();
// The same for the window of ModuleTable entry i (for the event routing).
int closeWindowOfInstance(int instance);

// The ModalStack: the windows declared modal; the top one takes the focus
// whenever a window of the class gets it.
extern std::vector<std::uintptr_t> modalStack;
constexpr std::size_t kModalStackLimit = 255;
// Whether the next "Показать" is the program's first show.
extern bool firstShowPending;
// The mouse pointer chosen by "УказательМыши" (1-14), 0 when none.
extern int mousePointerChoice;

// --- member families -------------------------------------------------------

enum class Side { Left, Top, Width, Height };
std::int16_t& sideOf(ControlRecord& r, Side s);

// "Лево", "Верх", "Ширина", "Высота": write stores, returns the previous
// value, moves the window to the record's rectangle (and updates it when
// `update`); read returns the stored value.
int positionMember(ControlRecord& r, Side s, bool update = true);
// "Положение"(left; top; width; height): stores and moves. Done.
int locationMember(ControlRecord& r, bool update = false);
// Makes the font again from the record's description and sends it to the window.
void remakeFont(ControlRecord& r);
// "Шрифт": write the face name (and remake); read (unless write-only) the face as text.
int fontNameMember(ControlRecord& r, bool writeOnly);
// "РазмерШрифта": height = -MulDiv(points, pixels per inch, 72); read the height.
int fontSizeMember(ControlRecord& r, bool writeOnly);
enum class FontStyle { Bold, Italic, Underline, Strikeout };
// "Жирный", "Курсив", "Подчеркнутый", "Зачеркнутый": written only with
// exactly one argument (the previous value is returned), read otherwise.
// `code` is the result code (2, or 1 for a number of kind 1).
int fontStyleMember(ControlRecord& r, FontStyle s, int code = 2);
// "Видимость": stores and shows with the value as the show command; read
// the stored value. A write returns the previous value when `returnPrevious`,
// else the new one.
int visibilityMember(ControlRecord& r, std::int32_t& stored, bool returnPrevious);
// "Доступность": stores and enables. Done, or the previous value.
int enableMember(ControlRecord& r, bool returnPrevious);
// "Фокус". Done.
int focusMember(ControlRecord& r);
// "Родитель": the name of the Variable holding the parent window, as text.
int parentMember(ControlRecord& r);
// "УказательМыши"(n): the program's pointer shape, shown at once. Done.
int mousePointerMember();
// The parent rule of "Создать"(parent): the parent window's record, its
// typeIndex recorded in r; nullptr after reporting `missingUtf8`
// ("Не указано родительское окно!" for most controls).
WindowRecord* parentForCreate(ControlRecord& r, const char* missingUtf8 = "Не указано родительское окно!");

// MulDiv: a × b ÷ c rounded half away from zero; -1 when c is 0.
int mulDiv(int a, int b, int c);

}  // namespace tivar
