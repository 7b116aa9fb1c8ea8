// The window module (type 1, "ОКНО" / "WINDOW"): its installer, its
// dispatcher, and the window operations its members use. The member
// routines (window_module.cpp) keep the record in both builds; the
// operations are Win32 in tivar.exe (window_ops_win32.cpp) and do nothing in
// the native build (window_ops_stub.cpp), where windows never exist.
#pragma once
#include <cstdint>
#include <string>

#include "core/symbols.h"
#include "modules/control_record.h"

namespace tivar {

// Registers the window module, the framework's hooks of the event routing
// and, in tivar.exe, the window procedure and the main loop's routing.
void installWindowModules(OperationHandler* table, ModuleDispatcher* dispatchers);

int windowDispatcher();
// The record maker (at declaration the window is created at once).
void makeWindowRecord(int instance, int typeIndex);
// Reset after a close or before a re-creation: off the modal stack, the
// surface and the font released, the defaults of a closed window back.
void resetWindowRecord(int typeIndex);

namespace wo {

// Hooks of the Win32 side (window procedure, main loop routing); nothing natively.
void install();

// Creates the window of the record (top-level, or a child of `parent` for
// "Подчинено") with its drawing surface and writes the handle into the
// record and its instance; false when it could not be made.
bool createWindow(WindowRecord& r, std::uintptr_t parent);
// Destroys the window if it still exists.
void destroyWindow(std::uintptr_t w);
// Releases the surface (the bitmap it held selected back), the font and the pen.
void releaseObjects(WindowRecord& r);

void show(WindowRecord& r, bool first);
std::string title(std::uintptr_t w);  // up to 255 characters
void setTitle(std::uintptr_t w, const std::string& text);
bool screenRect(std::uintptr_t w, Rect32& rect);
// Removes a caption button or a system-menu command; which: 0 minimize,
// 1 maximize, 2 close, 3 size.
void removeBox(std::uintptr_t w, int which);
void showCommand(std::uintptr_t w, int command);
void fillSurface(WindowRecord& r, std::int32_t colour);  // -1: the button-face colour
void selectPen(WindowRecord& r);                         // foreColor, lineWidth
void circle(WindowRecord& r, int x, int y, int radius);
void line(WindowRecord& r, int x1, int y1, int x2, int y2);
void rectangle(WindowRecord& r, int x1, int y1, int x2, int y2);
void point(WindowRecord& r, int x, int y);
void clear(WindowRecord& r);
void filledRectangle(WindowRecord& r, int x1, int y1, int x2, int y2);
void ellipse(WindowRecord& r, int x1, int y1, int x2, int y2, std::uint32_t colour);
void addBounds(WindowRecord& r, const Rect32& area);
void enableBounds(WindowRecord& r);
bool readBounds(WindowRecord& r, Rect32& area);
bool loadPicture(WindowRecord& r, const std::string& path);
void loadIcon(std::uintptr_t w, const std::string& path);
void drawText(WindowRecord& r, const std::string& text);
// false when the system has no layered windows
bool setTransparency(std::uintptr_t w, int alpha);
void centre(WindowRecord& r);
void invalidate(WindowRecord& r, const Rect32* area);  // nullptr: all, erased
void onTop(WindowRecord& r);
void bringToTop(std::uintptr_t w);

}  // namespace wo

}  // namespace tivar
