// The system module in the native runner: the dispatcher's argument checks
// and hive report, the member words of each language, and the services that
// work here (GUIDs, the temporary folder) or fail with their report (the
// registry, shortcuts, web requests).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/variables.h"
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

TEST(SystemModule, MembersGivenTooFewArgumentsReportAndDoNothing) {
    const char* calls[] = {
        "р = С:СистемныйЦвет().",
        "р = С:СистемнаяПапка().",
        "р = С:СоздатьЯрлык(\"a.lnk\"; \"a.txt\"; \"\").",
        "р = С:УстановитьЗначение(2; \"Software\\A\"; \"Имя\").",
        "р = С:ПолучитьЗначение(2; \"Software\\A\").",
        "р = С:УдалитьРаздел(\"Software\\A\").",
        "р = С:ОТКРЫТЬСТРАНИЦУ().",
    };
    for (const char* call : calls) {
        // An earlier call leaves its texts in the argument buffers.
        auto shown = runRussian(std::string("х = С:СистемнаяПапка(5; 5; 5; 5).\n") + call);
        EXPECT_EQ(shown, std::vector<std::string>{"Неправильное количество параметров!"}) << call;
        EXPECT_EQ(variableText("р"), "0") << call;
    }
}

TEST(SystemModule, AHiveThatIsNoneIsReportedBeforeTheCallFails) {
    // The failed call's own report follows from the first: it is not shown.
    EXPECT_EQ(runRussian("р = С:СоздатьРаздел(9; \"Software\\A\")."),
              (std::vector<std::string>{"Не задан раздел реестра!"}));
    EXPECT_EQ(variableNumber("р"), 0);
}

// Without a registry every reader and writer fails with its own report.
TEST(SystemModule, RegistryMembersReportInTheNativeRunner) {
    struct Case {
        const char* call;
        const char* result;
        const char* report;
    };
    const Case cases[] = {
        {"р = С:СоздатьРаздел(2; \"Software\\A\").", "0", "Не удалось создать раздел реестра!"},
        {"р = С:УстановитьЗначение(2; \"Software\\A\"; \"Имя\"; \"x\").", "0", "Не удалось открыть раздел реестра Software\\A"},
        {"р = С:УдалитьРаздел(2; \"Software\\A\").", "0", "Не удалось удалить раздел реестра"},
        {"р = С:ПолучитьЗначение(2; \"Software\\A\"; \"Имя\").", "", "Не удалось открыть раздел реестра Software\\A"},
        {"р = С:КоличествоРазделов(2; \"Software\\A\").", "0", "Не удалось открыть раздел реестра Software\\A"},
        {"р = С:СоздатьЯрлык(\"a.lnk\"; \"a.txt\"; \"\"; \"\").", "0", "Не удалось создать ярлык a.lnk"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runRussian(c.call), std::vector<std::string>{c.report}) << c.call;
        EXPECT_EQ(variableText("р"), c.result) << c.call;
    }
}

TEST(SystemModule, GuidsFoldersAndTheLastArgumentsOfALongerCall) {
    setenv("TMP", "/tmp/системная", 1);
    auto shown = runRussian("г1 = С:СоздатьГУИД(). г2 = С:СоздатьГУИД(). п5 = С:СистемнаяПапка(5).\n"
                            "п = С:СистемнаяПапка(3; 5). п7 = С:СистемнаяПапка(7). н = С:НетТакого(1).");
    unsetenv("TMP");
    EXPECT_TRUE(shown.empty());
    std::string g1 = variableText("г1"), g2 = variableText("г2");
    EXPECT_NE(g1, g2);
    for (const std::string& g : {g1, g2}) {
        ASSERT_EQ(g.size(), 38u) << g;
        EXPECT_EQ(g.front(), '{');
        EXPECT_EQ(g.back(), '}');
        for (std::size_t dash : {9u, 14u, 19u, 24u}) EXPECT_EQ(g[dash], '-') << g;
        EXPECT_EQ(g.find_first_not_of("{}-0123456789ABCDEF"), std::string::npos) << g;
    }
    EXPECT_EQ(variableText("п5"), "/tmp/системная");
    EXPECT_EQ(variableText("п"), "/tmp/системная");  // the last argument is the folder's number
    EXPECT_NE(variableText("п7"), "/tmp/системная");  // 7 names no folder: nothing done
}

TEST(SystemModule, EnglishProgramsHaveTheirWordsAndTheFixedOnes) {
    runProgramText(
        "// Action Begin\nAction Begin(). S Is Module(\"SYSTEM\").\n"
        "g = S:СоздатьГУИД(). f = S:SystemFolder(5). x = S:УстановитьЗначение(2; \"Software\\A\"; \"Name\"; \"v\").\n"
        "p = S:ОТКРЫТЬСТРАНИЦУ(\"page\"). c = S:CreateValue(2; \"Software\\A\").\nEndAction.\n");
    EXPECT_EQ(variableText("g").size(), 38u);
    EXPECT_FALSE(variableText("f").empty());
    // The Russian-only writer is no member in English: no call, no report;
    // the reports are in English.
    EXPECT_EQ(reports(), (std::vector<std::string>{"Can't open the page page (no requests in the console runner)",
                                                   "Can't create the registry key!"}));
    EXPECT_EQ(variableNumber("p"), 0);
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
