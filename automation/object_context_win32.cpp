// The ObjectContext and the members that reach COM (tivar.exe): binding to
// a class, type libraries and interfaces, calls with their arguments and
// results, adopting a returned object, and letting go (see object_module.h).
#include <windows.h>
#include <oleauto.h>

#include <cstdio>

#include "automation/dispatch_driver_win32.h"
#include "automation/object_module.h"
#include "automation/variant_store_win32.h"
#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/values.h"
#include "core/vocabulary.h"
#include "modules/framework.h"
#include "resources/word_ids.h"
#include "platform/win32/win32_handles.h"

namespace tivar {

struct ObjectContext {
    win32::ComPtr<ITypeLib> typeLibrary;  // loaded by "БИБЛИОТЕКА"
    DispatchDriver driver;
    GUID interfaceId = GUID_NULL;  // selected by "ИНТЕРФЕЙС"
    win32::ComPtr<ITypeInfo> interfaceInfo;
    CLSID classId = CLSID_NULL;  // from "ОБЪЕКТ"

    void releaseLibrary() {
        interfaceInfo.reset();
        typeLibrary.reset();
        interfaceId = GUID_NULL;
    }
    ~ObjectContext() {
        driver.clear();
        releaseLibrary();
    }
};

IDispatch* dispatchOfRecord(ObjectRecord& r) { return r.context ? r.context->driver.object() : nullptr; }

void driveObject(ObjectRecord& r, IDispatch* object) {
    if (r.context) r.context->driver.attach(object);
}

namespace com {
namespace {

constexpr int kCallFailed = wd::kTheCallOfTheObjectsMember, kNoObjectReturned = wd::kTheObjectsLastCallReturnedNo,
              kParameterNotGiven = wd::kAParameterCannotBeGivenTo, kAnswerNotGiven = wd::kTheObjectsAnswerCannotBeGiven;
constexpr const char* kWrongCount = "Неправильное количество параметров!";

// COM is started once for the interpreter's thread and stays started: a
// program's objects may live until it ends.
void startCom() {
    static bool started = false;
    if (!started) started = SUCCEEDED(CoInitialize(nullptr));
}

std::string hex(HRESULT hr) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08lX", static_cast<unsigned long>(hr));
    return buffer;
}

// A new object of the instance's class, driven through `interfaceId`
// (IDispatch when none is selected) with `info` as its member table.
int createObject(ObjectRecord& r, const IID& interfaceId, ITypeInfo* info) {
    ObjectContext& c = *r.context;
    c.driver.clear();
    win32::ComPtr<IDispatch> dispatch;
    HRESULT hr;
    {
        win32::ComPtr<IUnknown> unknown;
        hr = CoCreateInstance(c.classId, nullptr, CLSCTX_ALL, IID_IUnknown, unknown.outVoid());
        if (SUCCEEDED(hr)) hr = unknown->QueryInterface(interfaceId, dispatch.outVoid());
    }
    r.status = hr;
    if (FAILED(hr) || !dispatch) return reportText(cp("Не удалось создать объект!"));
    c.driver.attach(dispatch.get(), info);
    return kDone;
}

// A failed call through the error box: the member's name, the exception's
// description when the object gives one, and the code.
int reportFailedCall(const std::string& name, HRESULT hr, EXCEPINFO& e) {
    if (hr == DISP_E_EXCEPTION && e.pfnDeferredFillIn) e.pfnDeferredFillIn(&e);
    // The exception's texts are ours to free; the structure is left empty.
    win32::ScopedBstr source(e.bstrSource), description(e.bstrDescription), helpFile(e.bstrHelpFile);
    SCODE scode = e.scode;
    e = EXCEPINFO{};
    std::string detail = name;
    std::string text = textOfBstr(description.get());
    if (!text.empty()) detail += ": " + text;
    detail += " (" + hex(hr);
    if (hr == DISP_E_EXCEPTION && scode) detail += ", " + hex(scode);
    detail += ")";
    return reportTextWithDetail(objectText(kCallFailed), detail);
}

// The call's value as the member's result: a number, a text, or (an
// object) the empty text with the object kept for "ПРИНЯТЬ".
int giveResult(DispatchDriver& d, const std::string& name, VARIANT& result) {
    ProgramValue pv;
    bool given = valueOfVariant(result, pv);
    VariantClear(&result);
    if (!given) return reportTextWithDetail(objectText(kAnswerNotGiven), name);
    if (pv.object) d.keepLastObject(pv.object);
    if (!pv.isText) return resultNumber(pv.number);
    if (pv.text.size() > kSlotTextLimit) return reportText(cp("Слишком длинная строка. "));
    textResult = std::move(pv.text);
    return rc::kText;
}

// Late binding: a property set puts the value (an object by reference, as
// scripting hosts do); a name the object has as a method only is called.
WORD lateBoundFlags(CallKind kind, int n, bool objectValue) {
    switch (kind) {
    case CallKind::Method:
    case CallKind::PropertyGet: return DISPATCH_METHOD | DISPATCH_PROPERTYGET;
    case CallKind::PropertySet:
        if (n == 0) return DISPATCH_METHOD;
        return objectValue ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT;
    }
    return DISPATCH_METHOD;
}

HRESULT invokeLateBound(DispatchDriver& d, DISPID id, WORD flags, std::vector<VARIANT>& arguments, VARIANT& result,
                        EXCEPINFO& exception) {
    UINT n = static_cast<UINT>(arguments.size());
    HRESULT hr = d.invoke(id, flags, arguments.data(), n, &result, exception);
    if (hr == DISP_E_MEMBERNOTFOUND && flags == DISPATCH_PROPERTYPUTREF)
        hr = d.invoke(id, flags = DISPATCH_PROPERTYPUT, arguments.data(), n, &result, exception);
    if (hr == DISP_E_MEMBERNOTFOUND && flags == DISPATCH_PROPERTYPUT)
        hr = d.invoke(id, DISPATCH_METHOD, arguments.data(), n, &result, exception);
    return hr;
}

// What a call reaches: the member table's entry (objects with type
// information), else the DISPID found by name; and how it is invoked.
struct CallTarget {
    const MemberEntry* member = nullptr;
    DISPID id = DISPID_UNKNOWN;
    WORD flags = 0;
};

// False after a report: no member of that name and count, or (late
// binding) a name the object does not know.
bool findTarget(ObjectRecord& r, CallKind kind, const std::string& name, const std::vector<int>& parameters,
                CallTarget& target) {
    DispatchDriver& d = r.context->driver;
    int n = static_cast<int>(parameters.size());
    bool objectValue = n > 0 && objvar::object(parameters.back()) != nullptr;
    if (d.typed() || !d.object()) {
        target.member = d.find(name, kind, n, objectValue);
        if (!target.member) return reportText(cp(kWrongCount)), false;
        target.id = target.member->memberId;
        target.flags = target.member->invokeKind;
        return true;
    }
    HRESULT hr = d.idOfName(name, target.id);
    if (FAILED(hr)) {
        r.status = hr;
        EXCEPINFO none{};
        return reportFailedCall(name, hr, none), false;
    }
    target.flags = lateBoundFlags(kind, n, objectValue);
    return true;
}

// The arguments of one call in COM order (element 0 is the last
// parameter), each prepared in the VariantStore from its Variable as the
// declared type; late binding, and the values of a variable argument list,
// pass each Variable as its own kind of value.
struct PreparedArguments {
    std::vector<VARIANT> values;
    std::vector<int> entries;
    bool prepared = true;

    PreparedArguments(const std::vector<int>& parameters, const MemberEntry* m)
        : values(parameters.size()), entries(parameters.size(), 0) {
        for (VARIANT& a : values) VariantInit(&a);
        store::beginCall();
        int n = static_cast<int>(parameters.size());
        int declared = m ? static_cast<int>(m->parameterTypes.size()) - (m->variableArguments ? 1 : 0) : 0;
        for (int i = n - 1; i >= 0 && prepared; --i) {
            std::size_t at = static_cast<std::size_t>(i);
            VARTYPE type = i < declared ? m->parameterTypes[at] : static_cast<VARTYPE>(VT_VARIANT);
            entries[at] = store::prepare(parameters[at], type);
            prepared = entries[at] != 0 && SUCCEEDED(VariantCopy(&values[static_cast<std::size_t>(n - 1 - i)],
                                                                 &store::argument(entries[at])));
        }
    }
    // After the call: by-reference values back to their Variables when it
    // succeeded, the copies let go.
    void finish(bool succeeded) {
        for (VARIANT& a : values) VariantClear(&a);
        for (int entry : entries)
            if (entry) store::finish(entry, prepared && succeeded);
    }
};

}  // namespace

void startProgram() { store::reset(); }

ObjectContext* makeContext() {
    startCom();
    return new ObjectContext();
}

void releaseContext(ObjectContext* c) { delete c; }

int bind(ObjectRecord& r, const std::string& name) {
    startCom();
    ObjectContext& c = *r.context;
    win32::ScopedBstr wide(bstrOf(name));
    CLSID id = CLSID_NULL;
    HRESULT hr =
        name.size() > 0 && name[0] == '{' ? CLSIDFromString(wide.get(), &id) : CLSIDFromProgID(wide.get(), &id);
    r.status = hr;
    if (FAILED(hr)) return reportTextWithDetail(cp("Невозможно получить объект "), name);
    c.classId = id;
    return createObject(r, IID_IDispatch, nullptr);
}

int loadLibrary(ObjectRecord& r, const std::string& path) {
    ObjectContext& c = *r.context;
    c.releaseLibrary();
    // What a failed load leaves in its pointer is not taken.
    ITypeLib* library = nullptr;
    HRESULT hr = LoadRegTypeLib(c.classId, 1, 0, GetUserDefaultLCID(), &library);
    if (FAILED(hr)) {
        library = nullptr;
        win32::ScopedBstr wide(bstrOf(path));
        hr = LoadTypeLib(wide.get(), &library);
    }
    r.status = hr;
    if (FAILED(hr)) return reportTextWithDetail(cp("Невозможно получить информацию из библиотеки типов "), path);
    c.typeLibrary.reset(library);
    return kDone;
}

int selectInterface(ObjectRecord& r, const std::string& name) {
    ObjectContext& c = *r.context;
    if (!c.typeLibrary) return reportText(cp("Не загружена библиотека типов"));
    UINT count = c.typeLibrary->GetTypeInfoCount();
    for (UINT i = 0; i < count; ++i) {
        TYPEKIND kind;
        win32::ScopedBstr doc;
        if (FAILED(c.typeLibrary->GetTypeInfoType(i, &kind)) || kind != TKIND_DISPATCH) continue;
        if (FAILED(c.typeLibrary->GetDocumentation(static_cast<INT>(i), doc.out(), nullptr, nullptr, nullptr)))
            continue;
        bool same = equalsNoCase(textOfBstr(doc.get()), name);
        ITypeInfo* info = nullptr;
        if (!same || FAILED(c.typeLibrary->GetTypeInfo(i, &info))) continue;
        TYPEATTR* a = nullptr;
        if (SUCCEEDED(info->GetTypeAttr(&a))) {
            c.interfaceId = a->guid;
            info->ReleaseTypeAttr(a);
        }
        c.interfaceInfo.reset(info);
        return createObject(r, c.interfaceId, info);
    }
    return reportText(cp("Интерфейс не поддерживается!"));
}

int call(ObjectRecord& r, CallKind kind, const std::string& name, const std::vector<int>& parameters) {
    DispatchDriver& d = r.context->driver;
    int n = static_cast<int>(parameters.size());
    if (n > kInvokeLimit) return reportTextWithDetail(cp("Слишком много параметров в действии "), name);
    CallTarget target;
    if (!findTarget(r, kind, name, parameters, target)) return rc::kNone;

    PreparedArguments arguments(parameters, target.member);
    HRESULT hr = E_INVALIDARG;
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO exception{};
    if (arguments.prepared) {
        d.releaseLastObject();
        hr = target.member
                 ? d.invoke(target.id, target.flags, arguments.values.data(), static_cast<UINT>(n), &result, exception)
                 : invokeLateBound(d, target.id, target.flags, arguments.values, result, exception);
        r.status = hr;
    }
    arguments.finish(SUCCEEDED(hr));
    if (!arguments.prepared) return reportTextWithDetail(objectText(kParameterNotGiven), name);
    if (FAILED(hr)) {
        VariantClear(&result);
        return reportFailedCall(name, hr, exception);
    }
    return giveResult(d, name, result);
}

int adopt(ObjectRecord& r, ObjectRecord& source, const std::string& sourceName) {
    win32::ComPtr<IDispatch> object(source.context->driver.takeLastObject());
    if (!object) return reportTextWithDetail(objectText(kNoObjectReturned), sourceName);
    r.context->driver.attach(object.get());
    r.status = S_OK;
    return kDone;
}

void close(ObjectRecord& r) {
    r.context->driver.clear();
    r.context->releaseLibrary();
}

}  // namespace com
}  // namespace tivar
