// The rules popup: one window class that the floor start (kind 0), the
// profile (1), the PaPa ranks (2), survival (3), the map (4), the friends'
// floor invitations (5) and the guild detail (6) each keep for their help
// button. A kind names a title, up to eight rule lines on the first tab
// and, for the floors and the profile, a second tab listing the songs the
// floors can draw. The popup fills itself from the text table every time it
// is shown; closing only hides it.
#pragma once

#include <cstdint>
#include <span>

#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class ListBoxAdv;
class Panel;
class Picture;
}  // namespace MYUI

// Layout class of "Tap/FloorDetail.uilayout".
class FloorDetail : public MYUI::PopupWindow {
 public:
  static constexpr int32_t kRuleLines = 8;

  MYUI::Label* lblTitle = nullptr;
  MYUI::Label* lblTips = nullptr;
  MYUI::Button* btnClose = nullptr;
  MYUI::Picture* picMask = nullptr;
  MYUI::Button* btnTab1 = nullptr;
  MYUI::Panel* pnlTab1 = nullptr;
  MYUI::Button* btnTab2 = nullptr;
  MYUI::Panel* pnlTab2 = nullptr;
  MYUI::Label* lblDescription1 = nullptr;
  MYUI::Label* lblDescription2 = nullptr;
  MYUI::Label* lblDescription3 = nullptr;
  MYUI::Label* lblDescription4 = nullptr;
  MYUI::Label* lblDescription5 = nullptr;
  MYUI::Label* lblDescription6 = nullptr;
  MYUI::Label* lblDescription7 = nullptr;
  MYUI::Label* lblDescription8 = nullptr;
  MYUI::ListBoxAdv* lstSong = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<FloorDetail>> Bindings();
  // The popup, made hidden on the UI root; the owner keeps it.
  static MYUI::Window* Create();
  // Takes the popup off the UI root and destroys it (an owner that goes
  // away before the process ends).
  static void Destroy(MYUI::Window* popup);
};

class FloorDetailUIImpl : public FloorDetail {
 public:
  // The owners' kinds.
  enum Kind : int32_t {
    kFloors = 0,
    kProfile = 1,
    kPaPaRank = 2,
    kSurvival = 3,
    kMap = 4,
    kFriendsFloorInvite = 5,
    kGuild = 6,
  };

  static FloorDetailUIImpl* Create();
  FloorDetailUIImpl();

  // Fills the popup for `kind` and shows it in front.
  void Show(int32_t kind);
  // Hidden, its pictures no longer awaited and its textures released (the
  // owner's stage leaves).
  void Close();
  void OnTouchUp(MYUI::UIEventArgs* args) override;

  void FillContent();
  void FillDescriptions();
  void FillSongList();
  // Opens the rules tab (1) or the songs tab (2).
  void OpenTab(int32_t tab);

  int32_t kind = kFloors;

 private:
  MYUI::Label* RuleLine(int32_t index) const;
};
