// The label, button and text box: records, member routines, resets and the
// installer (see controls.h).
#include "modules/controls.h"

#include "core/checker.h"
#include "core/errors.h"
#include "core/member_arguments.h"
#include "core/member_call.h"
#include "core/module_table.h"
#include "core/values.h"
#include "modules/framework.h"
#include "modules/window_system.h"

namespace tivar {

namespace {

// Window messages the members send.
constexpr unsigned kCut = 0x300, kCopy = 0x301, kPaste = 0x302, kSetSel = 0xB1, kLineIndex = 0xBB,
                   kScrollCaret = 0xB7, kUndo = 0xC7, kLineFromChar = 0xC9, kSetReadOnly = 0xCF;
constexpr int kHide = 0, kShowNormal = 1;

constexpr std::size_t kLabelTextLimit = 4095, kBoxTextLimit = 131071, kSaveLimit = 1048559;


template <class R>
struct Member {
    int word;           // VocabularyString; 0 for a fixed word
    const char* fixed;  // the fixed word (UTF-8), both languages
    int (*run)(R& r);
};

// The member routine of the call in progress, tried in the table's order;
// -1 when the instance has no record of the module or the member is unknown.
template <class R, std::size_t N>
int dispatch(const Member<R> (&members)[N]) {
    ControlRecord* base = checkedRecord();
    R* r = dynamic_cast<R*>(base);
    if (!r) return -1;
    for (const Member<R>& m : members) {
        bool match = m.word ? memberIs(m.word) : memberIsFixed(cp(m.fixed));
        if (match) return m.run(*r);
    }
    return -1;
}

// The record's parent window, when the control has one.
WindowRecord* parentWindow(const ControlRecord& r) { return r.parent ? windowRecord(r.parent) : nullptr; }

// Resets the fields every control shares; false when the record is not of type R.
template <class R>
R* resetCommon(int type, int typeIndex) {
    ControlRecord* base = controlRecord(type, typeIndex);
    if (!base) return nullptr;
    if (base->window) ws::destroyWindow(base->window);
    if (base->fontHandle) ws::deleteObject(base->fontHandle);
    base->window = 0;
    base->fontHandle = 0;
    ControlRecord defaults;
    applyDeclarationDefaults(type, defaults);
    base->left = defaults.left;
    base->top = defaults.top;
    base->width = defaults.width;
    base->height = defaults.height;
    base->font = defaults.font;
    return dynamic_cast<R*>(base);
}

// --- label ---------------------------------------------------------------

// A write of a visible label is wrapped in hiding and showing it again, so
// that it repaints cleanly.
template <class F>
int hiddenWhileWritten(LabelRecord& r, bool writing, F write) {
    bool wrap = writing && r.visible != 0;
    if (wrap) ws::showWindow(r.window, kHide);
    int code = write();
    if (wrap) ws::showWindow(r.window, kShowNormal);
    return code;
}

int labelSide(LabelRecord& r, Side s) { return positionMember(r, s); }

const Member<LabelRecord> kLabelMembers[] = {
    {600, nullptr, [](LabelRecord& r) {
         if (r.window) return kDone;
         WindowRecord* parent = parentForCreate(r);
         if (!parent) return kDone;
         if (co::createLabel(r, *parent)) r.visible = 1;
         return kDone;
     }},
    {640, nullptr, [](LabelRecord& r) {
         if (argumentCount == 0) {
             textResult = co::text(r.window, kLabelTextLimit);
             return 3;
         }
         hiddenWhileWritten(r, true, [&] {
             co::setText(r.window, textFromLast(1));
             return 3;
         });
         return 3;
     }},
    {601, nullptr, [](LabelRecord& r) { return parentMember(r); }},
    {603, nullptr, [](LabelRecord& r) { return labelSide(r, Side::Top); }},
    {602, nullptr, [](LabelRecord& r) { return labelSide(r, Side::Left); }},
    {604, nullptr, [](LabelRecord& r) { return labelSide(r, Side::Width); }},
    {605, nullptr, [](LabelRecord& r) { return labelSide(r, Side::Height); }},
    {607, nullptr, [](LabelRecord& r) {
         // Hidden, the face is only stored: the font is made at the next
         // font member or at "Создать".
         if (r.visible == 0) {
             setFaceName(r.font, textFromLast(1));
             return kDone;
         }
         return hiddenWhileWritten(r, true, [&] { return fontNameMember(r, true); });
     }},
    {608, nullptr, [](LabelRecord& r) {
         return hiddenWhileWritten(r, argumentCount > 0, [&] { return fontSizeMember(r, false); });
     }},
    {609, nullptr, [](LabelRecord& r) {
         return hiddenWhileWritten(r, argumentCount == 1, [&] { return fontStyleMember(r, FontStyle::Bold); });
     }},
    {611, nullptr, [](LabelRecord& r) {
         return hiddenWhileWritten(r, argumentCount == 1, [&] { return fontStyleMember(r, FontStyle::Underline); });
     }},
    {612, nullptr, [](LabelRecord& r) {
         return hiddenWhileWritten(r, argumentCount == 1, [&] { return fontStyleMember(r, FontStyle::Strikeout); });
     }},
    {610, nullptr, [](LabelRecord& r) {
         return hiddenWhileWritten(r, argumentCount == 1, [&] { return fontStyleMember(r, FontStyle::Italic); });
     }},
    {614, nullptr, [](LabelRecord& r) { return enableMember(r, false); }},
    {613, nullptr, [](LabelRecord& r) { return visibilityMember(r, r.visible, false); }},
    // The colours repaint a visible label by hiding and showing it; a label
    // the program has hidden stays hidden.
    {630, nullptr, [](LabelRecord& r) {
         return hiddenWhileWritten(r, true, [&] {
             r.foreColor = static_cast<std::uint32_t>(integerFromLast(1));
             ws::updateWindow(r.window);
             return kDone;
         });
     }},
    {629, nullptr, [](LabelRecord& r) {
         if (argumentCount == 0) return resultNumber(r.backColor);
         double previous = r.backColor;
         hiddenWhileWritten(r, true, [&] {
             r.backColor = static_cast<std::uint32_t>(integerFromLast(1));
             co::releaseBrush(r.backBrush);
             r.backBrush = co::solidBrush(r.backColor);
             ws::updateWindow(r.window);
             return kDone;
         });
         return resultNumber(previous);
     }},
    {606, nullptr, [](LabelRecord& r) { return locationMember(r, true); }},
    {616, nullptr, [](LabelRecord&) { return mousePointerMember(); }},
};
const bool kLabelMembersListed = addFixedMemberWords(kLabelMembers);  // for the checker

// --- button --------------------------------------------------------------

int buttonSide(ButtonRecord& r, Side s) { return positionMember(r, s); }

const Member<ButtonRecord> kButtonMembers[] = {
    {600, nullptr, [](ButtonRecord& r) {
         if (r.window) return kDone;
         WindowRecord* parent = parentForCreate(r);
         if (!parent) return kDone;
         if (co::createButton(r, *parent)) {
             ws::updateWindow(r.window);
             // A bitmap given before the button existed is shown now.
             if (!r.picturePath.empty()) co::pictureButton(r, *parent);
         }
         return kDone;
     }},
    {621, nullptr, [](ButtonRecord& r) {
         if (argumentCount == 0) {
             textResult = co::text(r.window, kLabelTextLimit);
             return 3;
         }
         co::setText(r.window, textFromLast(1));
         ws::updateWindow(r.window);
         return 3;
     }},
    {601, nullptr, [](ButtonRecord& r) { return parentMember(r); }},
    {603, nullptr, [](ButtonRecord& r) { return buttonSide(r, Side::Top); }},
    {602, nullptr, [](ButtonRecord& r) { return buttonSide(r, Side::Left); }},
    {604, nullptr, [](ButtonRecord& r) { return buttonSide(r, Side::Width); }},
    {605, nullptr, [](ButtonRecord& r) { return buttonSide(r, Side::Height); }},
    {607, nullptr, [](ButtonRecord& r) {
         int code = fontNameMember(r, false);
         if (argumentCount > 0) ws::updateWindow(r.window);
         return code;
     }},
    {608, nullptr, [](ButtonRecord& r) {
         int code = fontSizeMember(r, false);
         if (argumentCount > 0) ws::updateWindow(r.window);
         return code;
     }},
    {609, nullptr, [](ButtonRecord& r) { return fontStyleMember(r, FontStyle::Bold); }},
    {611, nullptr, [](ButtonRecord& r) { return fontStyleMember(r, FontStyle::Underline); }},
    {612, nullptr, [](ButtonRecord& r) { return fontStyleMember(r, FontStyle::Strikeout); }},
    {610, nullptr, [](ButtonRecord& r) { return fontStyleMember(r, FontStyle::Italic); }},
    {614, nullptr, [](ButtonRecord& r) { return enableMember(r, true); }},
    {613, nullptr, [](ButtonRecord& r) { return visibilityMember(r, r.visible, true); }},
    {606, nullptr, [](ButtonRecord& r) { return locationMember(r, true); }},
    {638, nullptr, [](ButtonRecord& r) {
         r.picturePath = textFromLast(1).substr(0, kPicturePathLimit);
         // Before "Создать" there is no parent window: the path is kept and
         // the picture button made when the button is created.
         WindowRecord* parent = parentWindow(r);
         if (r.window && parent && parent->window) co::pictureButton(r, *parent);
         textResult = textFromLast(1);
         return 3;
     }},
    {615, nullptr, [](ButtonRecord& r) { return focusMember(r); }},
    {0, "ПОУМОЛЧАНИЮ", [](ButtonRecord& r) {
         if (argumentCount == 0) return resultNumber(r.isDefault);
         double previous = r.isDefault;
         r.isDefault = integerFromLast(1);
         return resultNumber(previous);
     }},
};
const bool kButtonMembersListed = addFixedMemberWords(kButtonMembers);  // for the checker

// --- text box ------------------------------------------------------------

int boxSide(TextBoxRecord& r, Side s) { return positionMember(r, s); }

// A setting used at "Создать": the previous value; without an argument it is read.
int creationSetting(std::int32_t& setting) {
    double previous = setting;
    if (argumentCount > 0) setting = integerFromLast(1);
    return resultNumber(previous);
}

int sendForOne(TextBoxRecord& r, unsigned message) {
    co::send(r.window, message, 0, 0);
    return resultNumber(1);
}

void applySelection(TextBoxRecord& r) {
    co::send(r.window, kSetSel, static_cast<std::uintptr_t>(r.selStart), r.selStart + r.selLength);
}

const Member<TextBoxRecord> kTextBoxMembers[] = {
    {600, nullptr, [](TextBoxRecord& r) {
         if (r.window) return kDone;
         WindowRecord* parent = parentForCreate(r);
         if (!parent) return kDone;
         co::createTextBox(r, *parent);
         return kDone;
     }},
    {640, nullptr, [](TextBoxRecord& r) {
         textResult = co::text(r.window, kBoxTextLimit);
         if (argumentCount > 0) co::setText(r.window, textFromLast(1));
         return 3;
     }},
    {602, nullptr, [](TextBoxRecord& r) { return boxSide(r, Side::Left); }},
    {603, nullptr, [](TextBoxRecord& r) { return boxSide(r, Side::Top); }},
    {604, nullptr, [](TextBoxRecord& r) { return boxSide(r, Side::Width); }},
    {605, nullptr, [](TextBoxRecord& r) { return boxSide(r, Side::Height); }},
    {607, nullptr, [](TextBoxRecord& r) { return fontNameMember(r, false); }},
    {608, nullptr, [](TextBoxRecord& r) { return fontSizeMember(r, false); }},
    {609, nullptr, [](TextBoxRecord& r) { return fontStyleMember(r, FontStyle::Bold); }},
    {611, nullptr, [](TextBoxRecord& r) { return fontStyleMember(r, FontStyle::Underline); }},
    {612, nullptr, [](TextBoxRecord& r) { return fontStyleMember(r, FontStyle::Strikeout, 1); }},
    {610, nullptr, [](TextBoxRecord& r) { return fontStyleMember(r, FontStyle::Italic, 1); }},
    {630, nullptr, [](TextBoxRecord& r) {
         if (argumentCount == 0) {
             numericResult = r.foreColor;
             return 1;  // a number of kind 1
         }
         r.foreColor = static_cast<std::uint32_t>(integerFromLast(1));
         co::invalidate(r.window);
         return kDone;
     }},
    {629, nullptr, [](TextBoxRecord& r) {
         if (argumentCount == 0) return resultNumber(r.backColor);
         r.backColor = static_cast<std::uint32_t>(integerFromLast(1));
         ws::showWindow(r.window, kHide);
         co::releaseBrush(r.backBrush);
         r.backBrush = co::solidBrush(r.backColor);
         ws::showWindow(r.window, kShowNormal);
         return kUnchanged;
     }},
    {614, nullptr, [](TextBoxRecord& r) { return enableMember(r, false); }},
    {613, nullptr, [](TextBoxRecord& r) { return visibilityMember(r, r.visible, false); }},
    {660, nullptr, [](TextBoxRecord& r) {
         co::send(r.window, kSetReadOnly, integerFromLast(1) != 0 ? 1 : 0, 0);
         return kDone;
     }},
    {661, nullptr, [](TextBoxRecord& r) {
         if (!co::loadFile(r.window, textFromLast(1))) return reportError(3);
         return kDone;
     }},
    {662, nullptr, [](TextBoxRecord& r) {
         std::string text = co::text(r.window, kSaveLimit);
         if (text.empty()) return kUnchanged;  // an existing file stays as it is
         if (!co::saveFile(textFromLast(1), text)) return reportError(3);
         return resultNumber(1);
     }},
    {606, nullptr, [](TextBoxRecord& r) { return locationMember(r, false); }},
    {615, nullptr, [](TextBoxRecord& r) { return focusMember(r); }},
    {663, nullptr, [](TextBoxRecord& r) { return creationSetting(r.password); }},
    {664, nullptr, [](TextBoxRecord& r) { return creationSetting(r.multiline); }},
    {90, nullptr, [](TextBoxRecord& r) { return sendForOne(r, kCopy); }},
    {665, nullptr, [](TextBoxRecord& r) { return sendForOne(r, kCut); }},
    {666, nullptr, [](TextBoxRecord& r) { return sendForOne(r, kPaste); }},
    {667, nullptr, [](TextBoxRecord& r) {
         std::int32_t start = 0, end = 0;
         if (argumentCount == 0) {
             co::selection(r.window, start, end);
             return resultNumber(start + 1.0);
         }
         r.selStart = integerFromLast(1) - 1;
         applySelection(r);
         co::send(r.window, kScrollCaret, 0, 0);
         return kUnchanged;
     }},
    {668, nullptr, [](TextBoxRecord& r) {
         std::int32_t start = 0, end = 0;
         co::selection(r.window, start, end);
         if (argumentCount == 0) return resultNumber(static_cast<double>(end) - start);
         r.selLength = integerFromLast(1);
         // Natively there is no selection to take the start from: the
         // record's start stands.
         if (r.window) r.selStart = start;
         applySelection(r);
         return kUnchanged;
     }},
    {669, nullptr, [](TextBoxRecord& r) {
         if (argumentCount > 0) {
             co::replaceSelection(r.window, textFromLast(1));
             return 3;
         }
         std::int32_t start = 0, end = 0;
         co::selection(r.window, start, end);
         std::string text = co::text(r.window, kBoxTextLimit);
         std::size_t from = start < 0 ? 0 : static_cast<std::size_t>(start);
         std::size_t to = end < start ? from : static_cast<std::size_t>(end);
         textResult = from < text.size() ? text.substr(from, to - from) : std::string();
         return 3;
     }},
    {670, nullptr, [](TextBoxRecord& r) { return creationSetting(r.wrap); }},
    {671, nullptr, [](TextBoxRecord& r) {
         if (argumentCount > 0) return resultNumber(-1);
         std::int32_t start = 0, end = 0;
         co::selection(r.window, start, end);
         return resultNumber(static_cast<double>(co::send(r.window, kLineFromChar, static_cast<std::uintptr_t>(start), 0)) + 1);
     }},
    {672, nullptr, [](TextBoxRecord& r) {
         if (argumentCount == 0) return kUnchanged;
         std::intptr_t line = co::send(r.window, kLineIndex, static_cast<std::uintptr_t>(integerFromLast(1) - 1), 0);
         return resultNumber(static_cast<double>(line) + 1);
     }},
    {673, nullptr, [](TextBoxRecord& r) { return sendForOne(r, kUndo); }},
    {0, "МАСКА", [](TextBoxRecord& r) { return creationSetting(r.mask); }},
};
const bool kTextBoxMembersListed = addFixedMemberWords(kTextBoxMembers);  // for the checker

// --- picture ---------------------------------------------------------------

const Member<PictureRecord> kPictureMembers[] = {
    {600, nullptr, [](PictureRecord& r) {
         if (r.window) return kDone;
         WindowRecord* parent = parentForCreate(r);
         if (parent) co::createPicture(r, *parent);
         return kDone;
     }},
    {601, nullptr, [](PictureRecord& r) { return parentMember(r); }},
    {602, nullptr, [](PictureRecord& r) { return positionMember(r, Side::Left); }},
    {603, nullptr, [](PictureRecord& r) { return positionMember(r, Side::Top); }},
    {604, nullptr, [](PictureRecord& r) { return positionMember(r, Side::Width); }},
    {605, nullptr, [](PictureRecord& r) { return positionMember(r, Side::Height); }},
    {606, nullptr, [](PictureRecord& r) { return locationMember(r, false); }},
    {674, nullptr, [](PictureRecord& r) {
         ws::showWindow(r.window, kHide);
         r.picturePath = textFromLast(1).substr(0, kPicturePathLimit);
         // The file is read again: a changed file shows.
         co::releasePicture(r.picture);
         r.picture = 0;
         r.loadTried = false;
         ws::showWindow(r.window, kShowNormal);
         return kDone;
     }},
    {613, nullptr, [](PictureRecord& r) { return visibilityMember(r, r.visible, false); }},
    {616, nullptr, [](PictureRecord&) { return mousePointerMember(); }},
};
const bool kPictureMembersListed = addFixedMemberWords(kPictureMembers);  // for the checker

// --- list box and combo box ------------------------------------------------

// The two controls' messages.
struct ItemMessages {
    unsigned add, remove, reset, setCurrent, getCurrent, count, textLength, text;
};
constexpr ItemMessages kListMessages{0x180, 0x182, 0x184, 0x186, 0x188, 0x18B, 0x18A, 0x189};
constexpr ItemMessages kComboMessages{0x143, 0x144, 0x14B, 0x14E, 0x147, 0x146, 0x149, 0x148};
constexpr unsigned kListInsert = 0x181;

// A control's answer as an item number (from 1): its error answer -1 gives 0.
// Without a window there are no items.
int itemNumber(const ControlRecord& r, std::intptr_t answer) {
    numericResult = r.window ? static_cast<double>(answer) + 1 : 0;
    return 1;  // a number of kind 1
}

template <class R>
int sideOfItems(R& r, Side s) { return positionMember(r, s); }

int addItem(ControlRecord& r, const ItemMessages& m) {
    co::sendText(r.window, m.add, 0, textFromLast(1));
    return kDone;
}
int clearItems(ControlRecord& r, const ItemMessages& m) {
    co::send(r.window, m.reset, 0, 0);
    return kDone;
}
int removeItem(ControlRecord& r, const ItemMessages& m) {
    co::send(r.window, m.remove, static_cast<std::uintptr_t>(integerFromLast(1) - 1), 0);
    return kDone;
}
int countItems(ControlRecord& r, const ItemMessages& m) {
    numericResult = static_cast<double>(co::send(r.window, m.count, 0, 0));
    return 1;
}
int itemText(ControlRecord& r, const ItemMessages& m, int k) {
    textResult = co::itemText(r.window, m.textLength, m.text, integerFromLast(k) - 1);
    return 3;
}

const Member<ListRecord> kListMembers[] = {
    {600, nullptr, [](ListRecord& r) {
         if (r.window) return kDone;
         WindowRecord* parent = parentForCreate(r);
         if (parent) co::createList(r, *parent);
         return kDone;
     }},
    {601, nullptr, [](ListRecord& r) { return parentMember(r); }},
    {602, nullptr, [](ListRecord& r) { return sideOfItems(r, Side::Left); }},
    {603, nullptr, [](ListRecord& r) { return sideOfItems(r, Side::Top); }},
    {604, nullptr, [](ListRecord& r) { return sideOfItems(r, Side::Width); }},
    {605, nullptr, [](ListRecord& r) { return sideOfItems(r, Side::Height); }},
    {607, nullptr, [](ListRecord& r) { return fontNameMember(r, false); }},
    {608, nullptr, [](ListRecord& r) {
         fontSizeMember(r, false);
         return 1;
     }},
    {609, nullptr, [](ListRecord& r) { return fontStyleMember(r, FontStyle::Bold, 1); }},
    {611, nullptr, [](ListRecord& r) { return fontStyleMember(r, FontStyle::Underline, 1); }},
    {612, nullptr, [](ListRecord& r) { return fontStyleMember(r, FontStyle::Strikeout, 1); }},
    {610, nullptr, [](ListRecord& r) { return fontStyleMember(r, FontStyle::Italic, 1); }},
    {614, nullptr, [](ListRecord& r) { return enableMember(r, false); }},
    {613, nullptr, [](ListRecord& r) {
         if (argumentCount == 0) {
             numericResult = r.visible;
             return 1;
         }
         visibilityMember(r, r.visible, false);
         return kDone;
     }},
    {680, nullptr, [](ListRecord& r) { return addItem(r, kListMessages); }},
    {636, nullptr, [](ListRecord& r) { return clearItems(r, kListMessages); }},
    {681, nullptr, [](ListRecord& r) { return removeItem(r, kListMessages); }},
    {682, nullptr, [](ListRecord& r) {
         if (argumentCount > 0)
             return itemNumber(r, co::send(r.window, kListMessages.setCurrent, static_cast<std::uintptr_t>(integerFromLast(1) - 1), 0));
         return itemNumber(r, co::send(r.window, kListMessages.getCurrent, 0, 0));
     }},
    {683, nullptr, [](ListRecord& r) {
         // Item n replaced: deleted, and the text inserted at its place.
         if (argumentCount < 2) return kDone;
         std::uintptr_t index = static_cast<std::uintptr_t>(integerFromLast(2) - 1);
         if (co::send(r.window, kListMessages.remove, index, 0) >= 0)
             co::sendText(r.window, kListInsert, index, textFromLast(1));
         return kDone;
     }},
    {640, nullptr, [](ListRecord& r) { return itemText(r, kListMessages, 1); }},
    {684, nullptr, [](ListRecord& r) { return countItems(r, kListMessages); }},
    {630, nullptr, [](ListRecord&) { return kDone; }},
    {629, nullptr, [](ListRecord&) { return kDone; }},
    {606, nullptr, [](ListRecord& r) { return locationMember(r, false); }},
    {615, nullptr, [](ListRecord& r) { return focusMember(r); }},
};
const bool kListMembersListed = addFixedMemberWords(kListMembers);  // for the checker

const Member<ComboRecord> kComboMembers[] = {
    {600, nullptr, [](ComboRecord& r) {
         if (r.window) return kDone;
         WindowRecord* parent = parentForCreate(r);
         if (parent) co::createCombo(r, *parent);
         return kDone;
     }},
    {601, nullptr, [](ComboRecord& r) { return parentMember(r); }},
    {603, nullptr, [](ComboRecord& r) { return sideOfItems(r, Side::Top); }},
    {602, nullptr, [](ComboRecord& r) { return sideOfItems(r, Side::Left); }},
    {604, nullptr, [](ComboRecord& r) { return sideOfItems(r, Side::Width); }},
    {605, nullptr, [](ComboRecord& r) { return sideOfItems(r, Side::Height); }},
    {607, nullptr, [](ComboRecord& r) { return fontNameMember(r, false); }},
    {608, nullptr, [](ComboRecord& r) {
         fontSizeMember(r, false);
         return 1;
     }},
    {609, nullptr, [](ComboRecord& r) { return fontStyleMember(r, FontStyle::Bold, 1); }},
    {611, nullptr, [](ComboRecord& r) { return fontStyleMember(r, FontStyle::Underline, 1); }},
    {612, nullptr, [](ComboRecord& r) { return fontStyleMember(r, FontStyle::Strikeout, 1); }},
    {610, nullptr, [](ComboRecord& r) { return fontStyleMember(r, FontStyle::Italic, 1); }},
    {614, nullptr, [](ComboRecord& r) { return enableMember(r, false); }},
    {613, nullptr, [](ComboRecord& r) { return visibilityMember(r, r.visible, false); }},
    {680, nullptr, [](ComboRecord& r) { return addItem(r, kComboMessages); }},
    {636, nullptr, [](ComboRecord& r) { return clearItems(r, kComboMessages); }},
    {681, nullptr, [](ComboRecord& r) { return removeItem(r, kComboMessages); }},
    {683, nullptr, [](ComboRecord& r) { return itemText(r, kComboMessages, 1); }},
    {685, nullptr, [](ComboRecord& r) { return itemNumber(r, co::send(r.window, kComboMessages.getCurrent, 0, 0)); }},
    {684, nullptr, [](ComboRecord& r) { return countItems(r, kComboMessages); }},
    {682, nullptr, [](ComboRecord& r) {
         if (argumentCount > 0) co::send(r.window, kComboMessages.setCurrent, static_cast<std::uintptr_t>(integerFromLast(1) - 1), 0);
         return itemNumber(r, co::send(r.window, kComboMessages.getCurrent, 0, 0));
     }},
    {630, nullptr, [](ComboRecord&) { return kDone; }},
    {629, nullptr, [](ComboRecord&) { return kDone; }},
    {639, nullptr, [](ComboRecord&) { return kDone; }},
    {606, nullptr, [](ComboRecord& r) { return locationMember(r, false); }},
    {615, nullptr, [](ComboRecord& r) { return focusMember(r); }},
};
const bool kComboMembersListed = addFixedMemberWords(kComboMembers);  // for the checker

// --- check box and option button -------------------------------------------

constexpr unsigned kGetCheck = 0xF0, kSetCheck = 0xF1;

// The caption: a write sets it and gives it back; without an argument
// the caption is read (the earlier call's text is never written).
int choiceCaption(ChoiceRecord& r) {
    if (argumentCount == 0) {
        textResult = co::text(r.window, kLabelTextLimit);
        return 3;
    }
    co::setText(r.window, textFromLast(1));
    textResult = textFromLast(1);
    return 3;
}

// Both modules share the routines; the option button's font size is a
// number of kind 1.
template <bool Option>
struct Choice {
    static int side(ChoiceRecord& r, Side s) { return positionMember(r, s); }
    static constexpr Member<ChoiceRecord> members[] = {
        {600, nullptr, [](ChoiceRecord& r) {
             if (r.window) return kDone;
             WindowRecord* parent = parentForCreate(r);
             if (parent) co::createChoice(r, *parent, Option);
             return kDone;
         }},
        {640, nullptr, [](ChoiceRecord& r) { return choiceCaption(r); }},
        {621, nullptr, [](ChoiceRecord& r) { return choiceCaption(r); }},
        {601, nullptr, [](ChoiceRecord& r) { return parentMember(r); }},
        {602, nullptr, [](ChoiceRecord& r) { return side(r, Side::Left); }},
        {603, nullptr, [](ChoiceRecord& r) { return side(r, Side::Top); }},
        {604, nullptr, [](ChoiceRecord& r) { return side(r, Side::Width); }},
        {605, nullptr, [](ChoiceRecord& r) { return side(r, Side::Height); }},
        {607, nullptr, [](ChoiceRecord& r) { return fontNameMember(r, false); }},
        {608, nullptr, [](ChoiceRecord& r) {
             int code = fontSizeMember(r, false);
             return Option ? 1 : code;
         }},
        {609, nullptr, [](ChoiceRecord& r) { return fontStyleMember(r, FontStyle::Bold, 1); }},
        {612, nullptr, [](ChoiceRecord& r) { return fontStyleMember(r, FontStyle::Strikeout, 1); }},
        {611, nullptr, [](ChoiceRecord& r) { return fontStyleMember(r, FontStyle::Underline, 1); }},
        {610, nullptr, [](ChoiceRecord& r) { return fontStyleMember(r, FontStyle::Italic, 1); }},
        {614, nullptr, [](ChoiceRecord& r) { return enableMember(r, false); }},
        {613, nullptr, [](ChoiceRecord& r) { return visibilityMember(r, r.visible, false); }},
        {682, nullptr, [](ChoiceRecord& r) {
             if (argumentCount > 0) co::send(r.window, kSetCheck, static_cast<std::uintptr_t>(integerFromLast(1)), 0);
             numericResult = static_cast<double>(co::send(r.window, kGetCheck, 0, 0));
             return 1;  // a number of kind 1
         }},
        {630, nullptr, [](ChoiceRecord& r) {
             if (argumentCount == 0) {
                 numericResult = r.foreColor;
                 return 1;
             }
             r.foreColor = static_cast<std::uint32_t>(integerFromLast(1));  // used at the next repaint
             return kDone;
         }},
        {629, nullptr, [](ChoiceRecord& r) {
             if (argumentCount == 0) return resultNumber(r.backColor);
             double previous = r.backColor;
             r.backColor = static_cast<std::uint32_t>(integerFromLast(1));
             ws::showWindow(r.window, kHide);
             co::releaseBrush(r.backBrush);
             r.backBrush = co::solidBrush(r.backColor);
             ws::showWindow(r.window, kShowNormal);
             return resultNumber(previous);
         }},
        {606, nullptr, [](ChoiceRecord& r) { return locationMember(r, false); }},
        {615, nullptr, [](ChoiceRecord& r) { return focusMember(r); }},
    };
};

void choiceDefaults(ChoiceRecord& r) {
    r.backColor = co::systemColour(co::kButtonFaceColour);
    r.foreColor = co::systemColour(co::kWindowTextColour);
    r.backBrush = co::solidBrush(r.backColor);
}

void resetChoice(int type, int typeIndex) {
    ChoiceRecord* r = resetCommon<ChoiceRecord>(type, typeIndex);
    if (!r) return;
    co::releaseBrush(r->backBrush);
    choiceDefaults(*r);
    r->visible = 0;
}

void textBoxColours(TextBoxRecord& r) {
    r.backBrush = co::whiteBrush();
    r.backColor = co::systemColour(co::kWindowColour);
    r.foreColor = co::systemColour(co::kWindowTextColour);
}

}  // namespace

int labelDispatcher() { return dispatch(kLabelMembers); }
int buttonDispatcher() { return dispatch(kButtonMembers); }
int textBoxDispatcher() { return dispatch(kTextBoxMembers); }
int pictureDispatcher() { return dispatch(kPictureMembers); }
int listDispatcher() { return dispatch(kListMembers); }
int comboDispatcher() { return dispatch(kComboMembers); }
int checkBoxDispatcher() { return dispatch(Choice<false>::members); }
int optionDispatcher() { return dispatch(Choice<true>::members); }

void makeLabelRecord(int instance, int typeIndex) {
    LabelRecord* r = makeRecord<LabelRecord>(mt::kLabel, instance, typeIndex, "Невозможно создать элемент Надпись!");
    if (!r) return;
    r->backColor = co::systemColour(co::kButtonFaceColour);
    r->backBrush = co::nullBrush();
}

void makeButtonRecord(int instance, int typeIndex) {
    makeRecord<ButtonRecord>(mt::kButton, instance, typeIndex, "Невозможно создать элемент Кнопка!");
}

void makeTextBoxRecord(int instance, int typeIndex) {
    TextBoxRecord* r = makeRecord<TextBoxRecord>(mt::kTextBox, instance, typeIndex, "Невозможно создать элемент Текст!");
    if (r) textBoxColours(*r);
}

void makePictureRecord(int instance, int typeIndex) {
    makeRecord<PictureRecord>(mt::kPicture, instance, typeIndex, "Невозможно создать элемент Картинка!");
}

void resetPictureRecord(int typeIndex) {
    PictureRecord* r = resetCommon<PictureRecord>(mt::kPicture, typeIndex);
    if (!r) return;
    co::releasePicture(r->picture);
    r->picture = 0;
    r->loadTried = false;
    r->visible = 0;
}

void makeListRecord(int instance, int typeIndex) {
    makeRecord<ListRecord>(mt::kList, instance, typeIndex, "Невозможно создать элемент Список!");
}

void makeComboRecord(int instance, int typeIndex) {
    makeRecord<ComboRecord>(mt::kCombo, instance, typeIndex, "Невозможно создать элемент Выбор!");
}

void makeCheckBoxRecord(int instance, int typeIndex) {
    ChoiceRecord* r = makeRecord<ChoiceRecord>(mt::kCheck, instance, typeIndex, "Невозможно создать элемент Флажок!");
    if (r) choiceDefaults(*r);
}

void makeOptionRecord(int instance, int typeIndex) {
    ChoiceRecord* r = makeRecord<ChoiceRecord>(mt::kOption, instance, typeIndex, "Невозможно создать элемент Переключатель!");
    if (r) choiceDefaults(*r);
}

void resetCheckBoxRecord(int typeIndex) { resetChoice(mt::kCheck, typeIndex); }
void resetOptionRecord(int typeIndex) { resetChoice(mt::kOption, typeIndex); }

void resetLabelRecord(int typeIndex) {
    LabelRecord* r = resetCommon<LabelRecord>(mt::kLabel, typeIndex);
    if (!r) return;
    co::releaseBrush(r->backBrush);
    r->backBrush = co::nullBrush();
    r->foreColor = 0;
    r->backColor = co::systemColour(co::kButtonFaceColour);
    r->visible = 0;
}

void resetButtonRecord(int typeIndex) {
    ButtonRecord* r = resetCommon<ButtonRecord>(mt::kButton, typeIndex);
    if (!r) return;
    ws::deleteObject(r->bitmap);
    r->bitmap = 0;
    r->visible = 0;
}

void resetTextBoxRecord(int typeIndex) {
    TextBoxRecord* r = resetCommon<TextBoxRecord>(mt::kTextBox, typeIndex);
    if (!r) return;
    co::releaseBrush(r->backBrush);
    textBoxColours(*r);
    // A released box's text colour is the button-text colour.
    r->foreColor = co::systemColour(co::kButtonTextColour);
    r->visible = 0;
}

void installControlModules(OperationHandler*, ModuleDispatcher* dispatchers) {
    dispatchers[mt::kLabel] = labelDispatcher;
    dispatchers[mt::kButton] = buttonDispatcher;
    dispatchers[mt::kTextBox] = textBoxDispatcher;
    setRecordFactory(mt::kLabel, makeLabelRecord);
    setRecordFactory(mt::kButton, makeButtonRecord);
    setRecordFactory(mt::kTextBox, makeTextBoxRecord);
    setRecordReset(mt::kLabel, resetLabelRecord);
    setRecordReset(mt::kButton, resetButtonRecord);
    setRecordReset(mt::kTextBox, resetTextBoxRecord);
    dispatchers[mt::kPicture] = pictureDispatcher;
    setRecordFactory(mt::kPicture, makePictureRecord);
    setRecordReset(mt::kPicture, resetPictureRecord);
    dispatchers[mt::kList] = listDispatcher;
    dispatchers[mt::kCombo] = comboDispatcher;
    setRecordFactory(mt::kList, makeListRecord);
    setRecordFactory(mt::kCombo, makeComboRecord);
    // Their resets are the framework's own: window destroyed, font deleted,
    // position, size and font back.
    dispatchers[mt::kCheck] = checkBoxDispatcher;
    dispatchers[mt::kOption] = optionDispatcher;
    setRecordFactory(mt::kCheck, makeCheckBoxRecord);
    setRecordFactory(mt::kOption, makeOptionRecord);
    setRecordReset(mt::kCheck, resetCheckBoxRecord);
    setRecordReset(mt::kOption, resetOptionRecord);
    co::install();
}

}  // namespace tivar
