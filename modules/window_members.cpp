// The member families the window-like modules share: their rows and their
// usual routines (see window_members.h).
#include "modules/window_members.h"

namespace tivar {

// Holds what the window-like modules have in common: memberRows builds a module's word table, and
// sharedMember runs the usual routine for a member the module does not treat itself. A module's
// own rows come first and the chosen families follow, without a check for duplicates. A word in
// the table only makes a member known, so it also needs a case in the module's switch or in
// sharedMember.
std::vector<WmRow> memberRows(unsigned families, std::initializer_list<WmRow> own) {
    std::vector<WmRow> rows(own);
    if (families & kPlacement)
        rows.insert(rows.end(), {{Wm::Left, wd::kLeft},
                                 {Wm::Top, wd::kTop},
                                 {Wm::Width, wd::kWidth},
                                 {Wm::Height, wd::kHeight},
                                 {Wm::Location, wd::kLocation}});
    if (families & kFont)
        rows.insert(rows.end(), {{Wm::FontName, wd::kFontName},
                                 {Wm::FontSize, wd::kFontSize},
                                 {Wm::FontBold, wd::kFontBold},
                                 {Wm::FontItalic, wd::kFontItalic},
                                 {Wm::FontUnderline, wd::kFontUnderline},
                                 {Wm::FontStrikethru, wd::kFontStrikethru}});
    // The families are separate bits, and each one chosen is appended: the toolbar's 12 rows
    // become 14 with kState.
    if (families & kState) rows.insert(rows.end(), {{Wm::Visible, wd::kVisible}, {Wm::Enable, wd::kEnable}});
    return rows;
}

// Modules call this from the default of their own switch, so a case there takes precedence over
// the one here.
int sharedMember(ControlRecord& r, Wm m) {
    switch (m) {
    case Wm::Left: return positionMember(r, Side::Left);
    case Wm::Top: return positionMember(r, Side::Top);
    case Wm::Width: return positionMember(r, Side::Width);
    case Wm::Height: return positionMember(r, Side::Height);
    case Wm::Location: return locationMember(r, false);
    case Wm::FontName: return fontNameMember(r, false);
    case Wm::FontSize: return fontSizeMember(r, false);
    case Wm::FontBold: return fontStyleMember(r, FontStyle::Bold);
    case Wm::FontItalic: return fontStyleMember(r, FontStyle::Italic);
    case Wm::FontUnderline: return fontStyleMember(r, FontStyle::Underline);
    case Wm::FontStrikethru: return fontStyleMember(r, FontStyle::Strikeout);
    case Wm::Visible: return visibilityMember(r, r.visible, false);
    case Wm::Enable: return enableMember(r, false);
    // Focus, Parent and MousePointer belong to no family above; a module lists their words among
    // its own rows, as the tree does with Parent and Focus.
    case Wm::Focus: return focusMember(r);
    case Wm::Parent: return parentMember(r);
    case Wm::MousePointer: return mousePointerMember();
    default: return rc::kNone;
    }
}

}  // namespace tivar
