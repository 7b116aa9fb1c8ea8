// Printing and preview in the native build: there is no printer and no
// window, so nothing is printed or shown and the members give no value (as
// when the print dialog fails or the preview window cannot be made).
#include "sheet/sheet_print.h"

namespace tivar {

int printSheet(SheetRecord&) { return 0; }
int printSheetOwnedBy(SheetRecord&, std::uintptr_t) { return 0; }
int previewSheet(SheetRecord&) { return 0; }

}  // namespace tivar
