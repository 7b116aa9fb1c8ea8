// The simple controls a program places on a window: the label (type 2,
// "НАДПИСЬ" / "LABEL"), the push button (4, "КНОПКА" / "BUTTON"), the
// text box (5, "ТЕКСТ" / "EDITBOX"), the picture (6, "КАРТИНКА" /
// "PICTURE"), the list box (8, "СПИСОК" /
// "LISTBOX"), the drop-down combo box (9, "ВЫБОР" / "COMBOBOX"), the check box (10, "ФЛАЖОК" /
// "CHECKBOX") and the option button (11, "ПЕРЕКЛЮЧАТЕЛЬ" / "OPTIONBOX"). Their records and member routines
// (controls.cpp) are the same in both builds; the window operations they use
// are Win32 in tivar.exe (controls_win32.cpp) and do nothing in the native
// build (controls_stub.cpp), where a control keeps its record and has no
// window.
#pragma once
#include <cstdint>
#include <string>

#include "core/symbols.h"
#include "modules/control_record.h"

namespace tivar {

// Registers the record makers, dispatchers and resets of the three modules
// and, in tivar.exe, the colours the "Window" procedure gives them.
void installControlModules(OperationHandler* table, ModuleDispatcher* dispatchers);

struct LabelRecord : ControlRecord {
    std::uint32_t foreColor = 0;
    std::uint32_t backColor = 0;   // the system's button-face colour by default
    std::uintptr_t backBrush = 0;  // the stock null brush by default
};

struct ButtonRecord : ControlRecord {
    std::int32_t isDefault = 0;  // the default push button (used at "Создать")
    std::string picturePath;     // the bitmap of "Картинка" (kept for "Создать" when given before it)
    std::uintptr_t bitmap = 0;
};

struct TextBoxRecord : ControlRecord {
    std::uintptr_t backBrush = 0;  // the stock white brush by default
    std::uint32_t backColor = 0;   // the system's window colour by default
    std::uint32_t foreColor = 0;   // the system's window-text colour by default
    std::int32_t mask = 0;
    std::int32_t password = 0, multiline = 0, wrap = 0;  // used at "Создать"
    std::int32_t selStart = 0, selLength = 0;
};

// The picture: the image of picturePath is read once after each "Рисунок"
// (at the first repaint) and kept for the repaints after it; an unreadable
// file is reported once per "Рисунок".
struct PictureRecord : ControlRecord {
    std::string picturePath;     // up to 1024 bytes
    std::uintptr_t picture = 0;  // the loaded image; 0 when none
    bool loadTried = false;      // the image of picturePath has been loaded (or failed)
};

// The list box and the combo box keep their items in the control itself.
struct ListRecord : ControlRecord {};
struct ComboRecord : ControlRecord {};

// The check box and the option button: one record layout.
struct ChoiceRecord : ControlRecord {
    std::uintptr_t backBrush = 0;  // a solid brush of backColor, made at declaration
    std::uint32_t backColor = 0;   // the system's button-face colour by default
    std::uint32_t foreColor = 0;   // the system's window-text colour by default
};

int labelDispatcher();
int buttonDispatcher();
int textBoxDispatcher();
int pictureDispatcher();
int listDispatcher();
int comboDispatcher();
int checkBoxDispatcher();
int optionDispatcher();

// The record makers (the declaration defaults of each module).
void makeLabelRecord(int instance, int typeIndex);
void makeButtonRecord(int instance, int typeIndex);
void makeTextBoxRecord(int instance, int typeIndex);
void makePictureRecord(int instance, int typeIndex);
void makeListRecord(int instance, int typeIndex);
void makeComboRecord(int instance, int typeIndex);
void makeCheckBoxRecord(int instance, int typeIndex);
void makeOptionRecord(int instance, int typeIndex);

// The resets of the close cascade: window destroyed, font, brushes and
// bitmap released, position, size, font and colours back to the defaults.
void resetLabelRecord(int typeIndex);
void resetButtonRecord(int typeIndex);
void resetTextBoxRecord(int typeIndex);
void resetPictureRecord(int typeIndex);
void resetCheckBoxRecord(int typeIndex);
void resetOptionRecord(int typeIndex);

// The window operations of the controls.
namespace co {

// System colours by their Win32 index.
constexpr int kWindowColour = 5, kWindowTextColour = 8, kButtonFaceColour = 15, kButtonTextColour = 18;
std::uint32_t systemColour(int index);
std::uintptr_t nullBrush();
std::uintptr_t whiteBrush();
std::uintptr_t solidBrush(std::uint32_t colour);
// Deletes a brush unless it is a stock one.
void releaseBrush(std::uintptr_t brush);

// The colour handlers of the "Window" procedure (tivar.exe only).
void install();

// Creation inside the parent window (handle written into the record and
// its instance, font sent): false when the control could not be made.
bool createLabel(LabelRecord& r, const WindowRecord& parent);
bool createButton(ButtonRecord& r, const WindowRecord& parent);
bool createTextBox(TextBoxRecord& r, const WindowRecord& parent);
bool createPicture(PictureRecord& r, const WindowRecord& parent);
void releasePicture(std::uintptr_t picture);
bool createList(ListRecord& r, const WindowRecord& parent);
bool createCombo(ComboRecord& r, const WindowRecord& parent);
bool createChoice(ChoiceRecord& r, const WindowRecord& parent, bool option);
// Makes the button a picture button showing r.picturePath in its parent.
void pictureButton(ButtonRecord& r, const WindowRecord& parent);

std::string text(std::uintptr_t w, std::size_t limit);  // up to `limit` characters
void setText(std::uintptr_t w, const std::string& text);
std::intptr_t send(std::uintptr_t w, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
// The selection of an edit control (0-based start, end); 0, 0 without window.
void selection(std::uintptr_t w, std::int32_t& start, std::int32_t& end);
void replaceSelection(std::uintptr_t w, const std::string& text);
void invalidate(std::uintptr_t w);  // the whole control, erased
// A message whose lParam is a text (items added or inserted): the control's answer.
std::intptr_t sendText(std::uintptr_t w, unsigned message, std::uintptr_t wParam, const std::string& text);
// The text of item `index` (from 0) by the control's length and text messages.
std::string itemText(std::uintptr_t w, unsigned lengthMessage, unsigned textMessage, std::int32_t index);

// The text box's files: false when the file cannot be opened, read,
// created or written.
bool loadFile(std::uintptr_t w, const std::string& path);
bool saveFile(const std::string& path, const std::string& text);

}  // namespace co

}  // namespace tivar
