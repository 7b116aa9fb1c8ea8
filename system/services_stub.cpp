// The system module's services in the native runner (see system_services.h).
// There is no registry, shell, MCI or internet library here: every registry
// call fails (so each member makes its report), a shortcut is never saved,
// a page is never requested, the CD door and the system colours are
// nothing. The GUID, the computer's name and the temporary folder work.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "codepage/cp1251.h"
#include "core/errors.h"
#include "system/system_services.h"

namespace tivar::sys {

RegistryStatus createKey(int, const std::string&) { return RegistryStatus::Failed; }
RegistryStatus setTextValue(int, const std::string&, const std::string&, const std::string&) {
    return RegistryStatus::KeyNotOpened;
}
RegistryStatus deleteKey(int, const std::string&) { return RegistryStatus::Failed; }
RegistryStatus deleteValue(int, const std::string&, const std::string&) { return RegistryStatus::KeyNotOpened; }
RegistryStatus readValue(int, const std::string&, const std::string&, std::string&) {
    return RegistryStatus::KeyNotOpened;
}
RegistryStatus countEntries(int, const std::string&, bool, std::uint32_t&) { return RegistryStatus::KeyNotOpened; }

// A random (version 4) GUID.
bool newGuid(std::string& text) {
    std::random_device source;
    unsigned char b[16];
    for (unsigned char& c : b) c = static_cast<unsigned char>(source());
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    char out[40];
    std::snprintf(out, sizeof out, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    text = out;
    return true;
}

void setCdDoor(bool) {}
std::uint32_t systemColour(int) { return 0; }

// Folder 5 is the temporary folder (TMP, else TMPDIR, else /tmp); the
// Windows folders 0-4 and 6 are empty here.
bool systemFolder(int n, std::string& path) {
    if (n < 0 || n > 6) return false;
    path.clear();
    if (n == 5) {
        const char* tmp = std::getenv("TMP");
        if (!tmp || !*tmp) tmp = std::getenv("TMPDIR");
        path = utf8ToCp1251(tmp && *tmp ? tmp : "/tmp");
    }
    return true;
}

std::string computerName() {
    char name[256] = "";
    if (gethostname(name, sizeof name - 1) != 0) return {};
    return toUpper(utf8ToCp1251(name));
}

bool createShortcut(const std::string&, const std::string&, const std::string&, const std::string&) { return false; }

bool openInternet() { return true; }
void closeInternet() {}
bool internetIsOpen() { return true; }
bool requestPage(const std::string&, std::string& why) {
    why = inProgramLanguage(cp("запросов нет в консольной версии"));
    return false;
}

}  // namespace tivar::sys
