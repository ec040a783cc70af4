// The layout check: what a player would see wrong in a layout before any
// screen is entered. Over a loaded control tree it finds
//   - a text that does not fit its box: the control's own text (TextKey),
//     each entry of a label condition, and what the layout says the code
//     puts there (`Shows`), measured in the control's font;
//   - a shown control that reaches outside its parent (children of lists
//     and scroll panels scroll, and are left alone);
//   - two shown text controls that overlap, unless one of them (or the
//     child of their common parent that holds it) says it is drawn over
//     the other (`Overlays`);
//   - a caption (a label laid over a button, drawn after it) whose text
//     spills off the button, onto the page or into the next button.
//
// `Overlays` and `Shows` are elements of a control in the layout file that
// only this check reads (the game ignores them): Overlays names the
// siblings (comma separated, or "*") the control is drawn over by design
// (a badge over its tab, one of several texts in one place of which one
// shows); Shows says what the code puts into a text control; Slides
// (true) marks a control that moves in from outside its parent, as a
// ticker's text or a panel that flies in.
//
// `Shows` lists, separated by ";", what the code may put into the control:
//   kTextName          a row of the text table by its name in
//                      data/text_ids.h; a trailing "*" takes every name
//                      that starts so (kRoleSkill* for all skill names)
//   kTextName(a,b)     the same with its placeholders filled in order
//   #6                 six digits (each as wide as the widest digit)
//   =Closes in ##      a literal text; "#" stands for the widest digit
// Placeholders without a value take four widest digits (%d) or "Mmmmmm"
// (%s). Names are looked up through the caller's `TextLookup` (the test
// reads the shipped table), so the check itself stays free of the tables.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace MYUI {
class Control;
}

namespace ScreenKit {

// The UTF-8 texts of a text name (several for a prefix with "*"); empty
// when the name is unknown, which the check reports.
using TextLookup = std::function<std::vector<std::string>(const std::string& name)>;

struct ControlNotes {
  std::string overlays, shows;
  bool slides = false;  // moves in from outside its parent (a ticker, a panel that flies in)
};
// By the path of control names from the file's top control
// ("MainPage/PanelActivity/BtnMatch").
using LayoutNotes = std::map<std::string, ControlNotes>;

// The notes of a UI file ("Tap/<name>.uilayout", "Template/<name>.uitmp").
LayoutNotes ReadLayoutNotes(const std::string& uiFile);

// A control a player reads: every label, and a button, check box or
// condition label that carries a text (its own or what `shows` says the
// code puts there).
bool IsTextControl(const MYUI::Control* c, const std::string& shows);

// Whether an `Overlays` note names `name` (or says "*").
bool OverlaysList(const std::string& overlays, const std::string& name);

// One line per fault: "<where>:<path>: <what>", where names the file and
// path the control by the names from the root.
std::vector<std::string> CheckLayoutTree(MYUI::Control* root, const std::string& where, const LayoutNotes& notes,
                                         const TextLookup& lookup);

// The texts one `Shows` value stands for, placeholders filled and each
// "#" still a digit placeholder (U+E000); unknown names go to `unknown`.
std::vector<std::wstring> ExpandShows(const std::string& shows, const TextLookup& lookup,
                                      std::vector<std::string>* unknown);

}  // namespace ScreenKit
