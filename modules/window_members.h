// The members of the window-like modules (window, controls, dialogs, menus,
// toolbar, tree) in one enum, and the dispatch every one of them starts with.
// A module lists the members it has in a MemberWords table (resolved once
// per vocabulary): the shared families it has and its own rows {Wm::X, word
// number}; it answers a call with one switch over the member found, and
// leaves the members it answers as most controls do to sharedMember:
//
//   const MemberWords<Wm> kLabelWords(memberRows(kPlacement | kFont, {{Wm::Create, wd::kCreate}, ...}), Wm::None);
//   int labelMember(LabelRecord& r) {
//       switch (Wm m = kLabelWords.find(currentMember)) {
//       case Wm::Create: ...
//       default: return sharedMember(r, m);
//       }
//   }
//   int labelDispatcher() { return dispatchTo(labelMember); }
#pragma once
#include <initializer_list>
#include <vector>

#include "core/member_call.h"
#include "modules/framework.h"
#include "modules/member_words.h"
#include "resources/word_ids.h"

namespace tivar {

enum class Wm {
    // shared: placement, font, state
    Create,
    Parent,
    Left,
    Top,
    Width,
    Height,
    Location,
    FontName,
    FontSize,
    FontBold,
    FontItalic,
    FontUnderline,
    FontStrikethru,
    Visible,
    Enable,
    Focus,
    MousePointer,
    ForeColor,
    BackColor,
    Text,
    Caption,
    // window
    Show,
    Close,
    MinButton,
    MaxButton,
    CloseButton,
    Minimize,
    Maximize,
    Restore,
    Circle,
    Disc,
    Line,
    Rectangle,
    FilledRectangle,
    Redraw,
    Point,
    Clear,
    LineWidth,
    Picture,
    Icon,
    CurrentX,
    CurrentY,
    Transparency,
    GoEnter,
    OnCenter,
    Refresh,
    OnTop,
    Modal,
    Child,
    Shape,
    Size,
    // text box, picture, list and combo box, check box and option button
    Locked,
    Open,
    Save,
    Password,
    Multiline,
    Copy,
    Cut,
    Paste,
    SelStart,
    SelLength,
    SelText,
    WantReturn,
    CurrentLine,
    LineStart,
    Undo,
    Mask,
    Image,
    Default,
    AddElement,
    RemoveElement,
    Value,
    Element,
    CountElement,
    IndexElement,
    // common dialog and calendar
    ChooseFont,
    ChoosePrinter,
    ChooseColor,
    ChooseFolder,
    DefaultPath,
    FullPath,
    FileName,
    Filter,
    Color,
    // menus, toolbar, tree
    Hide,
    Add,
    AddButton,
    IconHiliting,
    Tooltip,
    View,
    Pressed,
    AddBranch,
    IconSelected,
    CurrentElement,
    ShowBranches,
    None
};

using WmRow = MemberWords<Wm>::Row;

// The families of members the modules share: a module's table names the
// families it has and lists its own rows.
enum Family : unsigned {
    kPlacement = 1,  // Лево, Верх, Ширина, Высота, Положение
    kFont = 2,  // Шрифт, РазмерШрифта, Жирный, Курсив, Подчеркнутый, Зачеркнутый
    kState = 4,  // Видимость, Доступность
};
std::vector<WmRow> memberRows(unsigned families, std::initializer_list<WmRow> own);

// The shared routine of member m: the position, font, visibility, enabling,
// focus, parent and mouse-pointer members as most controls answer them
// (the framework's families with their usual settings); -1 for any other
// member. A module whose member differs answers it in its own switch.
int sharedMember(ControlRecord& r, Wm m);

// The member routine `run` on the record of the call's instance; -1 when
// the instance has no record of the module (reported when it has none at
// all) or `run` does not know the member.
template <class R>
int dispatchTo(int (*run)(R&)) {
    R* r = dynamic_cast<R*>(checkedRecord());
    return r ? run(*r) : -1;
}

}  // namespace tivar
