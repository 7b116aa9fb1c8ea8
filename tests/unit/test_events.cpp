// Event routing without windows: the event actions found by instance name
// and suffix, their parameters filled by event code, the event guard, the
// close decision, menu commands and the main loop's mouse handling. The
// window handles are numbers given to the instances by the test.
#include <gtest/gtest.h>

#include "core/events.h"
#include "core/executor.h"
#include "core/member_call.h"
#include "core/module_table.h"
#include "core/vocabulary.h"
#include "platform/platform.h"
#include "tests/unit/support.h"

using namespace tivar;
using namespace tivar::test;

namespace {

constexpr std::uintptr_t kWindow = 0x5000, kOther = 0x6000;

std::intptr_t at(int x, int y) { return (static_cast<std::intptr_t>(y) << 16) | x; }

// Runs the program (its start action declares the instances) and gives the
// instance held by `variable` the window handle w.
void start(const std::string& program, const char* variable = "Окно1", std::uintptr_t w = kWindow) {
    runProgramText(program);
    ASSERT_TRUE(boxes().empty()) << boxes()[0].text;
    int instance = static_cast<int>(variableNumber(variable));
    ASSERT_GE(instance, 1);
    moduleTable[static_cast<std::uint32_t>(instance)].window = w;
}

// An event action that writes its five parameters into «Р».
const char* const kFiveParameters =
    "Действие Окно1_МышьВниз(а; б; в; г; д). Р = а & \" \" & б & \" \" & в & \" \" & г & \" \" & д. "
    "КонецДействия.\n";

TEST(EventParameters, AreFilledByEventCode) {
    struct Case {
        int code;
        std::uintptr_t wParam;
        std::intptr_t lParam;
        const char* expected;
    } cases[] = {
        {event::kLeftDown, 8, at(20, 30), "1 8 20 30 0"},
        {event::kLeftUp, 0, at(65535, 1), "1 0 65535 1 0"},
        {event::kRightDown, 2, at(5, 6), "2 2 5 6 0"},
        {event::kRightUp, 0, at(5, 6), "2 0 5 6 0"},
        {event::kMiddleDown, 16, at(7, 8), "4 16 7 8 0"},
        {event::kMiddleUp, 0, at(7, 8), "4 0 7 8 0"},
        {event::kMouseMove, 1, at(3, 4), "1 1 3 4 0"},
        {event::kKeyDown, 65, 0x1E0001, "65 0 0 0 0"},  // key code, shift state
        {event::kKeyUp, 65, -1071841279, "65 -1071841279 0 0 0"},
        {event::kCharacter, 0xE0, 0, "-32 0 0 0 0"},  // a CP1251 letter as a signed byte
        {event::kControlClick, 0x00010007, 0, "7 0 0 0 0"},
        {event::kWindowClick, 1, at(1, 1), "0 0 0 0 0"},
        {event::kPaint, 1, 1, "0 0 0 0 0"},
    };
    for (const Case& c : cases) {
        start("Действие Начало(). Окно1 Это Модуль(\"Окно\"). Р = \"нет\". КонецДействия.\n" +
              std::string(kFiveParameters));
        EXPECT_EQ(raiseEvent(kWindow, suffix::kMouseDown, c.wParam, c.lParam, c.code), 0) << c.code;
        EXPECT_EQ(variableText("Р"), c.expected) << "code " << c.code;
    }
}

TEST(EventParameters, AnArrayElementPassesItsNumberFirst) {
    const std::string program =
        "Действие Начало(). Массив(Окна; 3). Окна[2] Это Модуль(\"Окно\"). Р = \"\". КонецДействия.\n"
        "Действие Окна_МышьВниз(а; б; в; г; д). Р = а & \" \" & б & \" \" & в & \" \" & г & \" \" & д. "
        "КонецДействия.\n";
    struct Case {
        int code;
        const char* expected;
    } cases[] = {
        {event::kLeftDown, "2 1 8 20 30"},
        {event::kRightDown, "2 8 20 30 0"},  // right and middle button down: no element number
        {event::kKeyDown, "2 8 20 0 0"},     // element, key code, repeat count
        {event::kWindowClick, "2 0 0 0 0"},
        {event::kControlClick, "2 8 0 0 0"},
    };
    for (const Case& c : cases) {
        runProgramText(program);
        ASSERT_TRUE(boxes().empty()) << boxes()[0].text;
        // The element's instance: the only window of the table.
        ASSERT_EQ(moduleTable.count, 1u);
        EXPECT_EQ(moduleTable[1].arrayNumber > 0, true);
        moduleTable[1].window = kWindow;
        raiseEvent(kWindow, suffix::kMouseDown, 8, at(20, 30), c.code);
        EXPECT_EQ(variableText("Р"), c.expected) << "code " << c.code;
    }
}

TEST(EventParameters, AParameterThatHeldATextBecomesANumber) {
    start(
        "Действие Начало(). Окно1 Это Модуль(\"Окно\"). КонецДействия.\n"
        "Действие Окно1_МышьВниз(а). Р = а + 1. а = \"текст\". КонецДействия.\n");
    raiseEvent(kWindow, suffix::kMouseDown, 0, 0, event::kLeftDown);
    raiseEvent(kWindow, suffix::kMouseDown, 0, 0, event::kLeftDown);
    EXPECT_EQ(variableNumber("Р"), 2);
}

TEST(RaiseEvent, EventsWithoutActionOrInstanceAreIgnored) {
    start(
        "Действие Начало(). Окно1 Это Модуль(\"Окно\"). Р = 0. КонецДействия.\n"
        "Действие Окно1_МышьВверх(). Р = 1. КонецДействия.\n");
    EXPECT_EQ(raiseEvent(kWindow, suffix::kMouseDown, 0, 0, event::kLeftDown), 1);
    EXPECT_EQ(raiseEvent(kOther, suffix::kMouseUp, 0, 0, event::kLeftUp), 1);
    EXPECT_EQ(raiseEvent(0, suffix::kMouseUp, 0, 0, event::kLeftUp), 1);
    EXPECT_EQ(variableNumber("Р"), 0);
    EXPECT_EQ(raiseEvent(kWindow, suffix::kMouseUp, 0, 0, event::kLeftUp), 0);
    EXPECT_EQ(variableNumber("Р"), 1);
    EXPECT_TRUE(boxes().empty());
}

// A dispatcher standing in for a module whose member lets Win32 deliver
// messages while it runs: the events it raises are nested in the action.
std::string seenInside;
int reentrantDispatcher() {
    seenInside += eventGuard ? "guard " : "open ";
    std::size_t frames = executor.callStack.size();
    int top = valueStack.top;
    seenInside += std::to_string(raiseEvent(kWindow, suffix::kMouseUp, 0, 0, event::kLeftUp)) + " ";
    seenInside += std::to_string(raiseEvent(kWindow, cp("_Щелк"), 0, 0, event::kWindowClick));
    // The member call's frame and slots are as they were.
    if (executor.callStack.size() != frames || valueStack.top != top) seenInside += " frames lost";
    numericResult = 42;
    return rc::kNumber;
}

TEST(RaiseEvent, TheGuardDropsNestedEventsButTheRussianClick) {
    start(
        "Действие Начало(). Окно1 Это Модуль(\"Окно\"). Р = \"\". КонецДействия.\n"
        "Действие Окно1_МышьВниз(). Р = Р & \"вниз \". х = Окно1:Проба(). Р = Р & х & \" конец\". КонецДействия.\n"
        "Действие Окно1_МышьВверх(). Р = Р & \"вверх \". КонецДействия.\n"
        "Действие Окно1_Щелк(). Р = Р & \"щелк \". КонецДействия.\n");
    dispatcherTable[mt::kWindow] = reentrantDispatcher;
    seenInside.clear();
    EXPECT_EQ(raiseEvent(kWindow, suffix::kMouseDown, 0, 0, event::kLeftDown), 0);
    EXPECT_EQ(seenInside, "guard 0 0");  // the mouse-up dropped, the click run
    // The nested click did not end the action that was running, and the
    // member's result arrived in it.
    EXPECT_EQ(variableText("Р"), "вниз щелк 42 конец");
    EXPECT_FALSE(eventGuard);
    EXPECT_TRUE(executor.callStack.empty());
    EXPECT_EQ(valueStack.top, 0);
}

TEST(RaiseEvent, AnEnglishClickDoesNotOpenTheGuard) {
    start(
        "Действие Начало(). Окно1 Это Модуль(\"Окно\"). Р = 0. КонецДействия.\n"
        "Действие Окно1_Click(). Р = 1. КонецДействия.\n");
    eventGuard = true;
    EXPECT_EQ(raiseEvent(kWindow, "_Click", 0, 0, event::kWindowClick), 0);
    EXPECT_EQ(variableNumber("Р"), 0);
    EXPECT_EQ(raiseEvent(kWindow, cp("_Щелк"), 0, 0, event::kWindowClick), 1);  // opens it; no such action
    EXPECT_FALSE(eventGuard);
}

TEST(RaiseEvent, TheCloseActionDecides) {
    const std::string declare = "Действие Начало(). Окно1 Это Модуль(\"Окно\"). Окно1:Показать(). КонецДействия.\n";
    struct Case {
        const char* action;
        int result;
        bool closed;
    } cases[] = {
        {"Действие Окно1_ПриЗакрытии(можно). можно = 0. КонецДействия.\n", 0, false},
        {"Действие Окно1_ПриЗакрытии(можно). можно = 1. КонецДействия.\n", 1, true},
        {"Действие Окно1_ПриЗакрытии(можно). можно = \"0\". КонецДействия.\n", 0, false},
        {"Действие Окно1_ПриЗакрытии(). КонецДействия.\n", 1, true},
        {"", 1, false},  // no action: the window procedure runs the cascade itself
    };
    for (const Case& c : cases) {
        start(declare + c.action);
        EXPECT_EQ(raiseEvent(kWindow, suffix::kClose, 0, 0, event::kClose), c.result) << c.action;
        EXPECT_EQ(moduleTable[1].inUse == 0, c.closed) << c.action;
        // The only shown window closed: the program ends.
        EXPECT_EQ(platform::quitPosted(), c.closed) << c.action;
    }
}

TEST(RaiseEvent, EndInsideAnEventEndsTheProgram) {
    start(
        "Действие Начало(). Окно1 Это Модуль(\"Окно\"). Р = \"\". КонецДействия.\n"
        "Действие Окно1_МышьВниз(). Р = \"вниз\". Конец. Р = \"дальше\". КонецДействия.\n");
    raiseEvent(kWindow, suffix::kMouseDown, 0, 0, event::kLeftDown);
    EXPECT_EQ(variableText("Р"), "вниз");
    EXPECT_TRUE(platform::quitPosted());
}

TEST(MenuCommand, ReachesTheMenuWhoseItemWasChosen) {
    // A pop-up menu declared before the main menu of the same window: each
    // command goes to its own menu only, with its own number; the main menu
    // gets no window events.
    start(
        "Действие Начало(). Окно1 Это Модуль(\"Окно\"). П Это Модуль(\"МЕНЮ\"). "
        "Г Это Модуль(\"ГлавноеМеню\"). Р = \"\". КонецДействия.\n"
        "Действие П_Щелк(н). Р = Р & \"п\" & н & \" \". КонецДействия.\n"
        "Действие Г_Щелк(н). Р = Р & \"г\" & н & \" \". КонецДействия.\n");
    auto instance = [](const char* name) { return static_cast<int>(variableNumber(name)); };
    moduleTable[static_cast<std::uint32_t>(instance("Г"))].window = kWindow;
    // A press on the window is the window's, not its main menu's, even
    // though the main menu holds the window's handle.
    raiseEvent(kWindow, suffix::kClick, 2, at(1, 1), event::kRightDown);
    raiseMenuCommand(2, kWindow);
    raisePopupCommand(instance("П"), 2);
    raiseMenuCommand(3, kOther);               // no main menu on that window
    raisePopupCommand(instance("Г"), 4);       // not a pop-up menu
    raisePopupCommand(instance("Г") + 40, 5);  // no such instance
    EXPECT_EQ(variableText("Р"), "г2 п2 ");
}

TEST(MainLoop, ALeftButtonRaisesMouseDownThenClick) {
    start(
        "Действие Начало(). Окно1 Это Модуль(\"Окно\"). Р = \"\". КонецДействия.\n"
        "Действие Окно1_МышьВниз(). Р = Р & \"вниз \". КонецДействия.\n"
        "Действие Окно1_Щелк(). Р = Р & \"щелк\". КонецДействия.\n");
    EXPECT_TRUE(routeLoopMessage(kWindow, message::kLeftDown, 1, at(2, 3)));
    EXPECT_EQ(variableText("Р"), "вниз щелк");
}

TEST(MainLoop, AButtonGetsNoClickFromTheLoop) {
    start(
        "Действие Начало(). Кн Это Модуль(\"КНОПКА\"). Р = \"\". КонецДействия.\n"
        "Действие Кн_МышьВниз(). Р = Р & \"вниз \". КонецДействия.\n"
        "Действие Кн_Щелк(). Р = Р & \"щелк\". КонецДействия.\n",
        "Кн");
    routeLoopMessage(kWindow, message::kLeftDown, 1, at(2, 3));
    EXPECT_EQ(variableText("Р"), "вниз ");
}

TEST(MainLoop, HoverRaisesOverForTheNewWindowAndOutForTheOld) {
    start(
        "Действие Начало(). Окно1 Это Модуль(\"Окно\"). Окно2 Это Модуль(\"Окно\"). Р = \"\". КонецДействия.\n"
        "Действие Окно1_ПриНаведенииМыши(). Р = Р & \"над1 \". КонецДействия.\n"
        "Действие Окно1_ПриОтводеМыши(). Р = Р & \"от1 \". КонецДействия.\n"
        "Действие Окно2_ПриНаведенииМыши(). Р = Р & \"над2 \". КонецДействия.\n"
        "Действие Окно2_ДвижениеМыши(а; б; в; г). Р = Р & \"движ\" & в & \",\" & г & \" \". КонецДействия.\n");
    moduleTable[static_cast<std::uint32_t>(variableNumber("Окно2"))].window = kOther;
    routeLoopMessage(kWindow, message::kMouseMove, 0, at(1, 1));
    routeLoopMessage(kWindow, message::kMouseMove, 0, at(2, 2));
    routeLoopMessage(kOther, message::kMouseMove, 0, at(5, 6));
    EXPECT_EQ(variableText("Р"), "над1 движ5,6 над2 от1 ");
    EXPECT_EQ(lastHoveredWindow, kOther);
}

}  // namespace
