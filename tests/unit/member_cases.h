// Member tests as rows {call, value, kind}: the calls run in order in one
// program, each result kept in a Variable of its own, then every row's value
// and kind checked (a failure names the row's call). A row without a value
// is checked only for a known member: a member the module does not have (or
// a routine that failed) gives the result code -1, a value of kind 255.
//
//   runMemberCases("Окно1 Это Модуль(\"Окно\"). Н Это Модуль(\"НАДПИСЬ\").",
//                  {{"Н:Лево()", "10"}, {"Н:Создать(Окно1)"}, {"Н:Родитель()", "Окно1", kText}});
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "codepage/cp1251.h"
#include "core/values.h"
#include "core/variables.h"
#include "tests/unit/support.h"

namespace tivar::test {

struct MemberCase {
    const char* call;             // a member call (UTF-8)
    const char* value = nullptr;  // the result as the program reads it as text ("10", "Окно1"); nullptr: any
    int kind = kNumber;           // kNumber, kText, or kInstance for a number of kind 1
};

constexpr int kUnknownMember = 255;  // the kind of the result code -1

// The Variable a row's result is kept in.
inline std::string memberCaseVariable(std::size_t i) { return "mcase" + std::to_string(i); }

// Runs `setup` and the rows in the start action of a program in Russian
// (or English), then checks every row.
inline void runMemberCases(const std::string& setup, std::initializer_list<MemberCase> rows, bool english = false) {
    std::string program = english ? "Action Begin().\n" : "Действие Начало().\n";
    program += setup + "\n";
    std::size_t i = 0;
    for (const MemberCase& row : rows) {
        ++i;
        program += memberCaseVariable(i) + " = " + row.call + ".\n";
    }
    program += english ? "EndAction.\n" : "КонецДействия.\n";
    runProgramText(program);
    i = 0;
    for (const MemberCase& row : rows) {
        ++i;
        std::string name = memberCaseVariable(i);
        int v = findVariable(cp(name), 0);
        if (!v) {
            ADD_FAILURE() << row.call << ": its result was never kept (the program stopped before it?)";
            continue;
        }
        if (!row.value) {
            EXPECT_NE(static_cast<int>(variableTable[v].kind), kUnknownMember) << row.call << ": an unknown member";
            continue;
        }
        EXPECT_EQ(variableText(name), row.value) << row.call;
        EXPECT_EQ(static_cast<int>(variableTable[v].kind), row.kind) << row.call;
    }
}

}  // namespace tivar::test
