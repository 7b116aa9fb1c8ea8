// The module framework (see framework.h).
#include "modules/framework.h"

#include <cstring>

#include "core/member_arguments.h"
#include "core/member_call.h"
#include "core/module_table.h"
#include "core/variables.h"
#include "core/vocabulary.h"
#include "modules/window_system.h"
#include "platform/platform.h"

namespace tivar {

// Keeps the records behind the program's modules and the behaviour their members share. An
// instance in moduleTable names a module type and a type index, and that pair leads through the
// tables here to a ControlRecord. Members change the record first and then pass its values to the
// window through the ws functions. The record and the instance both hold the window handle, so the
// two must be set and cleared together. Types may register their own reset and parent routines,
// which are used when a window closes, when a record is replaced and when all records are
// released.
std::vector<std::uintptr_t> modalStack;
bool firstShowPending = true;
// 0 means that no pointer has been chosen: mousePointerMember stores only 1 to 14, and
// releaseAllRecords puts 0 back.
int mousePointerChoice = 0;

namespace {

// A null pointer selects the common behaviour: resetToDeclaration for the reset, the record's own
// parent field for the query.
struct TypeRoutines {
    RecordReset reset = nullptr;
    ParentQuery parent = nullptr;
};

// The ControlTables: typeIndex -> record, entry 0 unused.
std::vector<ControlRecord*> tables[mt::kLast + 1];
// Indexed by module type like the tables, so a type has to pass validType before it is used as an
// index here.
TypeRoutines routines[mt::kLast + 1];
// Every record made while the program runs; records are not freed before
// the next program.
std::vector<std::unique_ptr<ControlRecord>> records;

bool validType(int type) { return mt::isModuleType(type); }

// A registered routine replaces resetToDeclaration and does not add to it, so it has to deal with
// the window and the font handle itself. The type is not checked here; callers pass one that is
// already known to be valid.
void resetRecord(int type, int typeIndex) {
    if (routines[type].reset)
        routines[type].reset(typeIndex);
    else
        resetToDeclaration(type, typeIndex);
}

// The answer is the type index of the parent window, not its instance number. Without a record it
// is 0, which matches no window because type indexes start at 1.
int parentOf(int type, int typeIndex) {
    if (routines[type].parent) return routines[type].parent(typeIndex);
    ControlRecord* r = controlRecord(type, typeIndex);
    return r ? r->parent : 0;
}

// Type and typeIndex stay as they are, so the record can still be found through the instance.
// Clearing inUse is what makes closeWindowInstance and parentMember pass over it.
void release(ModuleInstance& m) {
    m.window = 0;
    m.variable = 0;
    m.inUse = 0;
}

// Controls that are reset and released when their parent window closes, and
// those only released.
bool resetWithParent(int type) {
    // A type listed neither here nor in releasedWithParent, other than a window, keeps its
    // instance and record when the parent closes.
    switch (type) {
    case mt::kLabel:
    case mt::kTable:
    case mt::kButton:
    case mt::kTextBox:
    case mt::kPicture:
    case mt::kList:
    case mt::kCombo:
    case mt::kCheck:
    case mt::kOption:
    case mt::kCalendar:
    case mt::kSheet:
    case mt::kToolbar:
    case mt::kTree: return true;
    default: return false;
    }
}
bool releasedWithParent(int type) { return type == mt::kDialog || type == mt::kMenu || type == mt::kSystem; }

}  // namespace

// --- ControlTables ---------------------------------------------------------

FontDescription defaultFont() {
    FontDescription f;
    // A negative height is a character height in pixels; -11 is what fontSizeMember computes for 8
    // points at 96 pixels per inch.
    f.height = -11;
    f.weight = 400;
    f.charSet = 1;  // DEFAULT_CHARSET; clip precision and quality are their defaults, 0
    setFaceName(f, "Verdana");
    return f;
}

void setFaceName(FontDescription& f, const std::string& face) {
    // The limit counts bytes and leaves room for the closing zero; a longer name is cut. Clearing
    // the whole array first supplies that zero and removes the rest of a longer earlier name.
    std::size_t n = face.size() < sizeof f.faceName - 1 ? face.size() : sizeof f.faceName - 1;
    std::memset(f.faceName, 0, sizeof f.faceName);
    std::memcpy(f.faceName, face.data(), n);
}

ControlRecord* controlRecord(int type, int typeIndex) {
    // Index 0 is never a record. A type for which nothing has been stored has an empty table, so
    // the size test below gives null for it too.
    if (!validType(type) || typeIndex <= 0) return nullptr;
    const std::vector<ControlRecord*>& t = tables[type];
    return static_cast<std::size_t>(typeIndex) < t.size() ? t[static_cast<std::size_t>(typeIndex)] : nullptr;
}

ControlRecord* recordOfInstance(int instance) {
    // Instance numbers run from 1 to moduleTable.count inclusive; the sign is tested before the
    // cast, which would turn a negative number into a large one.
    if (instance < 1 || static_cast<std::uint32_t>(instance) > moduleTable.count) return nullptr;
    const ModuleInstance& m = moduleTable[static_cast<std::uint32_t>(instance)];
    return controlRecord(m.type, m.typeIndex);
}

WindowRecord* windowOfInstance(int instance) {
    if (instance < 1 || static_cast<std::uint32_t>(instance) > moduleTable.count) return nullptr;
    const ModuleInstance& m = moduleTable[static_cast<std::uint32_t>(instance)];
    return m.type == mt::kWindow ? windowRecord(m.typeIndex) : nullptr;
}

// Takes ownership of the record. With an invalid type or index nothing is stored and the record is
// destroyed on return; a null record empties the slot.
void storeRecord(int type, int typeIndex, std::unique_ptr<ControlRecord> record) {
    if (!validType(type) || typeIndex <= 0 || typeIndex >= controlTableSize(type)) return;
    std::vector<ControlRecord*>& t = tables[type];
    // The table gets its full size on the first store, so later stores do not move its slots.
    if (t.size() <= static_cast<std::size_t>(typeIndex))
        t.resize(static_cast<std::size_t>(controlTableSize(type)), nullptr);
    ControlRecord*& slot = t[static_cast<std::size_t>(typeIndex)];
    // A record replaced while it still has a window belongs to no instance
    // any more (a program before this one): its window must not stay open.
    if (slot && slot->window) resetRecord(type, typeIndex);
    // The table gets the plain pointer before ownership moves into `records`. A replaced record
    // stays in `records`, so pointers to it remain valid until releaseAllRecords.
    slot = record.get();
    if (record) records.push_back(std::move(record));
}

void applyDeclarationDefaults(int type, ControlRecord& r) {
    struct Defaults {
        std::int16_t left, top, width, height;
        bool font;
    };
    // The row number is the module type, so the order must follow the type constants: the
    // calendar, type 13, is the fourteenth row with 200 x 180. The last column tells whether the
    // type starts with defaultFont or with an all-zero font.
    static const Defaults kDefaults[mt::kLast + 1] = {
        // by module type
        {0, 0, 0, 0, false},       {100, 100, 1024, 768, true},  // window
        {10, 10, 483, 300, true},                                // label
        {0, 0, 0, 0, false},                                     // data table
        {10, 10, 100, 50, true},                                 // button
        {10, 10, 100, 26, true},                                 // text box
        {10, 10, 200, 200, false},                               // picture
        {0, 0, 0, 0, false},                                     // main menu
        {10, 10, 100, 200, true},                                // list box
        {10, 100, 100, 200, true},                               // combo box
        {10, 10, 100, 20, true},                                 // check box
        {10, 10, 100, 20, true},                                 // option button
        {0, 0, 0, 0, false},                                     // common dialog
        {0, 0, 200, 180, false},                                 // calendar
        {0, 0, 0, 0, false},                                     // spreadsheet
        {0, 0, 0, 0, false},                                     // system
        {0, 0, 0, 0, false},                                     // toolbar
        {10, 10, 200, 400, false},                               // tree
        {0, 0, 0, 0, false},                                     // pop-up menu
        {0, 0, 0, 0, false},                                     // automation object
        {0, 0, 0, 0, false},                                     // drawing
    };
    // An unknown type takes row 0: no position, no size, no font.
    const Defaults& d = kDefaults[validType(type) ? type : 0];
    r.left = d.left;
    r.top = d.top;
    r.width = d.width;
    r.height = d.height;
    r.font = d.font ? defaultFont() : FontDescription{};
}

void resetToDeclaration(int type, int typeIndex) {
    ControlRecord* r = controlRecord(type, typeIndex);
    if (!r) return;
    // The window goes before the font, since the control may use the font as long as it exists.
    if (r->window) ws::destroyWindow(r->window);
    if (r->fontHandle) ws::deleteObject(r->fontHandle);
    r->window = 0;
    r->fontHandle = 0;
    // Only the handles, the position, the size and the font go back; parent, instance and enabled
    // keep their values.
    ControlRecord defaults;
    applyDeclarationDefaults(type, defaults);
    r->left = defaults.left;
    r->top = defaults.top;
    r->width = defaults.width;
    r->height = defaults.height;
    r->font = defaults.font;
}

void setRecordReset(int type, RecordReset reset) {
    if (validType(type)) routines[type].reset = reset;
}

void setParentQuery(int type, ParentQuery query) {
    if (validType(type)) routines[type].parent = query;
}

void releaseAllRecords() {
    for (int type = mt::kFirst; type <= mt::kLast; ++type) {
        std::vector<ControlRecord*>& t = tables[type];
        // The resets must run while the table is still filled, because they find their record by
        // type and index. The tables hold plain pointers, so they are emptied before `records`
        // frees the objects.
        for (std::size_t i = 1; i < t.size(); ++i)
            if (t[i] && t[i]->window) resetRecord(type, static_cast<int>(i));
        t.clear();
    }
    records.clear();
    modalStack.clear();
    mousePointerChoice = 0;
}

// --- dispatch --------------------------------------------------------------

std::string instanceVariableName(int instance) {
    if (instance < 1 || static_cast<std::uint32_t>(instance) > moduleTable.count) return {};
    // A released instance has variable 0 and therefore an empty name.
    int v = moduleTable[static_cast<std::uint32_t>(instance)].variable;
    return v > 0 ? std::string(variableTable[v].name) : std::string();
}

// Finds the record of the instance whose member is being called. Null means the error has already
// been reported, so a caller only has to stop.
ControlRecord* checkedRecord() {
    ControlRecord* r = nullptr;
    if (currentInstance >= 1 && static_cast<std::uint32_t>(currentInstance) <= moduleTable.count &&
        moduleTable[static_cast<std::uint32_t>(currentInstance)].typeIndex != 0)
        r = recordOfInstance(currentInstance);
    if (!r) reportTextWithDetail(cp("Переменная не определена как модуль: "), instanceVariableName(currentInstance));
    return r;
}

// --- windows and instances ---------------------------------------------------

int findInstanceByWindow(std::uintptr_t w) {
    // Instances without a window hold 0, so a search for 0 would find one of them. The failure
    // value is -1, and callers test for a result above 0.
    if (w == 0) return -1;
    for (std::uint32_t i = 1; i <= moduleTable.count; ++i)
        if (moduleTable[i].window == w) return static_cast<int>(i);
    return -1;
}

// The handle is written to the instance as well because findInstanceByWindow searches only
// moduleTable; without it, messages of the window would not find their instance.
void attachWindow(ControlRecord& r, std::uintptr_t w) {
    r.window = w;
    if (r.instance >= 1 && static_cast<std::uint32_t>(r.instance) <= moduleTable.count)
        moduleTable[static_cast<std::uint32_t>(r.instance)].window = w;
}

// Goes by the shown flag of the record and not by inUse, so a released window instance counts as
// long as its record says shown.
bool anyWindowShown() {
    for (std::uint32_t i = 1; i <= moduleTable.count; ++i) {
        const ModuleInstance& m = moduleTable[i];
        if (m.type != mt::kWindow) continue;
        WindowRecord* r = windowRecord(m.typeIndex);
        if (r && r->shown) return true;
    }
    return false;
}

// Closes the window with type index t: destroys it, then resets and releases its instance and
// those whose parent is t. The parent is compared by type index, which release leaves alone, so
// the order of instances in the table does not matter.
int closeWindowInstance(int t) {
    WindowRecord* own = windowRecord(t);
    if (own && own->window) {
        std::uintptr_t w = own->window;
        // The window is taken out of the instance first: messages that
        // destroying it sends find no instance any more.
        for (std::uint32_t i = 1; i <= moduleTable.count; ++i)
            if (moduleTable[i].window == w) moduleTable[i].window = 0;
        ws::destroyWindow(w);  // its child windows go with it
    }
    for (std::uint32_t i = 1; i <= moduleTable.count; ++i) {
        ModuleInstance& m = moduleTable[i];
        if (!m.inUse) continue;
        if (m.type == mt::kWindow && m.typeIndex == t) {
            resetRecord(m.type, m.typeIndex);
            release(m);
        } else if (resetWithParent(m.type) && parentOf(m.type, m.typeIndex) == t) {
            resetRecord(m.type, m.typeIndex);
            release(m);
        } else if (m.type == mt::kWindow && parentOf(m.type, m.typeIndex) == t) {
            // A window made a child of this one ("Подчинено") went with it.
            resetRecord(m.type, m.typeIndex);
            release(m);
        } else if (releasedWithParent(m.type) && parentOf(m.type, m.typeIndex) == t) {
            // These types are released without a reset, so their record keeps its values.
            release(m);
        }
    }
    if (anyWindowShown()) {
        if (own) own->shown = 0;
        return kDone;
    }
    // With no window shown any more the message loop is told to end, and the caller gets 1 instead
    // of kDone.
    platform::postQuit(0);
    return resultNumber(1);
}

int closeWindowOfInstance(int instance) {
    // 0 is returned when the instance does not exist or is not a window; nothing is closed then.
    if (instance < 1 || static_cast<std::uint32_t>(instance) > moduleTable.count) return 0;
    const ModuleInstance& m = moduleTable[static_cast<std::uint32_t>(instance)];
    if (m.type != mt::kWindow) return 0;
    return closeWindowInstance(m.typeIndex);
}

// --- member families -------------------------------------------------------

int mulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    long long p = static_cast<long long>(a) * b;
    bool negative = (p < 0) != (c < 0);
    long long n = p < 0 ? -p : p, d = c < 0 ? -static_cast<long long>(c) : c;
    // Adding half the divisor rounds correctly only for positive numbers, so the sign is taken off
    // first: 5 * 1 / 2 gives (5 + 1) / 2 = 3, and -5 * 1 / 2 gives -3.
    long long q = (n + d / 2) / d;
    return static_cast<int>(negative ? -q : q);
}

// Returns a reference so that positionMember can read and write the same field.
std::int16_t& sideOf(ControlRecord& r, Side s) {
    switch (s) {
    case Side::Left: return r.left;
    case Side::Top: return r.top;
    case Side::Width: return r.width;
    default: return r.height;
    }
}

int positionMember(ControlRecord& r, Side s, bool update) {
    std::int16_t& field = sideOf(r, s);
    if (argumentCount == 0) return resultNumber(field);
    // Saved before the write, because the setting form returns the old value. The whole rectangle
    // is then passed on, with the other three sides taken from the record.
    double previous = field;
    field = static_cast<std::int16_t>(integerFromLast(1));
    ws::moveWindow(r.window, r.left, r.top, r.width, r.height);
    if (update) ws::updateWindow(r.window);
    return resultNumber(previous);
}

int locationMember(ControlRecord& r, bool update) {
    // Arguments are counted from the last one, so the first of the four, left, is number 4.
    r.left = static_cast<std::int16_t>(integerFromLast(4));
    r.top = static_cast<std::int16_t>(integerFromLast(3));
    r.width = static_cast<std::int16_t>(integerFromLast(2));
    r.height = static_cast<std::int16_t>(integerFromLast(1));
    ws::moveWindow(r.window, r.left, r.top, r.width, r.height);
    if (update) ws::updateWindow(r.window);
    return kDone;
}

// Builds the handle from r.font, so callers change the description first. The record owns the
// handle, and resetToDeclaration deletes it.
void remakeFont(ControlRecord& r) {
    if (r.fontHandle) ws::deleteObject(r.fontHandle);
    r.fontHandle = ws::createFont(r.font);
    ws::sendFont(r.window, r.fontHandle);
}

int fontNameMember(ControlRecord& r, bool writeOnly) {
    if (argumentCount == 0 && !writeOnly) {
        textResult = r.font.faceName;
        return rc::kText;
    }
    setFaceName(r.font, textFromLast(1));
    remakeFont(r);
    return kDone;
}

int fontSizeMember(ControlRecord& r, bool writeOnly) {
    if (argumentCount == 0 && !writeOnly) return resultNumber(r.font.height);
    // Points become a negative pixel height: 10 points at 96 pixels per inch give 960 / 72 =
    // 13.33, stored as -13. Reading returns this stored height, not the points.
    r.font.height = -mulDiv(integerFromLast(1), ws::verticalPixelsPerInch(r.window), 72);
    remakeFont(r);
    return resultNumber(r.font.height);
}

int fontStyleMember(ControlRecord& r, FontStyle s, int code) {
    auto current = [&]() -> int {
        switch (s) {
        case FontStyle::Bold: return r.font.weight == 700;
        case FontStyle::Italic: return r.font.italic != 0;
        case FontStyle::Underline: return r.font.underline != 0;
        default: return r.font.strikeOut != 0;
        }
    };
    int previous = current();
    // The state before the call is left in numericResult in both the reading and the setting form;
    // `code` is handed back unchanged as the return value.
    numericResult = previous;
    if (argumentCount != 1) return code;
    std::int32_t b = integerFromLast(1);
    switch (s) {
    case FontStyle::Bold: r.font.weight = b != 0 ? 700 : 400; break;
    case FontStyle::Italic: r.font.italic = static_cast<std::uint8_t>(b); break;
    case FontStyle::Underline: r.font.underline = static_cast<std::uint8_t>(b); break;
    default: r.font.strikeOut = static_cast<std::uint8_t>(b); break;
    }
    remakeFont(r);
    return code;
}

// The caller chooses the field that holds the state. The number given is stored and also used as
// the show command, so reading returns that same number.
int visibilityMember(ControlRecord& r, std::int32_t& stored, bool returnPrevious) {
    if (argumentCount == 0) return resultNumber(stored);
    std::int32_t previous = stored;
    stored = integerFromLast(1);
    ws::showWindow(r.window, stored);
    return resultNumber(returnPrevious ? previous : stored);
}

int enableMember(ControlRecord& r, bool returnPrevious) {
    std::int32_t previous = r.enabled;
    r.enabled = integerFromLast(1);
    ws::enableWindow(r.window, r.enabled);
    return returnPrevious ? resultNumber(previous) : kDone;
}

int focusMember(ControlRecord& r) {
    ws::setFocus(r.window);
    return kDone;
}

int parentMember(ControlRecord& r) {
    // Cleared first, so a control without a parent, or whose parent window is no longer in use,
    // gives an empty text.
    textResult.clear();
    if (r.parent != 0) {
        for (std::uint32_t i = 1; i <= moduleTable.count; ++i) {
            const ModuleInstance& m = moduleTable[i];
            // r.parent is a type index, so the table is searched for the window instance that has
            // it; its number then leads to the variable's name.
            if (m.type == mt::kWindow && m.typeIndex == r.parent && m.inUse) {
                textResult = instanceVariableName(static_cast<int>(i));
                break;
            }
        }
    }
    return rc::kText;
}

int mousePointerMember() {
    std::int32_t n = integerFromLast(1);
    // Any other number is ignored, and the pointer chosen before stays.
    if (n >= 1 && n <= 14) {
        mousePointerChoice = n;
        ws::showPointer(n);
    }
    return kDone;
}

WindowRecord* parentForCreate(ControlRecord& r, const char* missingUtf8) {
    // Only the low 16 bits of the argument are the instance number: 65539 (0x10003) means instance
    // 3.
    std::int32_t p = integerFromLast(1) & 0xFFFF;
    WindowRecord* parent = nullptr;
    if (p >= 1 && static_cast<std::uint32_t>(p) <= moduleTable.count &&
        moduleTable[static_cast<std::uint32_t>(p)].typeIndex != 0)
        parent = windowOfInstance(p);
    if (!parent) {
        reportText(cp(missingUtf8));
        return nullptr;
    }
    // Set only on success, and as a type index, the form that parentOf and parentMember compare
    // with.
    r.parent = moduleTable[static_cast<std::uint32_t>(p)].typeIndex;
    return parent;
}

}  // namespace tivar
