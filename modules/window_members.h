// The members of the window-like modules (window, controls, dialogs, menus,
// toolbar, tree) in one enum, and the dispatch every one of them starts with.
// A module lists the members it has as rows {Wm::X, word number} of a
// MemberWords table (resolved once per vocabulary) and answers a call with
// one switch over the member found:
//
//   const MemberWords<Wm> kLabelWords({{Wm::Create, wd::kCreate}, ...}, Wm::None);
//   int labelMember(LabelRecord& r) { switch (kLabelWords.find(currentMember)) { ... } }
//   int labelDispatcher() { return dispatchTo(labelMember); }
//
// The members the modules share (position, font, visibility, enabling,
// focus, parent, mouse pointer) are answered by the families of framework.h.
#pragma once
#include "core/member_call.h"
#include "modules/framework.h"
#include "modules/member_words.h"
#include "resources/word_ids.h"

namespace tivar {

enum class Wm {
    // shared: placement, font, state
    Create, Parent, Left, Top, Width, Height, Location,
    FontName, FontSize, FontBold, FontItalic, FontUnderline, FontStrikethru,
    Visible, Enable, Focus, MousePointer, ForeColor, BackColor, Text, Caption,
    // window
    Show, Close, MinButton, MaxButton, CloseButton, Minimize, Maximize, Restore, Circle, Disc, Line, Rectangle,
    FilledRectangle, Redraw, Point, Clear, LineWidth, Picture, Icon, CurrentX, CurrentY, Transparency, GoEnter,
    OnCenter, Refresh, OnTop, Modal, Child, Shape, Size,
    // text box, picture, list and combo box, check box and option button
    Locked, Open, Save, Password, Multiline, Copy, Cut, Paste, SelStart, SelLength, SelText, WantReturn,
    CurrentLine, LineStart, Undo, Mask, Image, Default, AddElement, RemoveElement, Value, Element,
    CountElement, IndexElement,
    // common dialog and calendar
    ChooseFont, ChoosePrinter, ChooseColor, ChooseFolder, DefaultPath, FullPath, FileName, Filter, Color,
    // menus, toolbar, tree
    Hide, Add, AddButton, IconHiliting, Tooltip, View, Pressed, AddBranch, IconSelected, CurrentElement,
    ShowBranches,
    None
};

// The member routine `run` on the record of the call's instance; -1 when
// the instance has no record of the module (reported when it has none at
// all) or `run` does not know the member.
template <class R>
int dispatchTo(int (*run)(R&)) {
    R* r = dynamic_cast<R*>(checkedRecord());
    return r ? run(*r) : -1;
}

}  // namespace tivar
