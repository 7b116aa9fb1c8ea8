// Scoped Win32 handles and COM pointers (platform/win32/win32_handles.h):
// what they hold is freed once at the end of the scope, a handle handed on
// with release() stays open, a moved handle is freed by its new owner only.
#include <windows.h>
#include <objidl.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/win32/win32_handles.h"

namespace tivar {
namespace {

// A file of this test's own in the temporary folder.
std::wstring scratchFile() {
    wchar_t folder[MAX_PATH + 1] = L"";
    GetTempPathW(MAX_PATH + 1, folder);
    return std::wstring(folder) + L"tivar_handles_" + std::to_wstring(GetCurrentProcessId()) + L".tmp";
}

HANDLE openExclusive(const std::wstring& path) {
    return CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

// True when nobody holds the file: it can be opened without sharing.
bool fileFree(const std::wstring& path) {
    HANDLE h = openExclusive(path);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
}

TEST(Handles, AFileIsClosedAtTheEndOfItsScopeAndKeptWhenReleased) {
    std::wstring path = scratchFile();
    {
        win32::ScopedFile f(openExclusive(path));
        ASSERT_TRUE(f);
        EXPECT_FALSE(fileFree(path));
    }
    EXPECT_TRUE(fileFree(path));

    HANDLE kept = INVALID_HANDLE_VALUE;
    {
        win32::ScopedFile f(openExclusive(path));
        kept = f.release();
        EXPECT_FALSE(f);
    }
    EXPECT_FALSE(fileFree(path));
    CloseHandle(kept);

    // Moved: the first owner frees nothing, the second frees it once.
    {
        win32::ScopedFile first(openExclusive(path));
        win32::ScopedFile second(std::move(first));
        EXPECT_FALSE(first);
        EXPECT_TRUE(second);
        win32::ScopedFile third;
        third = std::move(second);
        EXPECT_FALSE(fileFree(path));
    }
    EXPECT_TRUE(fileFree(path));
    // No handle at all is never closed.
    { win32::ScopedFile none(INVALID_HANDLE_VALUE); }
    DeleteFileW(path.c_str());
}

TEST(Handles, ResetFreesTheOldHandleAndOutFillsANewOne) {
    std::wstring path = scratchFile();
    win32::ScopedFile f(openExclusive(path));
    f.reset();
    EXPECT_TRUE(fileFree(path));
    win32::ScopedRegistryKey key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, key.out()), ERROR_SUCCESS);
    EXPECT_TRUE(key);
    DeleteFileW(path.c_str());
}

// A COM object that counts its references.
class Counted : public IUnknown {
public:
    ULONG references = 1;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
};

TEST(Handles, AComPointerReleasesItsReferenceOnce) {
    Counted object;
    {
        win32::ComPtr<IUnknown> p(&object);
        win32::ComPtr<IUnknown> q(std::move(p));
        EXPECT_EQ(object.references, 1u);
    }
    EXPECT_EQ(object.references, 0u);

    object.references = 1;
    IUnknown* handedOn = nullptr;
    {
        win32::ComPtr<IUnknown> p(&object);
        handedOn = p.release();
    }
    EXPECT_EQ(handedOn, &object);
    EXPECT_EQ(object.references, 1u);

    object.references = 2;
    win32::ComPtr<IUnknown> p(&object);
    p.reset(&object);  // a second counted reference replaces the first
    EXPECT_EQ(object.references, 1u);
    p.reset();
    EXPECT_EQ(object.references, 0u);
}

// The object selected before comes back at the end of a selection.
TEST(Handles, ASelectionPutsThePreviousObjectBack) {
    win32::ScopedMemoryDc dc(CreateCompatibleDC(nullptr));
    ASSERT_TRUE(dc);
    HGDIOBJ before = GetCurrentObject(dc.get(), OBJ_PEN);
    {
        win32::ScopedPen pen(CreatePen(PS_SOLID, 3, RGB(1, 2, 3)));
        win32::Selection selected(dc.get(), pen.get());
        EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_PEN), pen.get());
    }
    EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_PEN), before);
}

}  // namespace
}  // namespace tivar
