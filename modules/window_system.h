// The window operations the shared member families and the close cascade
// need. modules/window_system_win32.cpp does them with Win32; the native
// build's stand-in does nothing (its modules never have a window), so the
// families keep their records the same way in both builds.
#pragma once
#include <cstdint>

#include "modules/control_record.h"

namespace tivar::ws {

void moveWindow(std::uintptr_t w, int left, int top, int width, int height);  // with repaint
void updateWindow(std::uintptr_t w);
std::uintptr_t createFont(const FontDescription& f);  // 0 when none was made
void deleteObject(std::uintptr_t object);
void sendFont(std::uintptr_t w, std::uintptr_t font);  // WM_SETFONT, redrawn
int verticalPixelsPerInch(std::uintptr_t w);           // of the window's display context
void showWindow(std::uintptr_t w, int command);
void enableWindow(std::uintptr_t w, int enable);
void setFocus(std::uintptr_t w);
void showPointer(int shape);  // 1-14, the system cursors
void destroyWindow(std::uintptr_t w);

}  // namespace tivar::ws
