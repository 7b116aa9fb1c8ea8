// The window module's window operations in the native build: a window is
// never made, so the members keep and answer their record and draw nothing.
#include "modules/window_module.h"

namespace tivar::wo {

// Lets the member routines run where there are no windows. Because createWindow answers false and
// leaves the record's handle alone, creation reports 0 and Child answers 0. The other false
// answers steer the callers as well: sides are read from the record, a picture is never marked as
// shown, and Transparency answers 0.
void install() {}
bool createWindow(WindowRecord&, std::uintptr_t) { return false; }
void destroyWindow(std::uintptr_t) {}
// Nothing in this build creates these handles, so they are cleared without being freed.
void releaseObjects(WindowRecord& r) {
    r.surface = r.surfaceBitmap = r.surfaceOldBitmap = r.fontHandle = r.penHandle = 0;
}
void show(WindowRecord&, bool) {}
std::string title(std::uintptr_t) { return {}; }
void setTitle(std::uintptr_t, const std::string&) {}
bool screenRect(std::uintptr_t, Rect32&) { return false; }
void removeBox(std::uintptr_t, int) {}
void showCommand(std::uintptr_t, int) {}
void fillSurface(WindowRecord&, std::int32_t) {}
void selectPen(WindowRecord&) {}
void circle(WindowRecord&, int, int, int) {}
void line(WindowRecord&, int, int, int, int) {}
void rectangle(WindowRecord&, int, int, int, int) {}
void point(WindowRecord&, int, int) {}
void clear(WindowRecord&) {}
void filledRectangle(WindowRecord&, int, int, int, int) {}
void ellipse(WindowRecord&, int, int, int, int, std::uint32_t) {}
void addBounds(WindowRecord&, const Rect32&) {}
void enableBounds(WindowRecord&) {}
// With no bounds to read, Refresh keeps the drawnArea noted by the last figure.
bool readBounds(WindowRecord&, Rect32&) { return false; }
bool loadPicture(WindowRecord&, const std::string&) { return false; }
void loadIcon(std::uintptr_t, const std::string&) {}
void drawText(WindowRecord&, const std::string&) {}
bool setTransparency(std::uintptr_t, int) { return false; }
void centre(WindowRecord&) {}
void invalidate(WindowRecord&, const Rect32*) {}
void onTop(WindowRecord&) {}
void bringToTop(std::uintptr_t) {}

}  // namespace tivar::wo
