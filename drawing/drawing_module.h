// The drawing module ("РИСОВАНИЕ", ModuleType 20, the same word in both
// languages): its record, its record maker and its member dispatcher. The
// members draw on the drawing surface of the window the drawing is attached
// to (through drawing/canvas.h) and add what they touched to the surface's
// bounds, so that the window repaints it.
#pragma once
#include <cstdint>

#include "core/symbols.h"
#include "drawing/canvas.h"
#include "drawing/colour.h"
#include "modules/control_record.h"

namespace tivar {

struct DrawingRecord : ControlRecord {
    // The record of the window attached by "СОЗДАТЬ" (its typeIndex is in
    // `parent`). Its surface is looked up at every call, so a drawing whose
    // window has closed (surface gone, record reset or replaced) draws nothing.
    const WindowRecord* attached = nullptr;
    std::uint32_t colour = colour::kOpaqueBlack;
    std::int32_t lineWidth = 1;
    std::int32_t smoothing = 0;  // "ПЛАВНОСТЬ": 0 anti-aliased, any other value not
    canvas::Font textFont;       // face "Arial" at declaration
};

// The longest face name "ШРИФТ" keeps.
constexpr std::size_t kFontFaceLimit = 255;

// Registers the dispatcher and the record maker of ModuleType 20.
void installDrawingModule(OperationHandler* table, ModuleDispatcher* dispatchers);

int dispatchDrawing();

}  // namespace tivar
