// The shell and system services of the system module (tivar.exe; see
// system_services.h): GUIDs, the CD door through MCI, system colours, the
// system and special folders, the computer's name and shortcut files.
#include <windows.h>
#include <mmsystem.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "system/system_services.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_text.h"

namespace tivar::sys {
namespace {

constexpr int kFolderNumbers = 7;  // 0-6
constexpr std::size_t kGuidUnits = 39;

// The shell's folders of "СистемнаяПапка" 1-4.
constexpr int kSpecialFolders[] = {CSIDL_DESKTOP, CSIDL_PROGRAMS, CSIDL_STARTMENU, CSIDL_STARTUP};

std::string expanded(const wchar_t* text) {
    wchar_t buffer[kFolderLimit + 1];
    DWORD n = ExpandEnvironmentStringsW(text, buffer, kFolderLimit + 1);
    if (n == 0 || n > kFolderLimit + 1) return {};
    return narrowText(buffer, n - 1);
}

// COM for the length of one call, when the thread has not got it already
// in another mode.
class ComForCall {
public:
    ComForCall() : initialised_(SUCCEEDED(CoInitialize(nullptr))) {}
    ~ComForCall() {
        if (initialised_) CoUninitialize();
    }
    ComForCall(const ComForCall&) = delete;
    ComForCall& operator=(const ComForCall&) = delete;

private:
    bool initialised_;
};

}  // namespace

bool newGuid(std::string& text) {
    GUID g;
    if (FAILED(CoCreateGuid(&g))) return false;
    wchar_t units[kGuidUnits + 1];
    int n = StringFromGUID2(g, units, kGuidUnits + 1);
    if (n <= 1) return false;
    text = narrowText(units, static_cast<std::size_t>(n - 1));
    return true;
}

void setCdDoor(bool open) {
    mciSendStringW(open ? L"Set cdaudio door open wait" : L"Set cdaudio door closed wait", nullptr, 0, nullptr);
}

std::uint32_t systemColour(int index) { return GetSysColor(index); }

bool systemFolder(int n, std::string& path) {
    if (n < 0 || n >= kFolderNumbers) return false;
    if (n == 0) {
        wchar_t buffer[kFolderLimit + 1];
        UINT got = GetSystemDirectoryW(buffer, kFolderLimit + 1);
        path = got > 0 && got <= kFolderLimit ? narrowText(buffer, got) : std::string();
    } else if (n <= 4) {
        wchar_t buffer[MAX_PATH + 1] = L"";
        path = SUCCEEDED(SHGetFolderPathW(nullptr, kSpecialFolders[n - 1], nullptr, SHGFP_TYPE_CURRENT, buffer))
                   ? narrowText(buffer, wcslen(buffer))
                   : std::string();
    } else {
        path = expanded(n == 5 ? L"%TMP%" : L"%WINDIR%");
    }
    return true;
}

std::string computerName() {
    wchar_t buffer[kComputerNameLimit + 1];
    DWORD n = kComputerNameLimit + 1;
    return GetComputerNameW(buffer, &n) ? narrowText(buffer, n) : std::string();
}

bool createShortcut(const std::string& file, const std::string& target, const std::string& description,
                    const std::string& folder) {
    // The file as a full path of at most MAX_PATH characters.
    wchar_t full[MAX_PATH + 1];
    DWORD n = GetFullPathNameW(wideText(file).c_str(), MAX_PATH + 1, full, nullptr);
    if (file.empty() || n == 0 || n > MAX_PATH) return false;
    ComForCall com;
    win32::ComPtr<IShellLinkW> link;  // let go before COM is
    win32::ComPtr<IPersistFile> persist;
    bool saved =
        SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.outVoid())) &&
        SUCCEEDED(link->SetPath(wideText(target).c_str())) &&
        SUCCEEDED(link->SetDescription(wideText(description).c_str())) &&
        SUCCEEDED(link->SetWorkingDirectory(wideText(folder).c_str())) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, persist.outVoid())) && SUCCEEDED(persist->Save(full, TRUE));
    return saved;
}

}  // namespace tivar::sys
