// The controls' window operations in the native build: no control ever has a
// window, so they do nothing and read nothing; creation succeeds so that the
// record is kept as in tivar.exe, and "Открыть" still needs a readable file.
#include <fstream>

#include "modules/controls.h"

namespace tivar::co {

std::uint32_t systemColour(int index) {
    switch (index) {
    case kWindowColour: return 0xFFFFFF;
    case kButtonFaceColour: return 0xF0F0F0;
    default: return 0;
    }
}
std::uintptr_t nullBrush() { return 0; }
std::uintptr_t whiteBrush() { return 0; }
std::uintptr_t solidBrush(std::uint32_t) { return 0; }
void releaseBrush(std::uintptr_t) {}
void install() {}
bool createLabel(LabelRecord&, const WindowRecord&) { return true; }
bool createButton(ButtonRecord&, const WindowRecord&) { return true; }
bool createTextBox(TextBoxRecord&, const WindowRecord&) { return true; }
bool createChoice(ChoiceRecord&, const WindowRecord&, bool) { return true; }
bool createPicture(PictureRecord&, const WindowRecord&) { return true; }
void releasePicture(std::uintptr_t) {}
bool createList(ListRecord&, const WindowRecord&) { return true; }
bool createCombo(ComboRecord&, const WindowRecord&) { return true; }
std::intptr_t sendText(std::uintptr_t, unsigned, std::uintptr_t, const std::string&) { return 0; }
std::string itemText(std::uintptr_t, unsigned, unsigned, std::int32_t) { return {}; }
void pictureButton(ButtonRecord&, const WindowRecord&) {}
std::string text(std::uintptr_t, std::size_t) { return {}; }
void setText(std::uintptr_t, const std::string&) {}
std::intptr_t send(std::uintptr_t, unsigned, std::uintptr_t, std::intptr_t) { return 0; }
void selection(std::uintptr_t, std::int32_t& start, std::int32_t& end) { start = end = 0; }
void replaceSelection(std::uintptr_t, const std::string&) {}
void invalidate(std::uintptr_t) {}
bool loadFile(std::uintptr_t, const std::string& path) { return std::ifstream(path, std::ios::binary).good(); }
bool saveFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return static_cast<bool>(out);
}

}  // namespace tivar::co
