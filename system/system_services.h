// The operating-system services behind the system module: GUIDs, the CD
// door, system colours and folders, the computer's name, shortcut files, the
// registry and web requests. Texts are CP1251 on both sides of this seam.
//
// tivar.exe (registry_win32.cpp, shell_win32.cpp, web_win32.cpp) uses the
// wide Win32 functions, so Cyrillic keys, values and folder names work on
// any system code page. The native runner (services_stub.cpp) has no
// registry, shell or internet library: the GUID, the computer's name and the
// temporary folder work, everything else fails or does nothing.
#pragma once
#include <cstdint>
#include <string>

namespace tivar::sys {

// The registry hives by the program's numbers (1-6); 0 names none, and every
// registry service fails for it without calling the system.
enum Hive : int {
    kNoHive = 0,
    kClassesRoot = 1,
    kCurrentUser,
    kLocalMachine,
    kUsers,
    kPerformanceData,
    kCurrentConfig
};

// How a registry service ended. Every service opens its key itself and
// closes it before it returns.
enum class RegistryStatus {
    Done,
    KeyNotOpened,  // the key (or its parent) could not be opened
    Failed,        // the key was open; the call on it failed
};

RegistryStatus createKey(int hive, const std::string& key);
// Stores `text` as a string value (REG_SZ), its terminating zero included.
RegistryStatus setTextValue(int hive, const std::string& key, const std::string& name, const std::string& text);
// Deletes a key that has no subkeys.
RegistryStatus deleteKey(int hive, const std::string& key);
RegistryStatus deleteValue(int hive, const std::string& key, const std::string& name);
// The whole data of a value as text: strings up to their first zero (an
// expandable string as stored), a multi-string's items joined by CR LF,
// 32- and 64-bit numbers in decimal, other data as its bytes.
RegistryStatus readValue(int hive, const std::string& key, const std::string& name, std::string& text);
// The number of subkeys, or of values, of a key.
RegistryStatus countEntries(int hive, const std::string& key, bool subkeys, std::uint32_t& count);

// A new GUID in its registry form, {8-4-4-4-12} upper-case hexadecimal
// digits; false when none could be made.
bool newGuid(std::string& text);
// The CD drive's door.
void setCdDoor(bool open);
std::uint32_t systemColour(int index);
// Folder n (0-6) of "СистемнаяПапка"; false when n names none.
constexpr std::size_t kFolderLimit = 1024;
bool systemFolder(int n, std::string& path);
constexpr std::size_t kComputerNameLimit = 63;
std::string computerName();

// Saves a shortcut file that points to `target`; false when it could not be
// made or saved.
bool createShortcut(const std::string& file, const std::string& target, const std::string& description,
                    const std::string& folder);

// The program-wide internet handle: opened (again) by "УСТАНОВИТЬСОЕДИНЕНИЕ",
// closed again when the next program is loaded (and with the process).
bool openInternet();
void closeInternet();
bool internetIsOpen();
// Requests `address` (the answer is not kept); every handle of the request
// is closed again. False when the request failed or the server answered
// with an error status; `why` then tells the system's reason.
bool requestPage(const std::string& address, std::string& why);

}  // namespace tivar::sys
