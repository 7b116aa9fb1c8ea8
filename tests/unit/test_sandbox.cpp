// The sandbox and the step budget the run-time fuzz targets rely on: a
// program run inside the sandbox touches no file outside its folder, starts
// no process and writes no more than its allowance; a program that loops
// for ever ends when its budget is spent.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/executor.h"
#include "platform/platform.h"
#include "platform/sandbox.h"
#include "tests/unit/support.h"

using namespace tivar;
using namespace tivar::test;
namespace stdfs = std::filesystem;

namespace {

std::string contents(const stdfs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Sandbox, AProgramTouchesNothingOutsideItsFolder) {
    char made[] = "/tmp/tivar-sandbox-XXXXXX";
    ASSERT_NE(mkdtemp(made), nullptr);
    const stdfs::path outer = made, inner = outer / "scratch";
    stdfs::create_directory(inner);
    std::ofstream(outer / "outside.txt") << "old";
    ASSERT_EQ(chdir(inner.c_str()), 0);
    platform::enterSandbox(100);

    const std::string outside = (outer / "outside.txt").string();
    runProgramText(
        "Действие Начало().\n"
        " ОткрытьФайл(\"..\\outside.txt\"; 0). а = Записать(0; \"new\").\n"
        " ОткрытьФайл(\"" +
        outside +
        "\"; 0). б = Записать(0; \"new\").\n"
        " в = ДлинаФайла(\"" +
        outside +
        "\"). г = ДлинаФайла(\"..\\outside.txt\").\n"
        " д = Удалить(\"../outside.txt\"). е = Копировать(\"../outside.txt\"; \"copy.txt\").\n"
        " ж = ИзменитьПапку(\"..\"). з = Запустить(\"touch started.txt\").\n"
        " ОткрытьФайл(\"here.txt\"; 0). з2 = Записать(0; \"inside\").\n"
        " т = \"0123456789\". т = т & т & т & т & т & т & т & т & т & т & т.\n"
        " ОткрытьФайл(\"big.txt\"; 0). к = Записать(0; т).\n"
        "КонецДействия.\n");
    EXPECT_EQ(contents(outer / "outside.txt"), "old");
    EXPECT_EQ(variableNumber("в"), -1);
    EXPECT_EQ(variableNumber("г"), -1);
    EXPECT_EQ(variableNumber("з"), 0);
    EXPECT_EQ(contents(inner / "here.txt"), "inside");  // inside its folder it works
    EXPECT_EQ(variableNumber("з2"), 1);
    EXPECT_EQ(variableNumber("к"), 0);                                  // 110 bytes, beyond the allowance
    EXPECT_EQ(std::distance(stdfs::directory_iterator(outer), {}), 2);  // outside.txt and scratch only
    EXPECT_FALSE(stdfs::exists(inner / "copy.txt"));
    EXPECT_FALSE(stdfs::exists(inner / "started.txt"));
    EXPECT_EQ(stdfs::current_path(), inner);
    stdfs::remove_all(outer);
}

TEST(StepBudget, AProgramThatNeverEndsEndsWhenItsBudgetIsSpent) {
    stepBudget = 10000;
    runProgramText("Действие Начало().\n к = 0. Пока 1. к = к + 1. КонецПока.\nКонецДействия.\n");
    EXPECT_EQ(stepBudget, 0);
    EXPECT_TRUE(platform::quitPosted());
    EXPECT_GT(variableNumber("к"), 100);
    EXPECT_LT(variableNumber("к"), 10000);
    stepBudget = -1;
}

}  // namespace
