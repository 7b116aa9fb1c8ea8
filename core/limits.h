// Reports of the interpreter's fixed limits: a run-time table that is full
// (it names the table and how many records it holds), and the depth of user
// action calls.
#pragma once
#include <string>

namespace tivar {

// The most user actions that may be active at once (calls inside calls); a
// call beyond it is reported and not entered.
constexpr int kCallDepthLimit = 100000;

// "Недостаточно памяти." naming the full table and its limit; each table is
// reported once per program load. Returns rc::kNone.
int reportTableFull(const char* table, unsigned long long limit);
// Forgets which tables were reported (a new program load).
void resetTableFullReports();

}  // namespace tivar
