// The VariantStore and the conversions between Variables and VARIANTs (see
// variant_store_win32.h).
#include "automation/variant_store_win32.h"

#include <cmath>
#include <cstdio>

#include "automation/object_module.h"
#include "codepage/cp1251.h"
#include "core/numbers.h"
#include "core/records.h"
#include "core/values.h"
#include "core/variables.h"
#include "library/dates.h"
#include "platform/win32/win32_text.h"

namespace tivar {
namespace {

// Prepares Variables as VARIANT arguments, keeps them for reuse, and carries results back. A call
// runs in a fixed order: beginCall drops the busy marks, prepare picks or fills an entry for each
// parameter, argument gives the VARIANT to pass, and finish writes by-reference results back and
// lets objects go. The entries and the fill position are shared by all calls, and beginCall resets
// every mark, so one call must end before the next begins. The conversions below the store's
// helpers also serve results that have no entry.
struct StoreEntry {
    VARIANT value;                 // what the call is given
    VARIANT target;                // what a by-reference value points to
    IUnknown* original = nullptr;  // the object a by-reference object parameter held before the call
    int variable = 0;              // the Variable it was prepared from; 0: free
    VARTYPE type = VT_EMPTY;       // the declared type
    std::uint8_t kind = 0;         // the Variable's value it was prepared from
    double number = 0;
    std::string text;
    bool busy = false;      // used by the call in progress
    bool reusable = false;  // may serve the same Variable and value again
};

// Entry 0 is never handed out, because prepare returns 0 for a refusal.
StoreEntry entries[kVariantStoreSize + 1];
// The entry handed out last; 0 makes the first fresh entry number 1.
int fillPosition = 0;
bool initialised = false;

// VariantClear frees a BSTR or releases an object, but leaves alone what a VT_BYREF value points
// to, so a value pointing into its own target is not freed twice. The original pointer is borrowed
// for comparison and therefore not released. The busy mark is left to the caller.
void clearEntry(StoreEntry& e) {
    VariantClear(&e.value);
    VariantClear(&e.target);
    e.original = nullptr;
    e.variable = 0;
    e.type = VT_EMPTY;
    e.text.clear();
    e.reusable = false;
}

// Must run only once: VariantInit on a filled entry would drop its string or object without
// freeing it.
void initialise() {
    if (initialised) return;
    for (StoreEntry& e : entries) {
        VariantInit(&e.value);
        VariantInit(&e.target);
    }
    initialised = true;
}

// Texts are compared by content, not by pool number, so an equal text stored elsewhere in the pool
// still matches. The kind is checked first: the number 5 never matches the text "5". A NaN never
// equals itself and so always gets a fresh entry.
bool sameValue(const StoreEntry& e, int v, VARTYPE type) {
    if (!e.reusable || e.variable != v || e.type != type) return false;
    const Variable& var = variableTable[static_cast<std::uint32_t>(v)];
    if (var.kind != e.kind) return false;
    return var.kind == kText ? objvar::text(v) == e.text : var.value == e.number;
}

// The Variable's value as it stands, remembered with the entry.
void rememberValue(StoreEntry& e, int v) {
    const Variable& var = variableTable[static_cast<std::uint32_t>(v)];
    e.kind = var.kind;
    e.number = var.value;
    e.text = var.kind == kText ? objvar::text(v) : std::string();
}

// The entry after the fill position that the call does not use.
int freshEntry() {
    for (int step = 0; step < kVariantStoreSize; ++step) {
        // Steps round 1..254: 0 gives 1, 253 gives 254, and 254 % 254 + 1 gives 1 again.
        fillPosition = fillPosition % kVariantStoreSize + 1;
        if (!entries[fillPosition].busy) {
            clearEntry(entries[fillPosition]);
            return fillPosition;
        }
    }
    return 0;  // a call never has as many parameters as the store has entries
}

// The range is that of a 32-bit LONG, so 2147483648 goes out as a double. NaN fails the first
// comparison and infinities fail the range.
bool isIntegral(double x) { return std::floor(x) == x && x >= -2147483648.0 && x <= 2147483647.0; }

// The Variable as a VARIANT of its own kind: a text a BSTR, an object its
// IDispatch, a number an integer when it is one, else a double.
void naturalVariant(int v, VARIANT& out) {
    if (ObjectRecord* r = objvar::object(v)) {
        out.vt = VT_DISPATCH;
        out.pdispVal = dispatchOfRecord(*r);
        // The VARIANT owns a reference of its own, which VariantClear releases later.
        if (out.pdispVal) out.pdispVal->AddRef();
    } else if (objvar::isText(v)) {
        out.vt = VT_BSTR;
        out.bstrVal = bstrOf(objvar::text(v));
    } else {
        double x = objvar::number(v);
        if (isIntegral(x)) {
            out.vt = VT_I4;
            out.lVal = static_cast<LONG>(x);
        } else {
            out.vt = VT_R8;
            out.dblVal = x;
        }
    }
}

// QueryInterface returns a reference that passes to the caller. The result is null when the
// Variable holds no object or its record drives none.
IUnknown* unknownOf(int v) {
    ObjectRecord* r = objvar::object(v);
    IDispatch* d = r ? dispatchOfRecord(*r) : nullptr;
    IUnknown* u = nullptr;
    if (d) d->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&u));
    return u;
}

// Fills `out` with Variable v as a value of type `base` (no array, no
// reference); false when it cannot be.
bool fillVariant(int v, VARTYPE base, VARIANT& out) {
    double x = objvar::number(v);
    std::int32_t i = toInt32Low(x);
    // Set before the cases so that they need fill only the data; naturalVariant and the default
    // case replace it.
    out.vt = base;
    switch (base) {
    case VT_VARIANT: naturalVariant(v, out); return true;
    case VT_BSTR: out.bstrVal = bstrOf(objvar::text(v)); return true;
    // The narrow types keep the low bits: when i is 70000, the 16-bit value is 70000 - 65536 =
    // 4464.
    case VT_I2: out.iVal = static_cast<SHORT>(i); return true;
    case VT_I4:
    case VT_INT: out.lVal = i; return true;
    case VT_I1: out.cVal = static_cast<CHAR>(i); return true;
    case VT_UI1: out.bVal = static_cast<BYTE>(i); return true;
    case VT_UI2: out.uiVal = static_cast<USHORT>(i); return true;
    case VT_UI4:
    case VT_UINT: out.ulVal = static_cast<ULONG>(i); return true;
    // NaN and infinities become 0, since converting them to an integer is undefined.
    case VT_I8: out.llVal = std::isfinite(x) ? static_cast<LONGLONG>(x) : 0; return true;
    case VT_UI8: out.ullVal = std::isfinite(x) && x >= 0 ? static_cast<ULONGLONG>(x) : 0; return true;
    case VT_R4: out.fltVal = static_cast<float>(x); return true;
    case VT_R8: out.dblVal = x; return true;
    // A currency value is an integer count of ten-thousandths: 12.34 becomes 123400. Rounding
    // absorbs the binary error of the product.
    case VT_CY: out.cyVal.int64 = std::isfinite(x) ? std::llround(x * 10000.0) : 0; return true;
    // VARIANT_TRUE is -1, not 1, so the comparison's own result cannot be stored directly.
    case VT_BOOL: out.boolVal = x != 0 ? VARIANT_TRUE : VARIANT_FALSE; return true;
    case VT_ERROR: out.scode = i; return true;
    case VT_DATE:
        // A text is read as a written date and may be refused; a number is taken as the day serial
        // itself.
        if (objvar::isText(v)) return dateOfText(objvar::text(v), out.date);
        out.date = x;
        return true;
    case VT_DISPATCH:
        out.pdispVal = nullptr;
        if (ObjectRecord* r = objvar::object(v)) out.pdispVal = dispatchOfRecord(*r);
        if (out.pdispVal) out.pdispVal->AddRef();
        return true;
    case VT_UNKNOWN: out.punkVal = unknownOf(v); return true;
    default: out.vt = VT_EMPTY; return false;
    }
}

// The mask drops VT_BYREF, so a reference to an object counts as well as the object.
bool holdsObject(const VARIANT& v) {
    VARTYPE t = v.vt & VT_TYPEMASK;
    return t == VT_DISPATCH || t == VT_UNKNOWN;
}

// A by-reference value back into its Variable, when the call changed it.
void giveBack(StoreEntry& e) {
    int v = e.variable;
    if ((e.type & VT_TYPEMASK) == VT_DISPATCH) {
        IUnknown* now = e.target.pdispVal;
        // Only a different, non-null pointer is a new object. The original is compared by address
        // and never called, as the call may have released it.
        if (now != e.original && now)
            if (ObjectRecord* r = objvar::object(v)) driveObject(*r, e.target.pdispVal);
        return;
    }
    ProgramValue pv;
    if (!valueOfVariant(e.target, pv)) return;
    // valueOfVariant hands over one reference. An object arriving this way, by VT_UNKNOWN or
    // inside a VARIANT, is not stored in the Variable, so the reference is released here.
    if (pv.object) {
        pv.object->Release();
        return;
    }
    // A change of kind counts as a change even when the values read alike: the text "5" replaces
    // the number 5. An equal value is not assigned again.
    bool changed = pv.isText ? !(objvar::isText(v) && objvar::text(v) == pv.text)
                             : objvar::isText(v) || objvar::number(v) != pv.number;
    if (!changed) return;
    if (!objvar::writable(v)) {
        // Otherwise sameValue would match the untouched Variable while the target holds the call's
        // result, and the next call would be given that result.
        e.reusable = false;  // the entry no longer shows the Variable's value
        return;
    }
    if (pv.isText)
        objvar::setText(v, pv.text);
    else
        objvar::setNumber(v, pv.number);
    // The target now shows the Variable's new value, so the entry can serve the next call without
    // refilling.
    rememberValue(e, v);
}

}  // namespace

// The caller owns the BSTR. Passing the length keeps embedded zero characters, and an empty text
// gives a zero-length string.
BSTR bstrOf(const std::string& cp1251) {
    std::wstring w = wideText(cp1251);
    return SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
}

std::string textOfBstr(BSTR b) {
    // A null BSTR conventionally means an empty string.
    if (!b) return {};
    return narrowText(b, SysStringLen(b));
}

// The time is added only when it is not midnight: 1.5 gives "31.12.1899 12:00:00" and 1.0 gives
// "31.12.1899". A serial that cannot be converted gives an empty text.
std::string dateText(DATE d) {
    SYSTEMTIME st{};
    if (!VariantTimeToSystemTime(d, &st)) return {};
    char buffer[32];
    if (st.wHour || st.wMinute || st.wSecond)
        std::snprintf(buffer, sizeof buffer, "%02u.%02u.%04u %02u:%02u:%02u", st.wDay, st.wMonth, st.wYear, st.wHour,
                      st.wMinute, st.wSecond);
    else
        std::snprintf(buffer, sizeof buffer, "%02u.%02u.%04u", st.wDay, st.wMonth, st.wYear);
    return buffer;
}

bool dateOfText(const std::string& text, DATE& d) {
    CalendarDate c = readDate(text);
    SYSTEMTIME st{};
    st.wDay = static_cast<WORD>(c.day);
    st.wMonth = static_cast<WORD>(c.month);
    st.wYear = static_cast<WORD>(c.year);
    unsigned h = 0, m = 0, s = 0;
    // The date takes ten characters, so the time starts at index 11. Fields that are absent stay
    // 0: "01.02.2024 7:30" gives 7, 30 and 0.
    if (text.size() > 11 && text[10] == ' ') std::sscanf(text.c_str() + 11, "%u:%u:%u", &h, &m, &s);
    st.wHour = static_cast<WORD>(h);
    st.wMinute = static_cast<WORD>(m);
    st.wSecond = static_cast<WORD>(s);
    // The checks use the full-width numbers, because an hour of 65536 would already be 0 in the
    // WORD field. The month is tested before monthLength is asked about it.
    if (c.day < 1 || c.month < 1 || c.month > 12 || c.day > monthLength(c.month, c.year) || h > 23 || m > 59 || s > 59)
        return false;
    return SystemTimeToVariantTime(&st, &d) != FALSE;
}

bool valueOfVariant(const VARIANT& in, ProgramValue& out) {
    // The fresh value is an empty text, which is what VT_EMPTY and VT_NULL leave in place.
    out = ProgramValue();
    VARIANT v;
    VariantInit(&v);
    // Follows a reference and copies what it points to, so v owns its contents and can be cleared
    // below without touching the input.
    if (FAILED(VariantCopyInd(&v, const_cast<VARIANT*>(&in)))) return false;
    bool ok = true;
    switch (v.vt) {
    case VT_EMPTY:
    case VT_NULL: break;
    case VT_BSTR: out.text = textOfBstr(v.bstrVal); break;
    case VT_DATE: out.text = dateText(v.date); break;
    case VT_BOOL:
        out.isText = false;
        out.number = v.boolVal ? 1 : 0;
        break;
    case VT_ERROR:
        out.isText = false;
        out.number = v.scode;
        break;
    case VT_DISPATCH:
        out.object = v.pdispVal;
        // Clearing v releases its own reference, so the holder needs another one.
        if (out.object) out.object->AddRef();
        break;
    case VT_UNKNOWN:
        // On failure the object stays null and the result is an empty text. On success the new
        // reference belongs to the holder.
        if (v.punkVal) v.punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&out.object));
        break;
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_I8:
    case VT_UI8:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DECIMAL: {
        VARIANT r;
        VariantInit(&r);
        // All numeric types take one path through a double, so a 64-bit integer beyond 2^53 may
        // lose its last digits.
        ok = SUCCEEDED(VariantChangeTypeEx(&r, &v, LOCALE_INVARIANT, 0, VT_R8));
        out.isText = false;
        out.number = ok ? r.dblVal : 0;
        break;
    }
    default: ok = false; break;
    }
    VariantClear(&v);
    return ok;
}

namespace store {

void reset() {
    initialise();
    for (StoreEntry& e : entries) {
        clearEntry(e);
        // clearEntry does not touch the busy mark, so it is dropped separately.
        e.busy = false;
    }
    fillPosition = 0;
}

// Only the marks are dropped; the prepared values stay, so that later calls can find them again.
void beginCall() {
    initialise();
    for (StoreEntry& e : entries) e.busy = false;
}

// v must be a valid Variable number, since the table is indexed directly when its value is
// remembered. A matching entry is looked for first, and a fresh one is filled only when none is
// found.
int prepare(int v, VARTYPE type) {
    initialise();
    if (type & (VT_ARRAY | VT_VECTOR)) return 0;
    for (int n = 1; n <= kVariantStoreSize; ++n) {
        // Skipping busy entries gives a Variable passed twice in one call two entries, so two
        // by-reference parameters never share a target.
        if (!entries[n].busy && sameValue(entries[n], v, type)) {
            // The next fresh entry is taken after this one, which makes the reused entry the last
            // to be reached again.
            fillPosition = n;
            entries[n].busy = true;
            return n;
        }
    }
    int n = freshEntry();
    if (!n) return 0;
    StoreEntry& e = entries[n];
    VARTYPE base = type & VT_TYPEMASK;
    bool byReference = (type & VT_BYREF) != 0;
    // A DECIMAL overlays the whole VARIANT instead of the data field whose address is passed
    // below.
    if (byReference && base == VT_DECIMAL) return 0;
    if (!fillVariant(v, base, byReference ? e.target : e.value)) {
        clearEntry(e);
        return 0;
    }
    if (byReference) {
        e.value.vt = type;
        // A VARIANT reference needs the address of the whole target, other types the address of
        // its data. The union members share one address, so llVal stands for all of them. The
        // array is static, so the pointer stays valid.
        e.value.byref = base == VT_VARIANT ? static_cast<void*>(&e.target) : static_cast<void*>(&e.target.llVal);
        if (base == VT_DISPATCH || base == VT_UNKNOWN) e.original = e.target.punkVal;
    }
    e.variable = v;
    e.type = type;
    e.busy = true;
    rememberValue(e, v);
    e.reusable = !holdsObject(byReference ? e.target : e.value);
    return n;
}

VARIANT& argument(int entry) { return entries[entry].value; }

// giveBack must run before the clearing, as it reads the target. The object test comes after the
// call because a by-reference VARIANT may have received an object only then.
void finish(int entry, bool succeeded) {
    StoreEntry& e = entries[entry];
    if (succeeded && (e.type & VT_BYREF)) giveBack(e);
    // Objects are never kept for a later call: they would stay alive (and a
    // file or a connection open) for as long as the entry is not reused.
    if (holdsObject(e.target) || holdsObject(e.value)) clearEntry(e);
}

// Counts filled entries, including those kept from earlier calls, not just the busy ones.
int entriesInUse() {
    int n = 0;
    for (int i = 1; i <= kVariantStoreSize; ++i) n += entries[i].variable != 0;
    return n;
}

}  // namespace store
}  // namespace tivar
