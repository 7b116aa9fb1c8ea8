// Scoped ownership of Win32 handles and COM interfaces (tivar.exe only).
// Each type frees what it holds once, when it goes out of scope, on every
// path out of the function; release() hands the handle to an owner that
// keeps it longer (a record, the system), out() lets a call that gives a
// handle through a pointer fill it in.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include <utility>

namespace tivar::win32 {

// A handle of kind Traits: its type Traits::Handle, the value Traits::empty()
// of no handle, and Traits::free(h).
template <typename Traits>
class Scoped {
public:
    using Handle = typename Traits::Handle;

    Scoped() = default;
    explicit Scoped(Handle h) : handle_(h) {}
    ~Scoped() { reset(); }
    Scoped(Scoped&& other) noexcept : handle_(other.release()) {}
    Scoped& operator=(Scoped&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != Traits::empty(); }
    Handle release() { return std::exchange(handle_, Traits::empty()); }
    void reset(Handle h = Traits::empty()) {
        Handle old = std::exchange(handle_, h);
        if (old != Traits::empty()) Traits::free(old);
    }
    Handle* out() {
        reset();
        return &handle_;
    }

private:
    Handle handle_ = Traits::empty();
};

// Handles that are null when there are none, freed with Free.
template <typename H, auto Free>
struct NullWhenNone {
    using Handle = H;
    static Handle empty() { return nullptr; }
    static void free(Handle h) { Free(h); }
};
// Handles that are INVALID_HANDLE_VALUE when there are none (CreateFileW's,
// FindFirstFileW's).
template <auto Free>
struct InvalidWhenNone {
    using Handle = HANDLE;
    static Handle empty() { return INVALID_HANDLE_VALUE; }
    static void free(Handle h) { Free(h); }
};

using ScopedFile = Scoped<InvalidWhenNone<CloseHandle>>;
using ScopedFind = Scoped<InvalidWhenNone<FindClose>>;
using ScopedKernelObject = Scoped<NullWhenNone<HANDLE, CloseHandle>>;  // processes, threads
template <typename T>
using ScopedGdiObject = Scoped<NullWhenNone<T, DeleteObject>>;
using ScopedBitmap = ScopedGdiObject<HBITMAP>;
using ScopedBrush = ScopedGdiObject<HBRUSH>;
using ScopedFont = ScopedGdiObject<HFONT>;
using ScopedPen = ScopedGdiObject<HPEN>;
using ScopedMemoryDc = Scoped<NullWhenNone<HDC, DeleteDC>>;  // CreateCompatibleDC's and CreateDC's contexts
using ScopedIcon = Scoped<NullWhenNone<HICON, DestroyIcon>>;
using ScopedGlobal = Scoped<NullWhenNone<HGLOBAL, GlobalFree>>;
using ScopedMenu = Scoped<NullWhenNone<HMENU, DestroyMenu>>;
using ScopedRegistryKey = Scoped<NullWhenNone<HKEY, RegCloseKey>>;
using ScopedBstr = Scoped<NullWhenNone<BSTR, SysFreeString>>;

// A window's display context (GetDC), given back with ReleaseDC; the
// window null for the screen.
class WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~WindowDc() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HWND window_;
    HDC dc_;
};

// An object selected into a context for a while: what was selected before
// is selected again at the end of the scope.
class Selection {
public:
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(dc && object ? SelectObject(dc, object) : nullptr) {}
    ~Selection() {
        if (previous_) SelectObject(dc_, previous_);
    }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// A counted reference to a COM interface, released once.
template <typename T>
struct ComTraits {
    using Handle = T*;
    static Handle empty() { return nullptr; }
    static void free(Handle p) { p->Release(); }
};
template <typename T>
class ComPtr : public Scoped<ComTraits<T>> {
public:
    using Scoped<ComTraits<T>>::Scoped;  // from a reference already counted
    T* operator->() const { return this->get(); }
    void** outVoid() { return reinterpret_cast<void**>(this->out()); }
};

}  // namespace tivar::win32
