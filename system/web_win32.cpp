// The web requests of the system module (tivar.exe; see system_services.h):
// the program-wide internet handle and one request per call, whose handle
// is closed before the call returns.
#include <windows.h>
#include <wininet.h>

#include "system/system_services.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_text.h"

namespace tivar::sys {
namespace {

// The agent name the requests give.
constexpr wchar_t kAgentName[] = L"Microsoft Internet Explorer";
// The lowest HTTP status that tells a failed request.
constexpr DWORD kFirstErrorStatus = 400;

HINTERNET internet = nullptr;

using ScopedInternet = win32::Scoped<win32::NullWhenNone<HINTERNET, InternetCloseHandle>>;

}  // namespace

bool openInternet() {
    closeInternet();
    internet = InternetOpenW(kAgentName, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    return internet != nullptr;
}

void closeInternet() {
    if (internet) InternetCloseHandle(internet);
    internet = nullptr;
}

bool internetIsOpen() { return internet != nullptr; }

bool requestPage(const std::string& address, std::string& why) {
    // Always from the server: an answer from the cache would send no request.
    constexpr DWORD kFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_UI;
    ScopedInternet request(InternetOpenUrlW(internet, wideText(address).c_str(), nullptr, 0, kFlags, 0));
    if (!request) {
        why = cp("ошибка ") + std::to_string(GetLastError());
        return false;
    }
    DWORD status = 0, size = sizeof status;
    bool answered = true;
    if (HttpQueryInfoW(request.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr) &&
        status >= kFirstErrorStatus) {
        why = cp("ответ ") + std::to_string(status);
        answered = false;
    }
    return answered;
}

}  // namespace tivar::sys
