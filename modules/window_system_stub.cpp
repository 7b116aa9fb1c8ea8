// The window operations of the shared families in the native build: there
// are no windows, so nothing is done; the display has 96 pixels per inch.
#include "modules/window_system.h"

namespace tivar::ws {

void moveWindow(std::uintptr_t, int, int, int, int) {}
void updateWindow(std::uintptr_t) {}
std::uintptr_t createFont(const FontDescription&) { return 0; }
void deleteObject(std::uintptr_t) {}
void sendFont(std::uintptr_t, std::uintptr_t) {}
int verticalPixelsPerInch(std::uintptr_t) { return 96; }
void showWindow(std::uintptr_t, int) {}
void enableWindow(std::uintptr_t, int) {}
void setFocus(std::uintptr_t) {}
void showPointer(int) {}
void destroyWindow(std::uintptr_t) {}

}  // namespace tivar::ws
