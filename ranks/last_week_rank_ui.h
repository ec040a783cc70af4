// Last week's rank popup: the summary sentence, up to three rewards with
// their icons and counts (slots by position, spread evenly over the reward
// area), last week's ranked players and the player's own row.
//
// [SECTION] layout class
// [SECTION] behaviour class
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "net/protocol/subs_488_525.h"
#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class ListBoxAdv;
class Panel;
class Picture;
}  // namespace MYUI

// One ranked player, as last week's rank and the friends' floor rank
// receive them.
using FriendFloorRankEntry = FloorRankPlayerInfo;

// The popup asks its owner to close it.
class LastWeekRankUIImplEvent {
 public:
  virtual void OnClose() = 0;

 protected:
  ~LastWeekRankUIImplEvent() = default;
};

// [SECTION] layout class

// Layout class of "Tap/LastWeekRank.uilayout".
class LastWeekRank : public MYUI::PopupWindow {
 public:
  MYUI::Button* ButtonOK = nullptr;
  MYUI::ListBoxAdv* ListBoxAdv1 = nullptr;
  MYUI::Label* Label1 = nullptr;
  MYUI::ListBoxAdv* ListBoxAdv2 = nullptr;
  MYUI::Panel* Panel1 = nullptr;
  MYUI::Panel* PanelGold = nullptr;
  MYUI::Panel* PanelEngery = nullptr;
  MYUI::Panel* PanelDiamond = nullptr;
  MYUI::Picture* PictureGold = nullptr;
  MYUI::Picture* PictureEngery = nullptr;
  MYUI::Picture* PictureDiamond = nullptr;
  MYUI::Label* LabelGold = nullptr;
  MYUI::Label* LabelEngery = nullptr;
  MYUI::Label* LabelDiamond = nullptr;
  MYUI::Label* LabelTitle = nullptr;
  MYUI::Label* Label2 = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<LastWeekRank>> Bindings();
  static MYUI::Window* Create();
};

// [SECTION] behaviour class

class LastWeekRankUIImpl : public LastWeekRank {
 public:
  static constexpr int32_t kSlots = 3;

  static LastWeekRankUIImpl* Create();
  LastWeekRankUIImpl();

  void SetListener(LastWeekRankUIImplEvent* listener) { listener_ = listener; }
  // Empty lists, textures loaded, shown in front with the fixed texts.
  void Open();
  // Empty lists, textures released, hidden.
  void Close();
  // Modes 1 and 3: the rewarded sentence, 2: the placed one (both with the
  // number and the rank), 4: the absent one, the rewards hidden.
  void SetSummary(int32_t mode, int32_t number, int32_t rank);
  void SetRewardCount(int32_t slot, int32_t count);
  // The icon file at `path` in the slot's picture (slots past 2 ignored).
  void SetRewardIcon(int32_t slot, const std::string& container, const std::string& alias, const std::string& path);
  void LayoutRewardPanels(int32_t count);
  void FillRankList(std::span<const FriendFloorRankEntry> entries);
  void SetSelfRow(const FriendFloorRankEntry& entry, int32_t rank);
  void AddRankRow(const FriendFloorRankEntry& entry, bool own, int32_t rank, MYUI::ListBoxAdv* list);
  void OnTouchUp(MYUI::UIEventArgs* args) override;

  MYUI::Picture* SlotPicture(int32_t slot) const;

 private:
  void ClearLists();
  LastWeekRankUIImplEvent* listener_ = nullptr;
};
