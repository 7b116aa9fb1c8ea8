// Printing and the preview of a spreadsheet ("Напечатать" / "Print",
// "Просмотр" / "PrintPreview"). sheet_print_win32.cpp prints through the
// standard print dialog; sheet_print_stub.cpp is the native build's
// stand-in (no printer, no preview window).
#pragma once
#include <cstdint>

#include "sheet/sheet_record.h"

namespace tivar {

// Prints the sheet; the member's result code: 1 (done), or 0 (nothing)
// when the print dialog is cancelled or fails.
int printSheet(SheetRecord& s);
// The same with the print dialog owned by window `owner` (the preview's),
// which stays disabled while the dialog is open.
int printSheetOwnedBy(SheetRecord& s, std::uintptr_t owner);
// Opens the preview window (nothing while one is open); done, or 0
// (nothing) when the window cannot be made.
int previewSheet(SheetRecord& s);

}  // namespace tivar
