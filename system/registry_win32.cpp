// The registry services of the system module (tivar.exe; see
// system_services.h): every call opens its key with the wide API, with the
// right it needs, and closes it before it returns.
#include <windows.h>

#include <cstring>
#include <vector>

#include "system/system_services.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_text.h"

namespace tivar::sys {
namespace {

HKEY rootOf(int hive) {
    switch (hive) {
    case kClassesRoot: return HKEY_CLASSES_ROOT;
    case kCurrentUser: return HKEY_CURRENT_USER;
    case kLocalMachine: return HKEY_LOCAL_MACHINE;
    case kUsers: return HKEY_USERS;
    case kPerformanceData: return HKEY_PERFORMANCE_DATA;
    case kCurrentConfig: return HKEY_CURRENT_CONFIG;
    default: return nullptr;
    }
}

// A key opened for one call, closed when the call ends.
class OpenedKey {
public:
    OpenedKey(int hive, const std::string& key, REGSAM access) {
        HKEY root = rootOf(hive);
        HKEY opened = nullptr;
        if (root && RegOpenKeyExW(root, wideText(key).c_str(), 0, access, &opened) == ERROR_SUCCESS) key_.reset(opened);
    }
    HKEY get() const { return key_.get(); }

private:
    win32::ScopedRegistryKey key_;
};

// The largest value data read (the registry itself keeps values far smaller).
constexpr DWORD kDataLimit = 64u << 20;

// Up to the first zero of `count` UTF-16 units.
std::wstring untilZero(const wchar_t* text, std::size_t count) {
    std::size_t n = 0;
    while (n < count && text[n] != L'\0') ++n;
    return std::wstring(text, n);
}

std::string dataAsText(DWORD type, const std::vector<BYTE>& data, DWORD size) {
    const wchar_t* units = reinterpret_cast<const wchar_t*>(data.data());
    std::size_t count = size / sizeof(wchar_t);
    switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
    case REG_LINK: return narrowText(untilZero(units, count));
    case REG_MULTI_SZ: {
        std::string joined;
        for (std::size_t at = 0; at < count && units[at] != L'\0';) {
            std::wstring item = untilZero(units + at, count - at);
            if (!joined.empty()) joined += "\r\n";
            joined += narrowText(item);
            at += item.size() + 1;
        }
        return joined;
    }
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN: {
        if (size < 4) break;
        std::uint32_t v;
        std::memcpy(&v, data.data(), 4);
        if (type == REG_DWORD_BIG_ENDIAN) v = (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
        return std::to_string(v);
    }
    case REG_QWORD: {
        if (size < 8) break;
        std::uint64_t v;
        std::memcpy(&v, data.data(), 8);
        return std::to_string(v);
    }
    default: break;
    }
    // Other data: its bytes, up to the first zero byte.
    std::size_t n = 0;
    while (n < size && data[n] != 0) ++n;
    return std::string(reinterpret_cast<const char*>(data.data()), n);
}

}  // namespace

RegistryStatus createKey(int hive, const std::string& key) {
    HKEY root = rootOf(hive);
    if (!root) return RegistryStatus::KeyNotOpened;
    HKEY made = nullptr;
    if (RegCreateKeyExW(root, wideText(key).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &made,
                        nullptr) != ERROR_SUCCESS)
        return RegistryStatus::Failed;
    RegCloseKey(made);
    return RegistryStatus::Done;
}

RegistryStatus setTextValue(int hive, const std::string& key, const std::string& name, const std::string& text) {
    OpenedKey k(hive, key, KEY_SET_VALUE);
    if (!k.get()) return RegistryStatus::KeyNotOpened;
    std::wstring data = wideText(text);
    DWORD bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));  // with its terminating zero
    if (RegSetValueExW(k.get(), wideText(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                       bytes) != ERROR_SUCCESS)
        return RegistryStatus::Failed;
    return RegistryStatus::Done;
}

RegistryStatus deleteKey(int hive, const std::string& key) {
    HKEY root = rootOf(hive);
    if (!root) return RegistryStatus::KeyNotOpened;
    return RegDeleteKeyW(root, wideText(key).c_str()) == ERROR_SUCCESS ? RegistryStatus::Done : RegistryStatus::Failed;
}

RegistryStatus deleteValue(int hive, const std::string& key, const std::string& name) {
    OpenedKey k(hive, key, KEY_SET_VALUE);
    if (!k.get()) return RegistryStatus::KeyNotOpened;
    return RegDeleteValueW(k.get(), wideText(name).c_str()) == ERROR_SUCCESS ? RegistryStatus::Done
                                                                             : RegistryStatus::Failed;
}

RegistryStatus readValue(int hive, const std::string& key, const std::string& name, std::string& text) {
    OpenedKey k(hive, key, KEY_QUERY_VALUE);
    if (!k.get()) return RegistryStatus::KeyNotOpened;
    std::wstring valueName = wideText(name);
    DWORD type = 0, size = 0;
    LONG r = RegQueryValueExW(k.get(), valueName.c_str(), nullptr, &type, nullptr, &size);
    if (r != ERROR_SUCCESS && r != ERROR_MORE_DATA) return RegistryStatus::Failed;
    // The size can change between the two calls (and some data tells none
    // beforehand): grow until the whole data fits.
    std::vector<BYTE> data(size + 2 * sizeof(wchar_t) > 256 ? size + 2 * sizeof(wchar_t) : 256);
    for (;;) {
        DWORD got = static_cast<DWORD>(data.size());
        r = RegQueryValueExW(k.get(), valueName.c_str(), nullptr, &type, data.data(), &got);
        if (r == ERROR_SUCCESS) {
            text = dataAsText(type, data, got);
            return RegistryStatus::Done;
        }
        if (r != ERROR_MORE_DATA || data.size() >= kDataLimit) return RegistryStatus::Failed;
        data.resize(data.size() * 2);
    }
}

RegistryStatus countEntries(int hive, const std::string& key, bool subkeys, std::uint32_t& count) {
    OpenedKey k(hive, key, KEY_QUERY_VALUE);
    if (!k.get()) return RegistryStatus::KeyNotOpened;
    DWORD keys = 0, values = 0;
    if (RegQueryInfoKeyW(k.get(), nullptr, nullptr, nullptr, &keys, nullptr, nullptr, &values, nullptr, nullptr,
                         nullptr, nullptr) != ERROR_SUCCESS)
        return RegistryStatus::Failed;
    count = subkeys ? keys : values;
    return RegistryStatus::Done;
}

}  // namespace tivar::sys
