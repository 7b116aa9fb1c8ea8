// The member dispatcher of the system module (see system_module.h): which
// member, its arguments, and the reports of the registry, shortcut and web
// members. Arguments are read as texts, numbers as integer arguments.
//
// A member called with fewer arguments than it takes reports and does
// nothing (it would otherwise read the texts of an earlier call, and a
// registry member would act on a key the program never named). Every
// registry member opens its own key and closes it again; a failure is
// reported and gives 0 (the empty text for "ПолучитьЗначение").
#include "system/system_module.h"

#include "codepage/cp1251.h"
#include "core/errors.h"
#include "core/member_arguments.h"
#include "core/member_call.h"
#include "core/values.h"
#include "modules/framework.h"
#include "modules/member_words.h"
#include "resources/word_ids.h"
#include "system/system_services.h"

namespace tivar {
namespace {

enum class Member {
    NewGuid,
    OpenCd,
    CloseCd,
    SystemColour,
    SystemFolder,
    ComputerName,
    CreateLink,
    CreateKey,
    SetValue,
    DeleteKey,
    DeleteValue,
    GetValue,
    CountSubkeys,
    CountValues,
    Connect,
    OpenPage,
    None
};

// In the order the members are looked for; the GUID and the two web members
// are fixed words of both languages, the three registry writers have no
// English word.
const MemberWords<Member> kMembers(
    {
        {Member::NewGuid, 0, "СоздатьГУИД"},
        {Member::OpenCd, wd::kOpenCD},
        {Member::CloseCd, wd::kCloseCD},
        {Member::SystemColour, wd::kSystemColor},
        {Member::SystemFolder, wd::kSystemFolder},
        {Member::ComputerName, wd::kComputerName},
        {Member::CreateLink, wd::kCreateLink},
        {Member::CreateKey, wd::kCreateValue},
        {Member::SetValue, wd::kUstanovitZnachenie},
        {Member::DeleteKey, wd::kUdalitRazdel},
        {Member::DeleteValue, wd::kUdalitZnachenie},
        {Member::GetValue, wd::kGetValue},
        {Member::CountSubkeys, wd::kNumberSubKeys},
        {Member::CountValues, wd::kNumberValues},
        {Member::Connect, 0, "УСТАНОВИТЬСОЕДИНЕНИЕ"},
        {Member::OpenPage, 0, "ОТКРЫТЬСТРАНИЦУ"},
    },
    Member::None);

// The number of arguments each member takes.
int argumentsTaken(Member m) {
    switch (m) {
    case Member::SystemColour:
    case Member::SystemFolder:
    case Member::OpenPage: return 1;
    case Member::CreateKey:
    case Member::DeleteKey:
    case Member::CountSubkeys:
    case Member::CountValues: return 2;
    case Member::DeleteValue:
    case Member::GetValue: return 3;
    case Member::CreateLink:
    case Member::SetValue: return 4;
    default: return 0;
    }
}

int text(std::string value) {
    textResult = std::move(value);
    return rc::kText;
}

// The hive of a registry member's first argument; a number that names none
// is reported, and the member goes on without a hive (its call then fails).
int hiveOf(int n) {
    std::int32_t h = integerInOrder(1, n);
    if (h >= sys::kClassesRoot && h <= sys::kCurrentConfig) return h;
    reportText(cp("Не задан раздел реестра!"));
    return sys::kNoHive;
}

int keyNotOpened(const std::string& key) {
    reportTextWithDetail(cp("Не удалось открыть раздел реестра "), key);
    return resultNumber(0);
}

int failed(const char* utf8) {
    reportText(cp(utf8));
    return resultNumber(0);
}

int createKey() {
    int hive = hiveOf(2);
    if (sys::createKey(hive, textInOrder(2, 2)) != sys::RegistryStatus::Done)
        return failed("Не удалось создать раздел реестра!");
    return resultNumber(1);
}

int setValue() {
    int hive = hiveOf(4);
    const std::string& key = textInOrder(2, 4);
    switch (sys::setTextValue(hive, key, textInOrder(3, 4), textInOrder(4, 4))) {
    case sys::RegistryStatus::Done: return resultNumber(1);
    case sys::RegistryStatus::KeyNotOpened: return keyNotOpened(key);
    case sys::RegistryStatus::Failed: break;
    }
    return failed("Не удалось создать параметр реестра!");
}

int deleteKey() {
    int hive = hiveOf(2);
    if (sys::deleteKey(hive, textInOrder(2, 2)) != sys::RegistryStatus::Done)
        return failed("Не удалось удалить раздел реестра");
    return resultNumber(1);
}

int deleteValue() {
    int hive = hiveOf(3);
    const std::string& key = textInOrder(2, 3);
    switch (sys::deleteValue(hive, key, textInOrder(3, 3))) {
    case sys::RegistryStatus::Done: return resultNumber(1);
    case sys::RegistryStatus::KeyNotOpened: return keyNotOpened(key);
    case sys::RegistryStatus::Failed: break;
    }
    return failed("Не удалось создать параметр реестра!");  // the same words as for setting
}

int getValue() {
    int hive = hiveOf(3);
    std::string key = textInOrder(2, 3), data;
    switch (sys::readValue(hive, key, textInOrder(3, 3), data)) {
    case sys::RegistryStatus::Done: break;
    case sys::RegistryStatus::KeyNotOpened:
        reportTextWithDetail(cp("Не удалось открыть раздел реестра "), key);
        return text({});
    case sys::RegistryStatus::Failed: reportText(cp("Не удалось получить значение реестра!")); return text({});
    }
    if (data.size() > kSlotTextLimit) {
        reportText(cp("Слишком длинная строка. "));
        return text({});
    }
    return text(std::move(data));
}

int countEntries(bool subkeys) {
    int hive = hiveOf(2);
    const std::string& key = textInOrder(2, 2);
    std::uint32_t count = 0;
    switch (sys::countEntries(hive, key, subkeys, count)) {
    case sys::RegistryStatus::Done: return resultNumber(count);
    case sys::RegistryStatus::KeyNotOpened: return keyNotOpened(key);
    case sys::RegistryStatus::Failed: break;
    }
    return failed("Не удалось получить значение реестра!");
}

int createLink() {
    const std::string& file = textInOrder(1, 4);
    if (!sys::createShortcut(file, textInOrder(2, 4), textInOrder(3, 4), textInOrder(4, 4))) {
        reportTextWithDetail(cp("Не удалось создать ярлык "), file);
        return resultNumber(0);
    }
    return resultNumber(1);
}

int connect() {
    if (!sys::openInternet()) return failed("Не удалось установить соединение с интернетом!");
    return resultNumber(1);
}

// The address as a report shows it: a password written into it
// ("http://name:password@host/") is shown as "***".
std::string addressForReport(const std::string& address) {
    std::size_t scheme = address.find("://");
    std::size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    std::size_t end = address.find_first_of("/?#", start);
    if (end == std::string::npos) end = address.size();
    std::size_t at = address.rfind('@', end);
    if (at == std::string::npos || at < start || at >= end) return address;
    std::size_t colon = address.find(':', start);
    if (colon == std::string::npos || colon > at) return address;
    return address.substr(0, colon + 1) + "***" + address.substr(at);
}

// A request before any "УСТАНОВИТЬСОЕДИНЕНИЕ" opens the connection itself.
int openPage() {
    const std::string& address = textInOrder(1, 1);
    if (!sys::internetIsOpen() && !sys::openInternet()) return failed("Не удалось установить соединение с интернетом!");
    std::string why, shown = addressForReport(address);
    if (!sys::requestPage(address, why)) {
        reportTextWithDetail(cp("Не удалось открыть страницу "), why.empty() ? shown : shown + " (" + why + ")");
        return resultNumber(0);
    }
    return resultNumber(1);
}

int systemFolder() {
    std::string path;
    if (!sys::systemFolder(integerInOrder(1, 1), path)) return kDone;
    if (path.size() > sys::kFolderLimit) path.resize(sys::kFolderLimit);
    return text(std::move(path));
}

int newGuid() {
    std::string guid;
    if (sys::newGuid(guid)) textResult = std::move(guid);
    return rc::kText;  // without a new GUID the text result is left as it was
}

}  // namespace

int systemDispatcher() {
    Member m = kMembers.find(currentMember);
    if (argumentCount < argumentsTaken(m)) return reportText(cp("Неправильное количество параметров!"));
    switch (m) {
    case Member::NewGuid: return newGuid();
    case Member::OpenCd: sys::setCdDoor(true); return resultNumber(1);
    case Member::CloseCd: sys::setCdDoor(false); return resultNumber(1);
    case Member::SystemColour: return resultNumber(sys::systemColour(integerInOrder(1, 1)));
    case Member::SystemFolder: return systemFolder();
    case Member::ComputerName: {
        std::string name = sys::computerName();
        if (name.size() > sys::kComputerNameLimit) name.resize(sys::kComputerNameLimit);
        return text(std::move(name));
    }
    case Member::CreateLink: return createLink();
    case Member::CreateKey: return createKey();
    case Member::SetValue: return setValue();
    case Member::DeleteKey: return deleteKey();
    case Member::DeleteValue: return deleteValue();
    case Member::GetValue: return getValue();
    case Member::CountSubkeys: return countEntries(true);
    case Member::CountValues: return countEntries(false);
    case Member::Connect: return connect();
    case Member::OpenPage: return openPage();
    case Member::None: break;
    }
    return kDone;
}

void installSystemModule(OperationHandler*, ModuleDispatcher* dispatchers) {
    sys::closeInternet();
    dispatchers[mt::kSystem] = systemDispatcher;
}

}  // namespace tivar
