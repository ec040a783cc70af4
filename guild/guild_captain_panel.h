// The side panel the guild list and the guild ranks share: a picked
// guild's captain (crown and name) and notice under its caption.
#pragma once

namespace MYUI {
class Control;
class Label;
}  // namespace MYUI

namespace GamePlay {

// The crown and the notice's caption show only beside a picked guild;
// until a pick, the window's "lblPickHint" line (when it has one) says how
// to make it.
void ShowCaptainPanelParts(MYUI::Control* window, MYUI::Label* noticeCaption, bool picked);

}  // namespace GamePlay
