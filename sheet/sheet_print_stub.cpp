// Printing and preview in the native build: there is no printer and no
// window, so nothing is printed or shown.
#include "sheet/sheet_print.h"

namespace tivar {

int printSheet(SheetRecord&) { return 1; }
int previewSheet(SheetRecord&) { return 1; }

}  // namespace tivar
