// The per-instance records of the window-like modules (their portable part:
// handles are kept as plain numbers, so that the native build has the same
// records without any window) and the window module's own record.
#pragma once
#include <cstdint>
#include <string>

#include "core/codes.h"

namespace tivar {

// A logical font description, field for field the Win32 LOGFONT (the face
// name is CP1251, NUL-terminated).
struct FontDescription {
    std::int32_t height = 0, width = 0, escapement = 0, orientation = 0, weight = 0;
    std::uint8_t italic = 0, underline = 0, strikeOut = 0, charSet = 0, outPrecision = 0, clipPrecision = 0,
                 quality = 0, pitchAndFamily = 0;
    char faceName[32] = {};
};

// The declaration default: "Verdana", height -11, weight 400, the default
// character set, clip precision and quality.
FontDescription defaultFont();
void setFaceName(FontDescription& f, const std::string& face);

// What every window-like record holds. A module's record derives from it.
struct ControlRecord {
    virtual ~ControlRecord() = default;
    std::uintptr_t window = 0;                              // the Win32 window; 0 until created
    std::uint16_t parent = 0;                               // typeIndex of the parent window; 0 before "Создать"
    std::int32_t instance = 0;                              // the ModuleTable entry
    std::int16_t left = 0, top = 0, width = 0, height = 0;  // pixels, in the parent's client area
    FontDescription font;
    std::uintptr_t fontHandle = 0;
    std::int32_t visible = 0;  // the value last given to "Видимость"
    std::int32_t enabled = 0;  // the value last given to "Доступность"
};

struct Rect32 {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The window module's record.
struct WindowRecord : ControlRecord {
    std::string picturePath;        // the bitmap last given to "Картинка" (up to 1024 bytes)
    std::int32_t backColor = -1;    // -1: the system's button-face colour
    std::int32_t shown = 0;         // 1 after "Показать"; read by the close cascade
    std::int32_t pictureShown = 0;  // 1 after "Картинка" copied a bitmap to the surface
    std::uintptr_t surface = 0;     // memory context of the drawing surface
    Rect32 drawnArea{-1, -1, -1, -1};
    std::uintptr_t backBrush = 0;
    std::uint32_t penStyle = 0;  // the pen's LOGPEN: style, width, colour
    std::int32_t penWidth = 1;
    std::uint32_t penColor = 0;
    std::uintptr_t penHandle = 0;
    std::uint32_t foreColor = 0;
    std::uint32_t redraw = 0;
    std::int32_t textX = 0, textY = 0;
    std::int32_t lineWidth = 1;
    std::uint32_t popupForm = 0;
    std::int32_t hasMaximize = 1, hasMinimize = 1;
    std::uintptr_t surfaceOldBitmap = 0, surfaceBitmap = 0;
};

constexpr int kSurfaceSize = 1920;
constexpr std::size_t kPicturePathLimit = 1024;

}  // namespace tivar
