// The system module's report of a failed web request, which the native
// runner (where every request fails) can reach: the address is shown
// without its password. The module's own checks are held by the program
// test system_arguments, its services by system_ru and system_en.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/support.h"

using namespace tivar;
using namespace tivar::test;

namespace {

// The reports shown, without their question.
std::vector<std::string> reports() {
    std::vector<std::string> out;
    for (const Box& b : boxes()) out.push_back(b.text.substr(0, b.text.find('\n')));
    return out;
}

std::vector<std::string> runRussian(const std::string& body) {
    runProgramText("Действие Начало(). С Это Модуль(\"Система\").\n" + body + "\nКонецДействия.\n");
    return reports();
}

// A password written into an address never reaches the report; the rest of
// the address does.
TEST(SystemModule, AFailedRequestReportsItsAddressWithoutAPassword) {
    struct Case {
        const char* address;  // as the program writes it ("//" would start a comment)
        const char* shown;
    };
    const Case cases[] = {
        {"\"http:/\" & \"/anna:tajna@host:8080/a@b?x=1\"", "http://anna:***@host:8080/a@b?x=1"},
        {"\"ftp:/\" & \"/anna:@host\"", "ftp://anna:***@host"},
        {"\"http:/\" & \"/anna@host/p:q\"", "http://anna@host/p:q"},
        {"\"http:/\" & \"/host:81/mail@x\"", "http://host:81/mail@x"},
        {"\"host/page\"", "host/page"},
    };
    for (const Case& c : cases) {
        auto shown = runRussian(std::string("р = С:ОТКРЫТЬСТРАНИЦУ(") + c.address + ").");
        EXPECT_EQ(shown, std::vector<std::string>{std::string("Не удалось открыть страницу ") + c.shown +
                                                  " (запросов нет в консольной версии)"})
            << c.address;
        EXPECT_EQ(variableNumber("р"), 0) << c.address;
    }
}

}  // namespace
