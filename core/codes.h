// The numbers that stand for kinds everywhere in the tree: the module types
// of ModuleTable instances, and the result codes operation handlers and
// module dispatchers return to the executor.
#pragma once

namespace tivar {

// Module types.
namespace mt {
constexpr int kWindow = 1, kLabel = 2, kTable = 3, kButton = 4, kTextBox = 5, kPicture = 6, kMainMenu = 7, kList = 8,
              kCombo = 9, kCheck = 10, kOption = 11, kDialog = 12, kCalendar = 13, kSheet = 14, kSystem = 15,
              kToolbar = 16, kTree = 17, kMenu = 18, kObject = 19, kDrawing = 20;
constexpr int kFirst = kWindow, kLast = kDrawing;
// A module-file instance; «Модуль» gives 30 + the module file's number.
constexpr int kModuleFile = 30;

inline bool isModuleType(int type) { return type >= kFirst && type <= kLast; }
}  // namespace mt

// Result codes of handlers and dispatchers.
namespace rc {
constexpr int kInstanceNumber = 1;     // a number in NumericResult, of the kind of module instances (kInstance)
constexpr int kNumber = 2;             // a number in NumericResult
constexpr int kText = 3;               // a text in TextResult
constexpr int kTextKeepingNumber = 4;  // a text in TextResult; the slot keeps its number
constexpr int kNone = -1;              // no result: the arguments stay (also after a report)
constexpr int kStop = -999;            // this run of the executor ends
}  // namespace rc

}  // namespace tivar
