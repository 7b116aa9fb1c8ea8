// The VARIANTs of automation calls (tivar.exe): the program-wide
// VariantStore of the parameters prepared from program Variables, and the
// conversions between program values and VARIANTs both ways.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include <cstdint>
#include <string>

namespace tivar {

struct ObjectRecord;

// The object an instance drives (nullptr when none), and making an instance
// drive another object (object_context_win32.cpp).
IDispatch* dispatchOfRecord(ObjectRecord& r);
void driveObject(ObjectRecord& r, IDispatch* object);

// A VARIANT as the program gets it: a number, a text, or an object.
struct ProgramValue {
    bool isText = true;
    double number = 0;
    std::string text;             // CP1251
    IDispatch* object = nullptr;  // a returned object, one reference owned by the holder
};
// False for what a program cannot hold (arrays, records, pointers).
bool valueOfVariant(const VARIANT& v, ProgramValue& out);

// Dates as the language writes them: «ДД.ММ.ГГГГ», followed by « ЧЧ:ММ:СС»
// when the time of day is not midnight.
std::string dateText(DATE d);
bool dateOfText(const std::string& text, DATE& d);

BSTR bstrOf(const std::string& cp1251);
std::string textOfBstr(BSTR b);

// The VariantStore: 254 VARIANTs, numbered 1..254. A parameter prepared from
// a Variable takes the entry after the fill position; a Variable passed
// again with the same value and type finds its entry again. Entries are
// taken round the store: the oldest one that the call in progress does not
// use is cleared and reused, so the store never runs out.
constexpr int kVariantStoreSize = 254;

namespace store {

// A new program: every entry cleared.
void reset();
// A call begins: no entry is in use.
void beginCall();
// Prepares the VARIANT of Variable v for a parameter declared `type`
// (VT_VARIANT: the Variable's own kind of value); its entry number, or 0
// when the Variable cannot be given as that type.
int prepare(int v, VARTYPE type);
// The VARIANT to pass (its by-reference forms point into the entry).
VARIANT& argument(int entry);
// After the call: a by-reference parameter's new value goes back to its
// Variable (`succeeded`), and objects held for the call are let go.
void finish(int entry, bool succeeded);
// Entries in use (for tests).
int entriesInUse();

}  // namespace store

}  // namespace tivar
