// The DispatchDriver (tivar.exe): one object's IDispatch, the table of its
// members read from its type information, the call itself, and the object
// the last call returned. An object without type information is called by
// name (late binding).
#pragma once
#include <windows.h>
#include <oleauto.h>

#include <string>
#include <vector>

#include "automation/object_module.h"
#include "platform/win32/win32_handles.h"

namespace tivar {

// The invoke kinds of the member table.
constexpr WORD kNotCallable = 0;

struct MemberEntry {
    DISPID memberId = DISPID_UNKNOWN;
    std::string name;                // CP1251, compared exactly
    WORD invokeKind = kNotCallable;  // DISPATCH_METHOD, _PROPERTYGET, _PROPERTYPUT, _PROPERTYPUTREF
    short vtableOffset = -1;
    CALLCONV callingConvention = CC_STDCALL;
    VARTYPE resultType = VT_EMPTY;  // VT_VOID, VT_NULL and VT_HRESULT recorded as VT_EMPTY
    std::vector<VARTYPE> parameterTypes;
    int required = 0;                // the parameters that cannot be left out
    bool variableArguments = false;  // the last parameter takes any number of values
};

// The most parameters one call passes.
constexpr int kInvokeLimit = 32;

class DispatchDriver {
public:
    DispatchDriver() = default;
    DispatchDriver(const DispatchDriver&) = delete;
    DispatchDriver& operator=(const DispatchDriver&) = delete;
    ~DispatchDriver() { clear(); }

    // The object, its member table and the last returned object let go.
    void clear();
    // Drives `object` (taking a reference of its own). The member table comes
    // from `info` when given, else from the object's own type information;
    // without any the object is called by name.
    void attach(IDispatch* object, ITypeInfo* info = nullptr);

    IDispatch* object() const { return object_.get(); }
    bool typed() const { return typed_; }
    // The member table's entry for a call of `kind` with n parameters, or
    // nullptr when the object has no such member or not with n parameters.
    const MemberEntry* find(const std::string& name, CallKind kind, int n, bool objectValue) const;
    // Late binding: the DISPID of a name (GetIDsOfNames, or GetDispID of
    // objects that only answer that).
    HRESULT idOfName(const std::string& name, DISPID& id) const;
    HRESULT invoke(DISPID id, WORD flags, VARIANT* arguments, UINT count, VARIANT* result, EXCEPINFO& exception) const;

    // What the last call returned when it was an object (owned), for "ПРИНЯТЬ".
    IDispatch* takeLastObject();
    void keepLastObject(IDispatch* object);
    void releaseLastObject();

    HRESULT status = S_OK;
    UINT variableCount = 0, functionCount = 0;

private:
    bool loadMembers(ITypeInfo* info);
    void addFunction(ITypeInfo* info, const FUNCDESC& f);
    void addVariable(ITypeInfo* info, const VARDESC& v);

    win32::ComPtr<IDispatch> object_;
    win32::ComPtr<IDispatch> lastObject_;
    std::vector<MemberEntry> members_;
    bool typed_ = false;
};

}  // namespace tivar
