// The friends' floor rank screen (the window of stage 55): the ranked rows
// (105 high), the player's own rank in four digit pictures, the two tab
// buttons, a jump to the own row, sharing (share 113) and the way back to
// the map.
//
// [SECTION] layout class
// [SECTION] behaviour class
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "app/share_handler.h"
#include "ranks/last_week_rank_ui.h"
#include "ranks/rank_stage.h"
#include "screens/kit/floor_rank_row.h"
#include "screens/kit/share_toggle.h"
#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class ListBoxAdv;
class MultiPicture;
class Picture;
}  // namespace MYUI

namespace GamePlay {
class FriendFloorRank;
}

// [SECTION] layout class

// Layout class of "Tap/FriendFloorRank.uilayout".
class FriendFloorRankUI : public MYUI::FixedWindow {
 public:
  MYUI::Label* LabelNoRankTips = nullptr;
  MYUI::Picture* UpBgFloor2 = nullptr;
  MYUI::Picture* UpBgFloor0 = nullptr;
  MYUI::Picture* UpBgFloor1 = nullptr;
  MYUI::Button* Button5 = nullptr;
  MYUI::Picture* Picture1 = nullptr;
  MYUI::MultiPicture* MultiPicture4 = nullptr;
  MYUI::MultiPicture* MultiPicture3 = nullptr;
  MYUI::MultiPicture* MultiPicture2 = nullptr;
  MYUI::MultiPicture* MultiPicture1 = nullptr;
  MYUI::Label* Label15 = nullptr;
  MYUI::Label* Label10 = nullptr;
  MYUI::Button* Button4 = nullptr;
  MYUI::Label* Label3 = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::Label* Label12 = nullptr;
  MYUI::Picture* Picture2 = nullptr;
  MYUI::Picture* Picture30 = nullptr;
  MYUI::Picture* Picture6 = nullptr;
  MYUI::Button* btnGlobalRank = nullptr;
  MYUI::Button* Button7 = nullptr;
  MYUI::Button* ShareBtn = nullptr;
  MYUI::ListBoxAdv* ListBoxAdv1 = nullptr;
  MYUI::Picture* Picture8 = nullptr;
  MYUI::Picture* Picture32 = nullptr;
  MYUI::Picture* Picture31 = nullptr;
  MYUI::Picture* RankTitle = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<FriendFloorRankUI>> Bindings();
  static MYUI::Window* Create();
};

// [SECTION] behaviour class

// What a row's touch needs of its player.
struct FriendFloorRankRowInfo {
  std::string openId;
  std::string nickname;
  int32_t noble = 0;
  int32_t level = 0;
  int32_t rolePictureId = 0;
};

class FriendFloorRankUIImpl : public FriendFloorRankUI, public ScreenKit::ShareToggle {
 public:
  static constexpr int32_t kShareId = 113;
  static constexpr int32_t kRowHeight = 105;

  static FriendFloorRankUIImpl* Create();
  FriendFloorRankUIImpl();

  void Open();
  void Close();
  void ClearList();
  void SetSelfRank(int32_t rank);
  void FillFriendList(std::span<const FriendFloorRankEntry> entries, int32_t first);
  void FillGlobalList(std::span<const GamePlay::RankEntry> entries, int32_t first);
  void AddRow(const FriendFloorRankRowInfo& info, int32_t score, int32_t rankIndex);

  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnClick(MYUI::UIEventArgs* args) override;
  void OnScrollY(MYUI::UIEventArgs* args) override;

  GamePlay::FriendFloorRank* stage = nullptr;
  std::map<const MYUI::Control*, FriendFloorRankRowInfo> rows;

 private:
  // The own-rank corner's controls.
  ScreenKit::OwnFloorRank Corner() const;
  ShareParts PartsOfShare() override;
  void ShowShareControls(bool shown) override;
  void ShowTabButtons(int32_t tab);
};
