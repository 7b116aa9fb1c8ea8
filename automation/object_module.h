// The automation object module (type 19, "ОБЪЕКТ"): a program binds an
// instance to a COM object by ProgID or CLSID and calls its methods and
// properties by name, with program Variables as arguments.
//
// object_module.cpp is the portable member dispatcher: it checks the
// arguments and hands each member to the COM side, `com::` below, which
// tivar.exe implements with COM (object_context_win32.cpp and the driver and
// VariantStore beside it) and the native build with a stand-in that reports
// that automation objects are not available (automation_stub.cpp).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/symbols.h"
#include "modules/control_record.h"

namespace tivar {

void installAutomationModule(OperationHandler* table, ModuleDispatcher* dispatchers);

// The COM state of one instance: its object with its member table, its type
// library and selected interface (defined by the COM side).
struct ObjectContext;

// The record of an automation object instance. It has no window; its
// context is released with the record.
struct ObjectRecord : ControlRecord {
    ObjectRecord();
    ~ObjectRecord() override;
    ObjectContext* context = nullptr;
    std::int32_t status = 0;  // the HRESULT of the last step (0: success)
};

// The module's own report texts (string table numbers 932-949), in the
// program's language; longer than the member words' buffers hold.
std::string objectText(int n);

// How a member reaches the object's member of that name.
enum class CallKind { Method, PropertyGet, PropertySet };

// The Variables of the program as the COM side reads and writes them.
namespace objvar {
bool isText(int v);
std::string text(int v);  // a text, or a number's formatted text
double number(int v);     // a number, or a text's decimal reading
// The automation object instance the Variable holds, or nullptr.
ObjectRecord* object(int v);
// Whether a value may be given back to the Variable: a named Variable
// (literals of the program text are never changed).
bool writable(int v);
void setNumber(int v, double x);
void setText(int v, const std::string& cp1251);
}  // namespace objvar

// The COM side. Each returns a member result code (1 done, 2 a number in
// NumericResult, 3 a text in TextResult), or -1 after a report.
namespace com {
// A new program: the VariantStore emptied.
void startProgram();
ObjectContext* makeContext();
void releaseContext(ObjectContext* c);
// "ОБЪЕКТ": the class by ProgID or CLSID ("{...}"), and a new object of it.
int bind(ObjectRecord& r, const std::string& name);
// "БИБЛИОТЕКА": a type library by path.
int loadLibrary(ObjectRecord& r, const std::string& path);
// "ИНТЕРФЕЙС": a dispatch interface of the loaded library; the object is
// made again and driven through it.
int selectInterface(ObjectRecord& r, const std::string& name);
// "ВЫПОЛНИТЬ", "ПОЛУЧИТЬ", "УСТАНОВИТЬ": the member `name` called with the
// Variables `parameters` (in the program's order); its value is the result.
int call(ObjectRecord& r, CallKind kind, const std::string& name, const std::vector<int>& parameters);
// "ПРИНЯТЬ": r drives the object that source's last call returned.
int adopt(ObjectRecord& r, ObjectRecord& source, const std::string& sourceName);
// "ЗАКРЫТЬ": the object, its library and member table let go.
void close(ObjectRecord& r);
}  // namespace com

}  // namespace tivar
