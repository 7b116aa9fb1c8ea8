// The toolbar (type 16, "ПАНЕЛЬИНСТРУМЕНТОВ" / "TOOLBAR"): a flat button bar
// with images, highlight images and tooltips along the top of a window. Its
// record and members (toolbar.cpp) are the same in both builds; the window
// operations are Win32 in tivar.exe (toolbar_win32.cpp) and only keep the
// record in the native build (toolbar_stub.cpp).
#pragma once
#include <cstdint>
#include <string>

#include "core/symbols.h"
#include "modules/control_record.h"

namespace tivar {

void installToolbarModule(OperationHandler* table, ModuleDispatcher* dispatchers);

constexpr int kToolbarButtonLimit = 31;    // command numbers 1-31 (slots 0-31)
constexpr std::size_t kTooltipLimit = 79;  // characters of a tooltip

struct ToolbarRecord : ControlRecord {
    bool created = false;
    std::uintptr_t tooltipWindow = 0;
    std::string tooltips[kToolbarButtonLimit + 1];
    std::int32_t images[kToolbarButtonLimit + 1] = {};      // normal image per command number
    std::int32_t highlights[kToolbarButtonLimit + 1] = {};  // highlight image per command number (0 = none)
    std::int32_t buttonCount = 0;                           // the last command number handed out
    std::int32_t imageCount = 0;                            // images added so far
};

int toolbarDispatcher();
void makeToolbarRecord(int instance, int typeIndex);
void resetToolbarRecord(int typeIndex);

// How an image file is loaded, by the last three characters of its name.
enum class ImageKind { None, Bitmap, Icon };
ImageKind imageKindOf(const std::string& path);

namespace tb {

bool create(ToolbarRecord& r, const WindowRecord& parent);
// A button with command number `command` and its label (none when empty),
// or a separator; the bar resized and shown.
void addButton(ToolbarRecord& r, const std::string& text, bool separator, int command);
// Adds the image of the file to the bar's images: its index, -1 when none.
int addImage(ToolbarRecord& r, const std::string& path, ImageKind kind);
void changeImage(ToolbarRecord& r, int command, int image);
void enableButton(ToolbarRecord& r, int command, bool enable);
void checkButton(ToolbarRecord& r, int command, bool pressed);
// Deletes the first button; the number of buttons left.
int deleteFirstButton(ToolbarRecord& r);
int buttonCount(const ToolbarRecord& r);
Rect32 screenRect(const ToolbarRecord& r);
void install();  // the notifications of the "Window" procedure

}  // namespace tb

}  // namespace tivar
