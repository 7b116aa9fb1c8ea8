// The DispatchDriver: member table loading and calls (see
// dispatch_driver_win32.h).
#include "automation/dispatch_driver_win32.h"

#include <dispex.h>

#include "automation/variant_store_win32.h"

namespace tivar {
namespace {

// The interface of objects that find names only through GetDispID (the
// script engines' own objects); not in the import library.
const IID kDispatchEx = {0xa6ef9860, 0xc720, 0x11d0, {0x93, 0x37, 0x00, 0xa0, 0xc9, 0x0d, 0xca, 0xa9}};

// The VARTYPE a declared type is handled as: an enumeration is a long, an
// alias its type, an interface pointer an object; a pointer to t is t by
// reference, a safe array of t is VT_ARRAY | t; no value is VT_EMPTY.
VARTYPE resolvedType(ITypeInfo* info, const TYPEDESC& t, int depth = 0);

// Follows a reference to another type description. The depth limit ends chains of aliases that
// lead back to themselves: depths 0 to 8 are followed, and at 9 the type stays VT_USERDEFINED, as
// it does when the reference cannot be read. Pointers and arrays on the way count as levels too.
VARTYPE userDefinedType(ITypeInfo* info, HREFTYPE ref, int depth) {
    win32::ComPtr<ITypeInfo> target;
    if (depth > 8 || FAILED(info->GetRefTypeInfo(ref, target.out()))) return VT_USERDEFINED;
    TYPEATTR* a = nullptr;
    VARTYPE vt = VT_USERDEFINED;
    if (SUCCEEDED(target->GetTypeAttr(&a))) {
        switch (a->typekind) {
        case TKIND_ENUM: vt = VT_I4; break;
        case TKIND_ALIAS: vt = resolvedType(target.get(), a->tdescAlias, depth + 1); break;
        case TKIND_DISPATCH:
        case TKIND_COCLASS: vt = VT_DISPATCH; break;
        case TKIND_INTERFACE:
            vt = (a->wTypeFlags & (TYPEFLAG_FDUAL | TYPEFLAG_FDISPATCHABLE)) ? VT_DISPATCH : VT_UNKNOWN;
            break;
        case TKIND_RECORD: vt = VT_RECORD; break;
        default: break;
        }
        target->ReleaseTypeAttr(a);
    }
    return vt;
}

VARTYPE resolvedType(ITypeInfo* info, const TYPEDESC& t, int depth) {
    switch (t.vt) {
    case VT_VOID:
    case VT_NULL:
    case VT_HRESULT: return VT_EMPTY;
    case VT_USERDEFINED: return userDefinedType(info, t.hreftype, depth);
    // The mask drops by-reference and array bits of the element, leaving one array level: an array
    // of pointers to long gives VT_BYREF | VT_I4 inside and VT_ARRAY | VT_I4 here.
    case VT_SAFEARRAY: return VT_ARRAY | (resolvedType(info, *t.lptdesc, depth + 1) & VT_TYPEMASK);
    case VT_PTR: {
        VARTYPE inner = resolvedType(info, *t.lptdesc, depth + 1);
        // IFoo* is the object itself; IFoo** the object by reference.
        if (t.lptdesc->vt == VT_USERDEFINED && (inner == VT_DISPATCH || inner == VT_UNKNOWN)) return inner;
        // Reached by a pointer to a pointer or to an array: for long** the inner type is already
        // VT_BYREF | VT_I4, and a VARTYPE cannot hold a second by-reference level.
        if (inner & (VT_BYREF | VT_ARRAY)) return VT_BYREF | VT_VOID;  // not a type a Variable can fill
        return VT_BYREF | inner;
    }
    default: return t.vt;
    }
}

// Room for one name is enough, since GetNames puts the member's own name before those of its
// parameters. On failure the name is empty, and the member still gets its table entry.
std::string nameOf(ITypeInfo* info, MEMBERID id) {
    win32::ScopedBstr name;
    UINT got = 0;
    if (FAILED(info->GetNames(id, name.out(), 1, &got)) || got == 0) return {};
    return textOfBstr(name.get());
}

// The dispatch interface of a type: a coclass's default interface, a dual
// interface's dispatch side, a dispatch interface itself; nullptr for any
// other kind. The result carries a reference of its own.
ITypeInfo* dispatchInterfaceOf(ITypeInfo* info) {
    // The needed attributes are copied so that the structure can be given back at once, before the
    // returns and the recursion below.
    TYPEATTR* a = nullptr;
    if (FAILED(info->GetTypeAttr(&a))) return nullptr;
    TYPEKIND kind = a->typekind;
    WORD flags = a->wTypeFlags;
    UINT implemented = a->cImplTypes;
    info->ReleaseTypeAttr(a);
    if (kind == TKIND_DISPATCH) {
        info->AddRef();
        return info;
    }
    HREFTYPE ref = 0;
    win32::ComPtr<ITypeInfo> next;
    if (kind == TKIND_COCLASS) {
        for (UINT i = 0; i < implemented; ++i) {
            INT implFlags = 0;
            if (FAILED(info->GetImplTypeFlags(i, &implFlags))) continue;
            // A source interface is one the object calls on its listeners, not one it implements,
            // so a default source is passed over. The recursive call takes its own reference,
            // which outlives `next`.
            if ((implFlags & IMPLTYPEFLAG_FDEFAULT) && !(implFlags & IMPLTYPEFLAG_FSOURCE) &&
                SUCCEEDED(info->GetRefTypeOfImplType(i, &ref)) && SUCCEEDED(info->GetRefTypeInfo(ref, next.out())))
                return dispatchInterfaceOf(next.get());
        }
        return nullptr;
    }
    // Index -1 is the type library's way to ask a dual interface for its dispatch side.
    if (kind == TKIND_INTERFACE && (flags & TYPEFLAG_FDUAL) &&
        SUCCEEDED(info->GetRefTypeOfImplType(static_cast<UINT>(-1), &ref)) &&
        SUCCEEDED(info->GetRefTypeInfo(ref, next.out())))
        return next.release();
    return nullptr;
}

}  // namespace

// Also the first step of attach() and of creating a new object, so a failed creation leaves no old
// object to call. `status` keeps its value.
void DispatchDriver::clear() {
    releaseLastObject();
    object_.reset();
    members_.clear();
    typed_ = false;
    variableCount = functionCount = 0;
}

void DispatchDriver::attach(IDispatch* object, ITypeInfo* info) {
    // The reference is taken before clear(), because `object` may be the one already held here and
    // clear() could drop its last reference. The reset below takes this reference over.
    if (object) object->AddRef();
    clear();
    object_.reset(object);
    if (!object_) return;
    win32::ComPtr<ITypeInfo> own;
    if (!info) {
        UINT count = 0;
        if (SUCCEEDED(object_->GetTypeInfoCount(&count)) && count > 0 &&
            SUCCEEDED(object_->GetTypeInfo(0, GetUserDefaultLCID(), own.out())))
            info = own.get();
    }
    // The table holds copies, so the type information need not outlive this call. When loading
    // fails, typed_ stays false from clear() and calls go by name.
    if (info) typed_ = loadMembers(info);
}

// Answers true even if single descriptions could not be read. Such members are then simply absent
// from the table, and findTarget() does not look them up by name, as the object counts as typed.
bool DispatchDriver::loadMembers(ITypeInfo* given) {
    win32::ComPtr<ITypeInfo> info(dispatchInterfaceOf(given));
    if (!info) return false;
    TYPEATTR* a = nullptr;
    if (FAILED(info->GetTypeAttr(&a))) return false;
    functionCount = a->cFuncs;
    variableCount = a->cVars;
    info->ReleaseTypeAttr(a);
    // A variable makes two entries, one to get and one to put: 3 functions and 2 variables reserve
    // 7.
    members_.reserve(functionCount + 2 * variableCount);
    for (UINT i = 0; i < functionCount; ++i) {
        FUNCDESC* f = nullptr;
        if (FAILED(info->GetFuncDesc(i, &f))) continue;
        addFunction(info.get(), *f);
        info->ReleaseFuncDesc(f);
    }
    for (UINT j = 0; j < variableCount; ++j) {
        VARDESC* v = nullptr;
        if (FAILED(info->GetVarDesc(j, &v))) continue;
        addVariable(info.get(), *v);
        info->ReleaseVarDesc(v);
    }
    return true;
}

// The INVOKEKIND values equal the DISPATCH_ flags, so the recorded kind serves find() as a key and
// is later passed to Invoke unchanged. Parameter types stay in declared order; PreparedArguments
// does the reversing.
void DispatchDriver::addFunction(ITypeInfo* info, const FUNCDESC& f) {
    MemberEntry m;
    m.memberId = f.memid;
    m.name = nameOf(info, f.memid);
    // Restricted members (the IUnknown and IDispatch methods among them) are
    // not for programs: their parameters are raw pointers.
    m.invokeKind = (f.wFuncFlags & FUNCFLAG_FRESTRICTED) ? kNotCallable : static_cast<WORD>(f.invkind);
    m.vtableOffset = f.oVft;
    m.callingConvention = f.callconv;
    m.resultType = resolvedType(info, f.elemdescFunc.tdesc);
    m.variableArguments = f.cParamsOpt == -1;
    m.required = f.cParams;
    for (SHORT p = 0; p < f.cParams; ++p) {
        const ELEMDESC& e = f.lprgelemdescParam[p];
        m.parameterTypes.push_back(resolvedType(info, e.tdesc));
        bool optional = (e.paramdesc.wParamFlags & (PARAMFLAG_FOPT | PARAMFLAG_FHASDEFAULT)) != 0;
        if (!optional) m.required = p + 1;
    }
    // The variable list is one declared parameter but may receive no values: for (a, b, list) with
    // none optional, required drops from 3 to 2.
    if (m.variableArguments && m.required == f.cParams && f.cParams > 0) m.required = f.cParams - 1;
    members_.push_back(std::move(m));
}

void DispatchDriver::addVariable(ITypeInfo* info, const VARDESC& v) {
    MemberEntry get;
    get.memberId = v.memid;
    get.name = nameOf(info, v.memid);
    VARTYPE type = resolvedType(info, v.elemdescVar.tdesc);
    bool dispatch = v.varkind == VAR_DISPATCH;
    get.invokeKind = dispatch ? DISPATCH_PROPERTYGET : kNotCallable;
    get.resultType = type;
    // Copied before any parameter is added, so both entries share the identifier and name but only
    // the second takes a value. For a long property, get answers VT_I4 with 0 parameters and put
    // takes exactly one VT_I4. Constants and other kinds that are not VAR_DISPATCH get entries
    // that find() never picks.
    MemberEntry put = get;
    put.invokeKind = dispatch && !(v.wVarFlags & VARFLAG_FREADONLY) ? DISPATCH_PROPERTYPUT : kNotCallable;
    put.resultType = VT_EMPTY;
    put.parameterTypes.push_back(type);
    put.required = 1;
    members_.push_back(std::move(get));
    members_.push_back(std::move(put));
}

const MemberEntry* DispatchDriver::find(const std::string& name, CallKind kind, int n, bool objectValue) const {
    // Takes the first entry of that kind and name whose range admits n, so entries sharing a name
    // may differ in count. With 1 required of 3 declared parameters, n from 1 to 3 fits; a
    // variable list raises the upper bound to kInvokeLimit.
    auto pick = [&](WORD invokeKind) -> const MemberEntry* {
        for (const MemberEntry& m : members_) {
            if (m.invokeKind != invokeKind || m.name != name) continue;
            int most = m.variableArguments ? kInvokeLimit : static_cast<int>(m.parameterTypes.size());
            if (n >= m.required && n <= most) return &m;
        }
        return nullptr;
    };
    const MemberEntry* m = nullptr;
    switch (kind) {
    case CallKind::Method: return pick(DISPATCH_METHOD);
    // A name that is only a method can still be read like a property.
    case CallKind::PropertyGet: m = pick(DISPATCH_PROPERTYGET); return m ? m : pick(DISPATCH_METHOD);
    case CallKind::PropertySet:
        // For a set, n includes the new value. An object prefers the by-reference put and other
        // values the plain one; each falls back to the other form, then to a method.
        m = objectValue ? pick(DISPATCH_PROPERTYPUTREF) : pick(DISPATCH_PROPERTYPUT);
        if (!m) m = objectValue ? pick(DISPATCH_PROPERTYPUT) : pick(DISPATCH_PROPERTYPUTREF);
        return m ? m : pick(DISPATCH_METHOD);
    }
    return nullptr;
}

HRESULT DispatchDriver::idOfName(const std::string& name, DISPID& id) const {
    if (!object_) return E_POINTER;
    win32::ScopedBstr wide(bstrOf(name));
    LPOLESTR names[1] = {wide.get()};
    HRESULT hr = object_->GetIDsOfNames(IID_NULL, names, 1, GetUserDefaultLCID(), &id);
    // Asked for only after GetIDsOfNames fails; an object without this interface returns that
    // first error.
    win32::ComPtr<IDispatchEx> ex;
    // Its answer is the one that counts: such objects may not implement
    // GetIDsOfNames at all.
    if (FAILED(hr) && SUCCEEDED(object_->QueryInterface(kDispatchEx, ex.outVoid())))
        hr = ex->GetDispID(wide.get(), fdexNameCaseInsensitive, &id);
    return hr;
}

HRESULT DispatchDriver::invoke(DISPID id, WORD flags, VARIANT* arguments, UINT count, VARIANT* result,
                               EXCEPINFO& exception) const {
    if (!object_) return E_POINTER;
    // A property put must pass its new value as an argument named DISPID_PROPERTYPUT. Named
    // arguments come first in the array, and since callers reverse the parameters, the value is
    // there: setting item 3 to 7 passes {7, 3} with count 2 and one named.
    DISPID named = DISPID_PROPERTYPUT;
    bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    DISPPARAMS parameters{arguments, put ? &named : nullptr, count, put ? 1u : 0u};
    UINT wrongArgument = 0;
    // A put is given no place for a result, so the caller's VARIANT keeps its initial empty value.
    return object_->Invoke(id, IID_NULL, GetUserDefaultLCID(), flags, &parameters, put ? nullptr : result, &exception,
                           &wrongArgument);
}

// Ownership passes to the caller, so a second take without a call between gives nullptr, which
// adopt() reports.
IDispatch* DispatchDriver::takeLastObject() { return lastObject_.release(); }

// Takes over the caller's reference without adding one, and lets go of an object kept earlier.
void DispatchDriver::keepLastObject(IDispatch* object) { lastObject_.reset(object); }

// com::call() does this just before invoking, so a returned object can be adopted only until the
// next call.
void DispatchDriver::releaseLastObject() { lastObject_.reset(); }

}  // namespace tivar
