// The toolbar's window operations in the native build: no toolbar has a
// window, so the bar exists only as its record; an image is "added" when
// its file can be read, so that the record's indexes are kept as in tivar.exe.
#include <fstream>

#include "modules/toolbar.h"

namespace tivar::tb {

bool create(ToolbarRecord&, const WindowRecord&) { return true; }
void addButton(ToolbarRecord&, const std::string&, bool, int) {}
int addImage(ToolbarRecord& r, const std::string& path, ImageKind) {
    return std::ifstream(path, std::ios::binary).good() ? r.imageCount : -1;
}
void changeImage(ToolbarRecord&, int, int) {}
void enableButton(ToolbarRecord&, int, bool) {}
void checkButton(ToolbarRecord&, int, bool) {}
int deleteFirstButton(ToolbarRecord&) { return 0; }
int buttonCount(const ToolbarRecord&) { return 0; }
Rect32 screenRect(const ToolbarRecord&) { return {}; }
void install() {}

}  // namespace tivar::tb
