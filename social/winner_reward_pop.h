// The week's winners and the player's winner reward. The winner list
// (416) opens the weekly summary popup in its winner kind with the listed
// winners and the player's own rank and score; a reward (415) waits until
// the player closes that summary, then the reward description shows the
// rank and the reward, and closing it clears both.
#pragma once

#include <cstdint>
#include <span>

#include "core/msg_hander.h"
#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class Picture;
}  // namespace MYUI

// Layout class of "Tap/WinnerRewardDesc.uilayout".
class WinnerRewardDesc : public MYUI::PopupWindow {
 public:
  MYUI::Button* btnOnceMore = nullptr;
  MYUI::Label* Label4 = nullptr;
  MYUI::Label* Label5 = nullptr;
  MYUI::Label* Label1 = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::Picture* picMask = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<WinnerRewardDesc>> Bindings();
  static MYUI::Window* Create();
};

class WinnerRewardDescUIImpl : public WinnerRewardDesc {
 public:
  static constexpr int32_t kRankGap = 2;

  static WinnerRewardDescUIImpl* Create();
  WinnerRewardDescUIImpl();

  void Show(int32_t rank, int32_t reward);
  void OnTouchUp(MYUI::UIEventArgs* args) override;
};

namespace GamePlay {

class WinnerRewardPop : public MsgHander {
 public:
  // The weekly summary's kind for the winners.
  static constexpr int32_t kWinnerKind = 2;

  static WinnerRewardPop* GetInstance();
  void HanderMessage(const MessageRecord* record) override;
  // From the weekly summary closed in its winner kind: the reward
  // description when a reward of 1 or more waits.
  void ShowRewardDesc();
  // From the reward description's button or mask.
  void Reset();

  int32_t ownRank() const { return ownRank_; }
  int32_t reward() const { return reward_; }
  WinnerRewardDescUIImpl* rewardPopup() const { return rewardPopup_; }

 private:
  WinnerRewardPop();

  WinnerRewardDescUIImpl* rewardPopup_ = nullptr;  // owned by the UI tree
  int32_t ownRank_ = 0;
  int32_t reward_ = 0;
};

}  // namespace GamePlay
