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
#include "modules/window_members.h"
#include "modules/window_system.h"

namespace tivar {

namespace {

// Window messages the members send.
constexpr unsigned kCut = 0x300, kCopy = 0x301, kPaste = 0x302, kSetSel = 0xB1, kLineIndex = 0xBB, kScrollCaret = 0xB7,
                   kUndo = 0xC7, kLineFromChar = 0xC9, kSetReadOnly = 0xCF;
// These are the two ShowWindow commands used in this unit. Several members hide the control,
// change it and show it again with this pair.
constexpr int kHide = 0, kShowNormal = 1;

// Upper bounds handed to co::text: the first for labels, buttons and the captions of check boxes
// and option buttons, the second for reading a text box, the third for saving one. Saving has its
// own larger bound, so it can take more text than the Text member asks for.
constexpr std::size_t kLabelTextLimit = 4095, kBoxTextLimit = 131071, kSaveLimit = 1048559;

// "Создать"(parent): the control's window made once, by `make` in the
// parent window; done also when the parent rule reported a fault.
template <class R, class Make>
int createIn(R& r, Make make) {
    // A second "Создать" stops here, so the handle of the existing window is not overwritten by
    // another one.
    if (r.window) return kDone;
    if (WindowRecord* parent = parentForCreate(r)) make(*parent);
    return kDone;
}

// The record's parent window, when the control has one.
WindowRecord* parentWindow(const ControlRecord& r) { return r.parent ? windowRecord(r.parent) : nullptr; }

// Resets the fields every control shares; nullptr when the record is not of type R.
template <class R>
R* resetCommon(int type, int typeIndex) {
    // The reset runs before the type check, so it is done even when the cast then gives nullptr.
    // Callers must test the pointer and afterwards restore only the fields their own record type
    // adds.
    resetToDeclaration(type, typeIndex);
    return dynamic_cast<R*>(controlRecord(type, typeIndex));
}

// --- label ---------------------------------------------------------------

// A write of a visible label is wrapped in hiding and showing it again, so
// that it repaints cleanly.
template <class F>
int hiddenWhileWritten(LabelRecord& r, bool writing, F write) {
    // Decided once, before the write, so that hiding and showing stay paired even if the write
    // changes r.visible. With visible at 0 neither call is made, and a label the program has
    // hidden does not appear because of a write.
    bool wrap = writing && r.visible != 0;
    if (wrap) ws::showWindow(r.window, kHide);
    int code = write();
    if (wrap) ws::showWindow(r.window, kShowNormal);
    return code;
}

// Words without a case of their own in labelMember, such as Parent and MousePointer, are listed so
// that they are recognised; they then reach sharedMember through the default branch.
const MemberWords<Wm> kLabelWords(memberRows(kPlacement | kFont | kState,
                                             {
                                                 {Wm::Create, wd::kCreate},
                                                 {Wm::Text, wd::kText},
                                                 {Wm::Parent, wd::kParent},
                                                 {Wm::ForeColor, wd::kForeColor},
                                                 {Wm::BackColor, wd::kBackColor},
                                                 {Wm::MousePointer, wd::kMousePointer},
                                             }),
                                  Wm::None);

// Looks up the current member word and either handles it here or passes it to sharedMember.
// Arguments are counted from the last one, so integerFromLast(1) and textFromLast(1) both mean the
// final argument.
int labelMember(LabelRecord& r) {
    switch (Wm m = kLabelWords.find(currentMember)) {
    case Wm::Create:
        return createIn(r, [&](WindowRecord& parent) {
            // visible becomes 1 only if the label was really created. Both hiddenWhileWritten and
            // the FontName case depend on this flag to know whether there is something on the
            // screen to repaint.
            if (co::createLabel(r, parent)) r.visible = 1;
        });
    case Wm::Text: {
        if (argumentCount == 0) {
            textResult = co::text(r.window, kLabelTextLimit);
            return rc::kText;
        }
        // The read form has returned by now, so writing is passed as a plain true. The code
        // returned by the lambda is dropped, and the member's own return below supplies it.
        hiddenWhileWritten(r, true, [&] {
            co::setText(r.window, textFromLast(1));
            return rc::kText;
        });
        return rc::kText;
    }
    case Wm::FontName: {
        // Hidden, the face is only stored: the font is made at the next
        // font member or at "Создать".
        if (r.visible == 0) {
            setFaceName(r.font, textFromLast(1));
            return kDone;
        }
        return hiddenWhileWritten(r, true, [&] { return fontNameMember(r, true); });
    }
    // The size counts as a write with one or more arguments, the four styles below only with
    // exactly one. With no argument the label is not hidden, so a read causes no flicker.
    case Wm::FontSize: return hiddenWhileWritten(r, argumentCount > 0, [&] { return fontSizeMember(r, false); });
    case Wm::FontBold:
        return hiddenWhileWritten(r, argumentCount == 1, [&] { return fontStyleMember(r, FontStyle::Bold); });
    case Wm::FontUnderline: {
        return hiddenWhileWritten(r, argumentCount == 1, [&] { return fontStyleMember(r, FontStyle::Underline); });
    }
    case Wm::FontStrikethru: {
        return hiddenWhileWritten(r, argumentCount == 1, [&] { return fontStyleMember(r, FontStyle::Strikeout); });
    }
    case Wm::FontItalic: {
        return hiddenWhileWritten(r, argumentCount == 1, [&] { return fontStyleMember(r, FontStyle::Italic); });
    }
    // The colours repaint a visible label by hiding and showing it; a label
    // the program has hidden stays hidden.
    case Wm::ForeColor: {
        // The colour is stored before the window is updated and shown again, so painting done from
        // then on finds the new value.
        return hiddenWhileWritten(r, true, [&] {
            r.foreColor = static_cast<std::uint32_t>(integerFromLast(1));
            ws::updateWindow(r.window);
            return kDone;
        });
    }
    case Wm::BackColor: {
        if (argumentCount == 0) return resultNumber(r.backColor);
        // Taken before the lambda overwrites the field, because a write answers with the old
        // colour: with backColor at 255, writing 0 returns 255 and the next read returns 0.
        double previous = r.backColor;
        hiddenWhileWritten(r, true, [&] {
            r.backColor = static_cast<std::uint32_t>(integerFromLast(1));
            // The old brush is released while the record still holds its handle; assigning first
            // would lose it. The first time, this is the brush makeLabelRecord took from
            // co::nullBrush, so releaseBrush must be able to accept that one too.
            co::releaseBrush(r.backBrush);
            r.backBrush = co::solidBrush(r.backColor);
            ws::updateWindow(r.window);
            return kDone;
        });
        return resultNumber(previous);
    }
    case Wm::Location: return locationMember(r, true);
    default: return sharedMember(r, m);
    }
}

// --- button --------------------------------------------------------------

const MemberWords<Wm> kButtonWords(memberRows(kPlacement | kFont | kState,
                                              {
                                                  {Wm::Create, wd::kCreate},
                                                  {Wm::Caption, wd::kCaption},
                                                  {Wm::Parent, wd::kParent},
                                                  {Wm::Picture, wd::kPicture},
                                                  {Wm::Focus, wd::kFocus},
                                                  {Wm::Default, 0, "ПОУМОЛЧАНИЮ"},
                                              }),
                                   Wm::None);

// Works like labelMember, but does not hide the button for a write: the caption and font cases
// change it in place and then call updateWindow.
int buttonMember(ButtonRecord& r) {
    switch (Wm m = kButtonWords.find(currentMember)) {
    case Wm::Create:
        return createIn(r, [&](WindowRecord& parent) {
            // When creation fails the rest is skipped, since both updating and the picture need
            // the new window. A stored picturePath stays in the record.
            if (!co::createButton(r, parent)) return;
            ws::updateWindow(r.window);
            // A bitmap given before the button existed is shown now.
            if (!r.picturePath.empty()) co::pictureButton(r, parent);
        });
    case Wm::Caption: {
        if (argumentCount == 0) {
            textResult = co::text(r.window, kLabelTextLimit);
            return rc::kText;
        }
        co::setText(r.window, textFromLast(1));
        ws::updateWindow(r.window);
        return rc::kText;
    }
    case Wm::FontName: {
        // The result code is kept in a variable so that the window can be updated after the font
        // has changed and before returning. A read, with no argument, skips the update.
        int code = fontNameMember(r, false);
        if (argumentCount > 0) ws::updateWindow(r.window);
        return code;
    }
    case Wm::FontSize: {
        int code = fontSizeMember(r, false);
        if (argumentCount > 0) ws::updateWindow(r.window);
        return code;
    }
    case Wm::Enable: return enableMember(r, true);
    case Wm::Visible: return visibilityMember(r, r.visible, true);
    case Wm::Location: return locationMember(r, true);
    case Wm::Picture: {
        // Only the stored path is cut to kPicturePathLimit; the text given back below is the full
        // argument. substr from position 0 is valid for an empty string too, which then stores an
        // empty path.
        r.picturePath = textFromLast(1).substr(0, kPicturePathLimit);
        // Before "Создать" there is no parent window: the path is kept and
        // the picture button made when the button is created.
        WindowRecord* parent = parentWindow(r);
        // Three things must exist: the button's own window, a parent record and that parent's
        // window. parentWindow gives nullptr when r.parent is 0, so the pointer is tested before
        // it is followed.
        if (r.window && parent && parent->window) co::pictureButton(r, *parent);
        textResult = textFromLast(1);
        return rc::kText;
    }
    case Wm::Default: {
        if (argumentCount == 0) return resultNumber(r.isDefault);
        // A write returns the value it replaces: with isDefault at 0, writing 1 returns 0, and a
        // later read returns 1. This case changes the record only and sends nothing to the window.
        double previous = r.isDefault;
        r.isDefault = integerFromLast(1);
        return resultNumber(previous);
    }
    default: return sharedMember(r, m);
    }
}

// --- text box ------------------------------------------------------------

// A setting used at "Создать": the previous value; without an argument it is read.
int creationSetting(std::int32_t& setting) {
    // Copied before the assignment so that a write can return the old value: password at 0, called
    // with 1, returns 0 and leaves 1 stored. Only the record changes here; no message goes to a
    // window that already exists.
    double previous = setting;
    if (argumentCount > 0) setting = integerFromLast(1);
    return resultNumber(previous);
}

// For commands that need no parameters: copy, cut, paste and undo. The window's own answer is
// ignored, so the program receives 1 whether or not the command had any effect.
int sendForOne(TextBoxRecord& r, unsigned message) {
    co::send(r.window, message, 0, 0);
    return resultNumber(1);
}

// Sends the record's start and length as the start and end positions EM_SETSEL expects, the end
// being one past the last selected character. For selStart 2 and selLength 3 it sends 2 and 5. A
// selStart of -1 goes out with all bits set, which EM_SETSEL takes as a request to drop the
// selection.
void applySelection(TextBoxRecord& r) {
    co::send(r.window, kSetSel, static_cast<std::uintptr_t>(r.selStart), r.selStart + r.selLength);
}

// The copy member is the word of the built-in «Копировать» (wd::kCopyFile:
// "CopyFile" in English programs).
const MemberWords<Wm> kTextBoxWords(memberRows(kPlacement | kFont | kState,
                                               {
                                                   {Wm::Create, wd::kCreate},
                                                   {Wm::Text, wd::kText},
                                                   {Wm::ForeColor, wd::kForeColor},
                                                   {Wm::BackColor, wd::kBackColor},
                                                   {Wm::Locked, wd::kLocked},
                                                   {Wm::Open, wd::kOpen},
                                                   {Wm::Save, wd::kSave},
                                                   {Wm::Focus, wd::kFocus},
                                                   {Wm::Password, wd::kPassword},
                                                   {Wm::Multiline, wd::kMultiline},
                                                   {Wm::Copy, wd::kCopyFile},
                                                   {Wm::Cut, wd::kCut},
                                                   {Wm::Paste, wd::kPaste},
                                                   {Wm::SelStart, wd::kSelStart},
                                                   {Wm::SelLength, wd::kSelLength},
                                                   {Wm::SelText, wd::kSelText},
                                                   {Wm::WantReturn, wd::kWantReturn},
                                                   {Wm::CurrentLine, wd::kTekushchayaStroka},
                                                   {Wm::LineStart, wd::kNachaloStroki},
                                                   {Wm::Undo, wd::kUndo},
                                                   {Wm::Mask, 0, "МАСКА"},
                                               }),
                                    Wm::None);

// The result codes differ on purpose between members: some writes return the old value, some 1,
// and others only kDone or kUnchanged. Keep the code of a case when changing its body, since it is
// what the calling program gets.
int textBoxMember(TextBoxRecord& r) {
    switch (Wm m = kTextBoxWords.find(currentMember)) {
    case Wm::Create: return createIn(r, [&](WindowRecord& parent) { co::createTextBox(r, parent); });
    case Wm::Text: {
        // Read before the write, so the result is the former contents: a box holding "abc" that is
        // given "x" returns "abc". The same line serves the plain read.
        textResult = co::text(r.window, kBoxTextLimit);
        if (argumentCount > 0) co::setText(r.window, textFromLast(1));
        return rc::kText;
    }
    case Wm::FontStrikethru: return fontStyleMember(r, FontStyle::Strikeout, 1);
    case Wm::FontItalic: return fontStyleMember(r, FontStyle::Italic, 1);
    case Wm::ForeColor: {
        if (argumentCount == 0) {
            numericResult = r.foreColor;
            return rc::kInstanceNumber;
        }
        r.foreColor = static_cast<std::uint32_t>(integerFromLast(1));
        // The new colour is only a field until the box paints again, so the window is marked for
        // repainting after the field is set.
        co::invalidate(r.window);
        return kDone;
    }
    case Wm::BackColor: {
        if (argumentCount == 0) return resultNumber(r.backColor);
        r.backColor = static_cast<std::uint32_t>(integerFromLast(1));
        ws::showWindow(r.window, kHide);
        // The brush is exchanged while the box is hidden, and the old handle is released before it
        // is overwritten. That handle may be the one textBoxColours took from co::whiteBrush, so
        // releaseBrush has to accept it as well.
        co::releaseBrush(r.backBrush);
        r.backBrush = co::solidBrush(r.backColor);
        ws::showWindow(r.window, kShowNormal);
        return kUnchanged;
    }
    case Wm::Locked: {
        // Any nonzero argument locks the box and 0 unlocks it; -1, for example, is sent as 1. The
        // state lives in the window alone, as nothing is stored in the record.
        co::send(r.window, kSetReadOnly, integerFromLast(1) != 0 ? 1 : 0, 0);
        return kDone;
    }
    case Wm::Open: {
        // A failed load is reported as error 3, and what reportError returns becomes the member's
        // result. Save uses the same number for a failed write.
        if (!co::loadFile(r.window, textFromLast(1))) return reportError(3);
        return kDone;
    }
    case Wm::Save: {
        // The text is fetched first so that its emptiness can be tested before the file is
        // touched. The outcomes stay distinct: kUnchanged for an empty text, an error for a failed
        // write and 1 for success.
        std::string text = co::text(r.window, kSaveLimit);
        if (text.empty()) return kUnchanged;  // an existing file stays as it is
        if (!co::saveFile(textFromLast(1), text)) return reportError(3);
        return resultNumber(1);
    }
    case Wm::Password: return creationSetting(r.password);
    case Wm::Multiline: return creationSetting(r.multiline);
    case Wm::Copy: return sendForOne(r, kCopy);
    case Wm::Cut: return sendForOne(r, kCut);
    case Wm::Paste: return sendForOne(r, kPaste);
    case Wm::SelStart: {
        std::int32_t start = 0, end = 0;
        if (argumentCount == 0) {
            co::selection(r.window, start, end);
            // The window counts positions from 0 and the program from 1, so a caret at the very
            // beginning reads as 1. Adding 1.0 makes the sum a double, which cannot overflow the
            // integer range.
            return resultNumber(start + 1.0);
        }
        // The start is stored and applied together with the selLength already in the record. With
        // selLength 3, SelStart 5 stores 4 and selects positions 4 to 7; with selLength 0 it only
        // places the caret. The scroll message afterwards brings the caret into view.
        r.selStart = integerFromLast(1) - 1;
        applySelection(r);
        co::send(r.window, kScrollCaret, 0, 0);
        return kUnchanged;
    }
    case Wm::SelLength: {
        std::int32_t start = 0, end = 0;
        // Needed by both forms: the read subtracts the two positions, and the write keeps the
        // current start. With a selection starting at 4, SelLength 3 selects from 4 to 7.
        co::selection(r.window, start, end);
        if (argumentCount == 0) return resultNumber(static_cast<double>(end) - start);
        r.selLength = integerFromLast(1);
        // Natively there is no selection to take the start from: the
        // record's start stands.
        if (r.window) r.selStart = start;
        applySelection(r);
        return kUnchanged;
    }
    case Wm::SelText: {
        if (argumentCount > 0) {
            co::replaceSelection(r.window, textFromLast(1));
            return rc::kText;
        }
        std::int32_t start = 0, end = 0;
        co::selection(r.window, start, end);
        std::string text = co::text(r.window, kBoxTextLimit);
        // Both positions are clamped before use: a negative start becomes 0, and an end before the
        // start gives an empty range. With the text "abcdef", start 2 and end 4, from is 2 and the
        // count is 2, so the result is "cd".
        std::size_t from = start < 0 ? 0 : static_cast<std::size_t>(start);
        std::size_t to = end < start ? from : static_cast<std::size_t>(end);
        // std::string::substr throws when its start lies beyond the end, which could happen
        // because the text is read with a limit while the positions are not. The comparison
        // returns an empty string there. A count that runs past the end is cut by substr itself.
        textResult = from < text.size() ? text.substr(from, to - from) : std::string();
        return rc::kText;
    }
    // The value of this member is kept in the field named wrap, not in one named after the word.
    case Wm::WantReturn: return creationSetting(r.wrap);
    case Wm::CurrentLine: {
        // The current line can only be read. A call with an argument changes nothing and answers
        // -1.
        if (argumentCount > 0) return resultNumber(-1);
        std::int32_t start = 0, end = 0;
        co::selection(r.window, start, end);
        // The line is the one holding the start of the selection, not its end. The window numbers
        // lines from 0, so an answer of 2 is returned as 3.
        return resultNumber(
            static_cast<double>(co::send(r.window, kLineFromChar, static_cast<std::uintptr_t>(start), 0)) + 1);
    }
    case Wm::LineStart: {
        if (argumentCount == 0) return kUnchanged;
        std::intptr_t line = co::send(r.window, kLineIndex, static_cast<std::uintptr_t>(integerFromLast(1) - 1), 0);
        return resultNumber(static_cast<double>(line) + 1);
    }
    case Wm::Undo: return sendForOne(r, kUndo);
    case Wm::Mask: return creationSetting(r.mask);
    default: return sharedMember(r, m);
    }
}

// --- picture ---------------------------------------------------------------

const MemberWords<Wm> kPictureWords(memberRows(kPlacement,
                                               {
                                                   {Wm::Create, wd::kCreate},
                                                   {Wm::Parent, wd::kParent},
                                                   {Wm::Image, wd::kPicture_674},
                                                   {Wm::Visible, wd::kVisible},
                                                   {Wm::MousePointer, wd::kMousePointer},
                                               }),
                                    Wm::None);

// Only creation and the image are handled here. The other words in the table, such as Visible and
// MousePointer, go to sharedMember.
int pictureMember(PictureRecord& r) {
    switch (Wm m = kPictureWords.find(currentMember)) {
    case Wm::Create: return createIn(r, [&](WindowRecord& parent) { co::createPicture(r, parent); });
    case Wm::Image: {
        ws::showWindow(r.window, kHide);
        r.picturePath = textFromLast(1).substr(0, kPicturePathLimit);
        // The file is read again: a changed file shows.
        co::releasePicture(r.picture);
        // Zeroed straight after the release so that the stale handle is neither drawn nor released
        // a second time by a later Image call or by resetPictureRecord. loadTried is cleared with
        // it, so that the attempt made for the former path no longer counts.
        r.picture = 0;
        r.loadTried = false;
        ws::showWindow(r.window, kShowNormal);
        return kDone;
    }
    default: return sharedMember(r, m);
    }
}

// --- list box and combo box ------------------------------------------------

// The two controls' messages.
struct ItemMessages {
    // The two tables below fill these fields by position, so the order here and there must agree.
    // All are of one type, and the compiler would accept two swapped values without a word.
    unsigned add, remove, reset, setCurrent, getCurrent, count, textLength, text;
};
constexpr ItemMessages kListMessages{0x180, 0x182, 0x184, 0x186, 0x188, 0x18B, 0x18A, 0x189};
constexpr ItemMessages kComboMessages{0x143, 0x144, 0x14B, 0x14E, 0x147, 0x146, 0x149, 0x148};
// Kept apart from the shared table because only the list replaces an item in place; the combo
// box's Element just reads one.
constexpr unsigned kListInsert = 0x181;

// A control's answer as an item number (from 1): its error answer -1 gives 0.
// Without a window there are no items.
int itemNumber(const ControlRecord& r, std::intptr_t answer) {
    // Adding 1 turns index 0 into item 1 and the error answer -1 into 0. The window is tested
    // separately because an answer of 0 obtained without one would otherwise pass for item 1.
    numericResult = r.window ? static_cast<double>(answer) + 1 : 0;
    return rc::kInstanceNumber;
}

template <class R>
int sideOfItems(R& r, Side s) {
    return positionMember(r, s);
}

// The message table decides whether this speaks to a list or a combo box; the routines below work
// in the same way. The index the control answers with is not passed on.
int addItem(ControlRecord& r, const ItemMessages& m) {
    co::sendText(r.window, m.add, 0, textFromLast(1));
    return kDone;
}
int clearItems(ControlRecord& r, const ItemMessages& m) {
    co::send(r.window, m.reset, 0, 0);
    return kDone;
}
int removeItem(ControlRecord& r, const ItemMessages& m) {
    // Items are numbered from 1 in the program and from 0 in the control, so removing item 3 sends
    // index 2. The control's answer is dropped, and the member ends with kDone even if no such
    // item existed.
    co::send(r.window, m.remove, static_cast<std::uintptr_t>(integerFromLast(1) - 1), 0);
    return kDone;
}
int countItems(ControlRecord& r, const ItemMessages& m) {
    numericResult = static_cast<double>(co::send(r.window, m.count, 0, 0));
    return rc::kInstanceNumber;
}
// k says which argument, counted from the last, holds the item number; both callers pass 1. The
// length message goes along with the text message so that co::itemText can ask for each.
int itemText(ControlRecord& r, const ItemMessages& m, int k) {
    textResult = co::itemText(r.window, m.textLength, m.text, integerFromLast(k) - 1);
    return rc::kText;
}

// The members the list and the combo box answer alike: the sides of the
// items' window, the font (numbers of kind 1), the items added, removed and
// counted, the colours (accepted, not used); the shared routines otherwise.
int itemsMember(ControlRecord& r, Wm m, const ItemMessages& messages) {
    // Reached from the default branches of listMember and comboMember, so a member handled there
    // never gets here. A new case added here takes effect for both controls unless one of them
    // already has its own.
    switch (m) {
    case Wm::Left: return sideOfItems(r, Side::Left);
    case Wm::Top: return sideOfItems(r, Side::Top);
    case Wm::Width: return sideOfItems(r, Side::Width);
    case Wm::Height: return sideOfItems(r, Side::Height);
    case Wm::FontSize: {
        // The code the routine returns is dropped, and the result is always reported as
        // kInstanceNumber, for a read and a write alike.
        fontSizeMember(r, false);
        return rc::kInstanceNumber;
    }
    case Wm::FontBold: return fontStyleMember(r, FontStyle::Bold, 1);
    case Wm::FontUnderline: return fontStyleMember(r, FontStyle::Underline, 1);
    case Wm::FontStrikethru: return fontStyleMember(r, FontStyle::Strikeout, 1);
    case Wm::FontItalic: return fontStyleMember(r, FontStyle::Italic, 1);
    case Wm::AddElement: return addItem(r, messages);
    case Wm::Clear: return clearItems(r, messages);
    case Wm::RemoveElement: return removeItem(r, messages);
    case Wm::CountElement: return countItems(r, messages);
    case Wm::ForeColor:
    case Wm::BackColor: return kDone;
    default: return sharedMember(r, m);
    }
}

// Parent and Focus have no case in listMember or in itemsMember, so they pass through both default
// branches to sharedMember.
const MemberWords<Wm> kListWords(memberRows(kPlacement | kFont | kState,
                                            {
                                                {Wm::Create, wd::kCreate},
                                                {Wm::Parent, wd::kParent},
                                                {Wm::AddElement, wd::kAddElement},
                                                {Wm::Clear, wd::kClear},
                                                {Wm::RemoveElement, wd::kRemoveElement},
                                                {Wm::Value, wd::kValue},
                                                {Wm::Element, wd::kElement},
                                                {Wm::Text, wd::kText},
                                                {Wm::CountElement, wd::kCountElement},
                                                {Wm::ForeColor, wd::kForeColor},
                                                {Wm::BackColor, wd::kBackColor},
                                                {Wm::Focus, wd::kFocus},
                                            }),
                                 Wm::None);

// Handles the members in which the list differs from the combo box and leaves the rest to
// itemsMember together with the list's message numbers.
int listMember(ListRecord& r) {
    switch (Wm m = kListWords.find(currentMember)) {
    case Wm::Create: return createIn(r, [&](WindowRecord& parent) { co::createList(r, parent); });
    case Wm::Visible: {
        if (argumentCount == 0) {
            numericResult = r.visible;
            return rc::kInstanceNumber;
        }
        // The code from the shared routine is ignored: a write of Visible ends with kDone, while
        // the read above returns a number.
        visibilityMember(r, r.visible, false);
        return kDone;
    }
    case Wm::Value: {
        // A write answers with what LB_SETCURSEL returns, so choosing item 2 gives 2 and a number
        // out of range gives 0. Value 0 is sent as index -1, which clears the selection; the
        // message answers -1 for that too, so the result is again 0.
        if (argumentCount > 0)
            return itemNumber(r, co::send(r.window, kListMessages.setCurrent,
                                          static_cast<std::uintptr_t>(integerFromLast(1) - 1), 0));
        return itemNumber(r, co::send(r.window, kListMessages.getCurrent, 0, 0));
    }
    case Wm::Element: {
        // Item n replaced: deleted, and the text inserted at its place.
        if (argumentCount < 2) return kDone;
        // With two arguments the item number comes first and the text last, hence the 2 here and
        // the 1 for the text.
        std::uintptr_t index = static_cast<std::uintptr_t>(integerFromLast(2) - 1);
        // LB_DELETESTRING answers with the number of items left, or -1 on failure. Replacing the
        // only item therefore yields 0, which must count as success. After a failure nothing is
        // inserted, so a wrong number does not add an item.
        if (co::send(r.window, kListMessages.remove, index, 0) >= 0)
            co::sendText(r.window, kListInsert, index, textFromLast(1));
        return kDone;
    }
    case Wm::Text: return itemText(r, kListMessages, 1);
    default: return itemsMember(r, m, kListMessages);
    }
}

const MemberWords<Wm> kComboWords(memberRows(kPlacement | kFont | kState,
                                             {
                                                 {Wm::Create, wd::kCreate},
                                                 {Wm::Parent, wd::kParent},
                                                 {Wm::AddElement, wd::kAddElement},
                                                 {Wm::Clear, wd::kClear},
                                                 {Wm::RemoveElement, wd::kRemoveElement},
                                                 {Wm::Element, wd::kElement},
                                                 {Wm::IndexElement, wd::kIndexElement},
                                                 {Wm::CountElement, wd::kCountElement},
                                                 {Wm::Value, wd::kValue},
                                                 {Wm::ForeColor, wd::kForeColor},
                                                 {Wm::BackColor, wd::kBackColor},
                                                 {Wm::Icon, wd::kIcon},
                                                 {Wm::Focus, wd::kFocus},
                                             }),
                                  Wm::None);

// Follows the pattern of listMember with the combo box's messages. Element reads an item's text
// here, whereas in the list that is done by Text.
int comboMember(ComboRecord& r) {
    switch (Wm m = kComboWords.find(currentMember)) {
    case Wm::Create: return createIn(r, [&](WindowRecord& parent) { co::createCombo(r, parent); });
    case Wm::Element: return itemText(r, kComboMessages, 1);
    case Wm::IndexElement: return itemNumber(r, co::send(r.window, kComboMessages.getCurrent, 0, 0));
    case Wm::Value: {
        // The answer to the write is ignored, and the selection is read back below, so the result
        // is what the combo box really shows. A number out of range clears the selection and gives
        // 0.
        if (argumentCount > 0)
            co::send(r.window, kComboMessages.setCurrent, static_cast<std::uintptr_t>(integerFromLast(1) - 1), 0);
        return itemNumber(r, co::send(r.window, kComboMessages.getCurrent, 0, 0));
    }
    // The word is accepted so that a program using it runs on, but nothing is done with its
    // argument.
    case Wm::Icon: return kDone;
    default: return itemsMember(r, m, kComboMessages);
    }
}

// --- check box and option button -------------------------------------------

constexpr unsigned kGetCheck = 0xF0, kSetCheck = 0xF1;

// The caption: a write sets it and gives it back; without an argument
// the caption is read (the earlier call's text is never written).
int choiceCaption(ChoiceRecord& r) {
    if (argumentCount == 0) {
        textResult = co::text(r.window, kLabelTextLimit);
        return rc::kText;
    }
    co::setText(r.window, textFromLast(1));
    // The result is the argument itself, not a fresh read of the window, so kLabelTextLimit does
    // not apply to it.
    textResult = textFromLast(1);
    return rc::kText;
}

// Text and Caption are two words for the same thing here; both lead to choiceCaption.
const MemberWords<Wm> kChoiceWords(memberRows(kPlacement | kFont | kState,
                                              {
                                                  {Wm::Create, wd::kCreate},
                                                  {Wm::Text, wd::kText},
                                                  {Wm::Caption, wd::kCaption},
                                                  {Wm::Parent, wd::kParent},
                                                  {Wm::Value, wd::kValue},
                                                  {Wm::ForeColor, wd::kForeColor},
                                                  {Wm::BackColor, wd::kBackColor},
                                                  {Wm::Focus, wd::kFocus},
                                              }),
                                   Wm::None);

// Both modules share the routines; the option button's font size is a
// number of kind 1.
template <bool Option>
struct Choice {
    // Being static, this is an ordinary function that can be handed to dispatchTo, one instance
    // for each value of Option. The flag matters in two places only: the kind of control that is
    // created and the result of FontSize.
    static int member(ChoiceRecord& r) {
        switch (Wm m = kChoiceWords.find(currentMember)) {
        case Wm::Create: return createIn(r, [&](WindowRecord& parent) { co::createChoice(r, parent, Option); });
        case Wm::Text: return choiceCaption(r);
        case Wm::Caption: return choiceCaption(r);
        case Wm::FontSize: {
            int code = fontSizeMember(r, false);
            return Option ? 1 : code;
        }
        case Wm::FontBold: return fontStyleMember(r, FontStyle::Bold, 1);
        case Wm::FontStrikethru: return fontStyleMember(r, FontStyle::Strikeout, 1);
        case Wm::FontUnderline: return fontStyleMember(r, FontStyle::Underline, 1);
        case Wm::FontItalic: return fontStyleMember(r, FontStyle::Italic, 1);
        case Wm::Value: {
            // The argument is sent as it stands, without being reduced to 0 or 1. The state is
            // then read back from the control, so a write reports the state the control holds and
            // not merely the number it was given.
            if (argumentCount > 0) co::send(r.window, kSetCheck, static_cast<std::uintptr_t>(integerFromLast(1)), 0);
            numericResult = static_cast<double>(co::send(r.window, kGetCheck, 0, 0));
            return rc::kInstanceNumber;
        }
        case Wm::ForeColor: {
            if (argumentCount == 0) {
                numericResult = r.foreColor;
                return rc::kInstanceNumber;
            }
            r.foreColor = static_cast<std::uint32_t>(integerFromLast(1));  // used at the next repaint
            return kDone;
        }
        case Wm::BackColor: {
            if (argumentCount == 0) return resultNumber(r.backColor);
            // Saved before the field is overwritten, because this write returns the former colour,
            // unlike the text box, which answers kUnchanged.
            double previous = r.backColor;
            r.backColor = static_cast<std::uint32_t>(integerFromLast(1));
            ws::showWindow(r.window, kHide);
            co::releaseBrush(r.backBrush);
            r.backBrush = co::solidBrush(r.backColor);
            ws::showWindow(r.window, kShowNormal);
            return resultNumber(previous);
        }
        default: return sharedMember(r, m);
        }
    }
};

// Makes a new brush and overwrites the old handle without releasing it. It may be called directly
// on a fresh record, but on one already in use the caller must release the brush first.
void choiceDefaults(ChoiceRecord& r) {
    r.backColor = co::systemColour(co::kButtonFaceColour);
    r.foreColor = co::systemColour(co::kWindowTextColour);
    r.backBrush = co::solidBrush(r.backColor);
}

void resetChoice(int type, int typeIndex) {
    ChoiceRecord* r = resetCommon<ChoiceRecord>(type, typeIndex);
    if (!r) return;
    // Has to come before choiceDefaults, which replaces the handle. The brush is painted from the
    // same backColor the defaults set, so the field and the brush agree again after the reset.
    co::releaseBrush(r->backBrush);
    choiceDefaults(*r);
    r->visible = 0;
}

// Overwrites backBrush without releasing it, so the same rule holds as for choiceDefaults:
// resetTextBoxRecord releases the old brush before calling this.
void textBoxColours(TextBoxRecord& r) {
    r.backBrush = co::whiteBrush();
    r.backColor = co::systemColour(co::kWindowColour);
    r.foreColor = co::systemColour(co::kWindowTextColour);
}

}  // namespace

// The dispatcher table holds functions without parameters, while the member routines take a typed
// record. These wrappers join the two by way of dispatchTo.
int labelDispatcher() { return dispatchTo(labelMember); }
int buttonDispatcher() { return dispatchTo(buttonMember); }
int textBoxDispatcher() { return dispatchTo(textBoxMember); }
int pictureDispatcher() { return dispatchTo(pictureMember); }
int listDispatcher() { return dispatchTo(listMember); }
int comboDispatcher() { return dispatchTo(comboMember); }
// The template argument is all that separates the two modules: false is the check box and true the
// option button.
int checkBoxDispatcher() { return dispatchTo(Choice<false>::member); }
int optionDispatcher() { return dispatchTo(Choice<true>::member); }

void makeLabelRecord(int instance, int typeIndex) {
    LabelRecord* r = makeRecord<LabelRecord>(mt::kLabel, instance, typeIndex, "Невозможно создать элемент Надпись!");
    // makeRecord can fail and give nullptr, in which case there is nothing to fill in.
    if (!r) return;
    r->backColor = co::systemColour(co::kButtonFaceColour);
    // A new label has no solid background brush until the program writes BackColor. backColor is
    // already filled, so reading the member before that gives the system's button-face colour.
    r->backBrush = co::nullBrush();
}

void makeButtonRecord(int instance, int typeIndex) {
    makeRecord<ButtonRecord>(mt::kButton, instance, typeIndex, "Невозможно создать элемент Кнопка!");
}

void makeTextBoxRecord(int instance, int typeIndex) {
    TextBoxRecord* r =
        makeRecord<TextBoxRecord>(mt::kTextBox, instance, typeIndex, "Невозможно создать элемент Текст!");
    // The record is fresh, so textBoxColours has no earlier brush to lose here.
    if (r) textBoxColours(*r);
}

void makePictureRecord(int instance, int typeIndex) {
    makeRecord<PictureRecord>(mt::kPicture, instance, typeIndex, "Невозможно создать элемент Картинка!");
}

void resetPictureRecord(int typeIndex) {
    PictureRecord* r = resetCommon<PictureRecord>(mt::kPicture, typeIndex);
    if (!r) return;
    co::releasePicture(r->picture);
    // Cleared after the release, as in the Image member, so that a second reset or a new image
    // does not release the same handle again.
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
    // Check boxes and option buttons start from the same colours, and resetChoice later returns
    // them to these through the same routine.
    if (r) choiceDefaults(*r);
}

void makeOptionRecord(int instance, int typeIndex) {
    ChoiceRecord* r =
        makeRecord<ChoiceRecord>(mt::kOption, instance, typeIndex, "Невозможно создать элемент Переключатель!");
    if (r) choiceDefaults(*r);
}

// The shared reset is told the module number because both controls use ChoiceRecord, so the record
// type alone cannot tell them apart.
void resetCheckBoxRecord(int typeIndex) { resetChoice(mt::kCheck, typeIndex); }
void resetOptionRecord(int typeIndex) { resetChoice(mt::kOption, typeIndex); }

void resetLabelRecord(int typeIndex) {
    LabelRecord* r = resetCommon<LabelRecord>(mt::kLabel, typeIndex);
    if (!r) return;
    // Released before the null brush takes its place. The reset thus returns the label to the
    // background makeLabelRecord gave it, and a brush made by BackColor is not left behind.
    co::releaseBrush(r->backBrush);
    r->backBrush = co::nullBrush();
    r->foreColor = 0;
    r->backColor = co::systemColour(co::kButtonFaceColour);
    // With the flag at 0, hiddenWhileWritten no longer hides and shows, and FontName goes back to
    // storing the face only, until the label is created again.
    r->visible = 0;
}

void resetButtonRecord(int typeIndex) {
    ButtonRecord* r = resetCommon<ButtonRecord>(mt::kButton, typeIndex);
    if (!r) return;
    ws::deleteObject(r->bitmap);
    // The field is zeroed because the handle is invalid once deleted; a second reset would
    // otherwise pass it to deleteObject again.
    r->bitmap = 0;
    r->visible = 0;
}

void resetTextBoxRecord(int typeIndex) {
    TextBoxRecord* r = resetCommon<TextBoxRecord>(mt::kTextBox, typeIndex);
    if (!r) return;
    co::releaseBrush(r->backBrush);
    // Comes after the release because it overwrites the brush, and before the text colour below
    // because it sets that field too; in another order the colour meant for a released box would
    // be lost.
    textBoxColours(*r);
    // A released box's text colour is the button-text colour.
    r->foreColor = co::systemColour(co::kButtonTextColour);
    r->visible = 0;
}

// Registers up to three things for a control: its dispatcher, the factory that makes its record
// and the routine that resets it. The array is indexed by the mt:: numbers, so it must be long
// enough for the largest one used here. A new control needs its dispatcher and factory added here,
// and a reset when its record owns handles beyond the shared ones.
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
