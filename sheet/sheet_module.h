// The spreadsheet module's installer: its record maker, reset, and member
// dispatcher (sheet_module.cpp).
#pragma once
#include "core/symbols.h"

namespace tivar {

void installSheetModule(OperationHandler* table, ModuleDispatcher* dispatchers);

// The dispatcher: the member named by currentMember of the sheet of
// currentInstance, in the language in force (a few Russian words in both).
int dispatchSheet();

// The record maker and the reset when the parent window closes.
void makeSheetRecord(int instance, int typeIndex);
void resetSheetRecord(int typeIndex);

}  // namespace tivar
