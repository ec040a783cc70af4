// What both result screens have (the key-mode song's and the PaPa song's):
// the song and player, the counts and best score, the rank, the grade
// pictures, experience, the role's skill effects, the four ways out (play
// again, back to the songs, ranks, share) with their captions, and the
// share board that hides them. A result layout class derives from it and
// adds the rest of its layout; the screen fills its own values and says
// where its buttons lead.
#pragma once

#include <cstdint>

#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class ListBoxAdv;
class Panel;
class Picture;
}  // namespace MYUI

class ResultScreenUI : public MYUI::FixedWindow {
 public:
  MYUI::Button* btnExp = nullptr;
  MYUI::Button* btnLevel = nullptr;
  MYUI::Picture* PictureShareSfx = nullptr;
  MYUI::Picture* Picture32 = nullptr;
  MYUI::Picture* Picture33 = nullptr;
  MYUI::Picture* Picture31 = nullptr;
  MYUI::Picture* Picture27 = nullptr;
  MYUI::Picture* Picture26 = nullptr;
  MYUI::Picture* Picture25 = nullptr;
  MYUI::Picture* Picture24 = nullptr;
  MYUI::Picture* Picture23 = nullptr;
  MYUI::Picture* Picture20 = nullptr;
  MYUI::Picture* Picture19 = nullptr;
  MYUI::Picture* Picture12 = nullptr;
  MYUI::Picture* Picture7 = nullptr;
  MYUI::Picture* Picture4 = nullptr;
  MYUI::Picture* Picture3 = nullptr;
  MYUI::Picture* Picture34 = nullptr;
  MYUI::Label* Label14 = nullptr;
  MYUI::Label* Label13 = nullptr;
  MYUI::Label* Label10 = nullptr;
  MYUI::Label* Label12 = nullptr;
  MYUI::Label* Label1 = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::Button* Button3 = nullptr;
  MYUI::Label* Label3 = nullptr;
  MYUI::Label* Label4 = nullptr;
  MYUI::Label* Label5 = nullptr;
  MYUI::Label* Label6 = nullptr;
  MYUI::Label* Label9 = nullptr;
  MYUI::Picture* Picture1 = nullptr;
  MYUI::Picture* Picture5 = nullptr;
  MYUI::Picture* Picture6 = nullptr;
  MYUI::Label* Label15 = nullptr;
  MYUI::Label* Label8 = nullptr;
  MYUI::Label* Label11 = nullptr;
  MYUI::Label* Label16 = nullptr;
  MYUI::Button* Button1 = nullptr;
  MYUI::Button* btnOnceMore = nullptr;
  MYUI::Picture* picEnergyIcon = nullptr;
  MYUI::Button* Button2 = nullptr;
  MYUI::Label* Label7 = nullptr;
  MYUI::Panel* Panel1 = nullptr;
  MYUI::Picture* Picture22 = nullptr;
  MYUI::Panel* PanelRoleTip = nullptr;
  MYUI::ListBoxAdv* ListBoxAdvProperty = nullptr;
  MYUI::Panel* Panel2 = nullptr;
  MYUI::Picture* picBGEffect = nullptr;

 protected:
  // The captions of the ways out and the result's heading (a race has its
  // own); captions lie over their buttons and take no touch. The rank
  // number starts empty.
  void WriteCaptions(int playMode);
  // The share button and its caption, shown while the result may be
  // shared.
  void ShowShareButton(bool canShare);
  // The ways out shown or hidden together, as the share board hides them;
  // inside a match there is no way back to the songs or to the ranks.
  void ShowWaysOut(bool shown, bool inMatch);
  // The role's skill effects on this result in the tip panel, which shows
  // only when there are any; `withSkills` false lists none.
  void ShowSkillEffects(bool withSkills, int32_t score, int32_t experience);
};
