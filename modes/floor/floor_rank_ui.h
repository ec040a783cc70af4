// The floor rank screen (the window of stage 18): the rank rows the stage
// receives (105 high), the player's own rank in four digit pictures, two
// tab buttons, a jump to the own row, sharing (share 109) and the way back
// to the floor result.
//
// [SECTION] layout class
// [SECTION] behaviour class
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "app/share_handler.h"
#include "screens/kit/floor_rank_row.h"
#include "screens/kit/share_toggle.h"
#include "ui/control_binding.h"
#include "ui/label.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class ListBoxAdv;
class MultiPicture;
}  // namespace MYUI

namespace GamePlay {
class FloorRank;
struct FloorRankEntry;
}  // namespace GamePlay

// [SECTION] layout class

// Layout class of "Tap/FloorRank.uilayout".
class FloorRankUI : public MYUI::FixedWindow {
 public:
  MYUI::ListBoxAdv* ListBoxAdv1 = nullptr;
  // own rank
  MYUI::Label* Label12 = nullptr;
  MYUI::Label* Label10 = nullptr;
  MYUI::Label* Label15 = nullptr;
  MYUI::MultiPicture* MultiPicture1 = nullptr;
  MYUI::MultiPicture* MultiPicture2 = nullptr;
  MYUI::MultiPicture* MultiPicture3 = nullptr;
  MYUI::MultiPicture* MultiPicture4 = nullptr;
  MYUI::Picture* Picture1 = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::Picture* Picture2 = nullptr;
  MYUI::Picture* Picture6 = nullptr;
  MYUI::Picture* Picture8 = nullptr;
  // buttons
  MYUI::Button* Button4 = nullptr;
  MYUI::Label* Label3 = nullptr;
  MYUI::Button* Button7 = nullptr;
  MYUI::Button* btnGlobalRank = nullptr;
  MYUI::Button* Button5 = nullptr;
  MYUI::Button* ShareBtn = nullptr;
  // notices
  MYUI::Label* LabelNoRankTips = nullptr;
  MYUI::Label* lblOnceMore = nullptr;
  MYUI::Panel* Panel1 = nullptr;
  // effects
  MYUI::Picture* Picture30 = nullptr;
  MYUI::Picture* Picture31 = nullptr;
  MYUI::Picture* Picture32 = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<FloorRankUI>> Bindings();
  static MYUI::Window* Create();
};

// [SECTION] behaviour class

class FloorRankImpl : public FloorRankUI, public ScreenKit::ShareToggle {
 public:
  static constexpr int32_t kShareId = 109;
  static constexpr int32_t kRowHeight = 105;

  static FloorRankImpl* Create();
  FloorRankImpl();

  void Init();
  void ShowGuestTip();
  void ClearRankList();
  void FillRankList(const std::vector<GamePlay::FloorRankEntry>& entries, int32_t first, int32_t ownRank, int32_t tab);
  void FillFriendRankList(const std::vector<GamePlay::FloorRankEntry>& entries, int32_t first, int32_t ownRank,
                          int32_t tab);
  void SetSelfRank(int32_t rank);

  void OnClick(MYUI::UIEventArgs* args) override;
  void OnScrollY(MYUI::UIEventArgs* args) override;

  GamePlay::FloorRank* stage = nullptr;
  // Each row's bgImg4 and the row's index in the list.
  std::map<const MYUI::Control*, int32_t> rowIndex;

 private:
  // The own-rank corner's controls.
  ScreenKit::OwnFloorRank Corner() const;
  void AddRows(const std::vector<GamePlay::FloorRankEntry>& entries, int32_t first, int32_t scoreText);
  ShareParts PartsOfShare() override;
  void ShowShareControls(bool shown) override;
};
