// The guild match's week rank (a window of stage 66): the members ranked by
// this week's score, 20 rows at a time as the list is scrolled to its end,
// the start button and the way to the player's match results.
//
// [SECTION] layout class
// [SECTION] behaviour class
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class ListBoxAdv;
class Panel;
class Picture;
}  // namespace MYUI

class GuildPvpUIImpl;
class GuildPvpUIImplEvent;

// [SECTION] layout class

// Layout class of "Tap/GuildWeekRank.uilayout"; members in binding order.
class GuildWeekRankUI : public MYUI::FixedWindow {
 public:
  MYUI::Picture* StartSfx = nullptr;
  MYUI::Panel* pnlRank = nullptr;
  MYUI::Button* btnPvpList = nullptr;
  MYUI::Button* BtnMsgNum = nullptr;
  MYUI::Button* BtnRankTab = nullptr;
  MYUI::ListBoxAdv* ListTotalRank = nullptr;
  MYUI::Button* BtnStart = nullptr;
  MYUI::Picture* Picture5 = nullptr;
  MYUI::Picture* picEffBarLight = nullptr;
  MYUI::Picture* Picture6 = nullptr;
  MYUI::Picture* PictureBgSfx = nullptr;
  MYUI::Picture* PictureLightSfx = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<GuildWeekRankUI>> Bindings();
  // Makes the window (hidden) under the UI root; the behaviour object.
  static GuildPvpUIImpl* Create();
};

// [SECTION] behaviour class

class GuildPvpUIImpl : public GuildWeekRankUI {
 public:
  static constexpr int32_t kRowHeight = 105;
  static constexpr int32_t kRowsAround = 5;
  // The badge sits this far left of where the count would put it.
  static constexpr int32_t kBadgeShift = -10;

  static GuildPvpUIImpl* Create();
  GuildPvpUIImpl();

  void SetListener(GuildPvpUIImplEvent* listener) { listener_ = listener; }
  // Every showing: an empty list, the current role, the top bar, the glow.
  void Open();
  void Close();
  void AddWeekRankEntry(const std::string& openId, int32_t rank, const std::string& name, int32_t level,
                        int32_t roleId, int32_t roleLevel, int32_t score);
  // The matches still to be seen, on a badge kept hidden.
  void SetPendingCount(int32_t count);

  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnScrollY(MYUI::UIEventArgs* args) override;

 private:
  GuildPvpUIImplEvent* listener_ = nullptr;
  // BtnMsgNum's x in the layout; the count places it from there each time.
  int32_t badgeX_ = 0;
  bool badgePlaced_ = false;
};
