// The mode selection screen: six mode cards (4, 5 and 6 keys, PaPa, short
// floor, an empty sixth), a scrolling text and the PaPa unlock panel.
//
// A choice waits 871 ms with its card highlighted before the mode's stage
// is entered, so the player sees what was chosen; a second choice meanwhile
// is refused. The PaPa card is locked below a configured level until the
// server has unlocked it; its unlock panel asks the server (420) for gold.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "screens/kit/screen_kit.h"
#include "ui/label.h"
#include "ui/window.h"

namespace MYUI {
class Button;
}

// Layout class of "Tap/SelectMode.uilayout".
class SelectMode : public MYUI::FixedWindow {
 public:
  MYUI::Panel* PanelUnLock = nullptr;
  MYUI::Button* btnReceiveEnergy = nullptr;
  MYUI::Label* Label9 = nullptr;
  MYUI::Label* Label5 = nullptr;
  MYUI::Label* Label4 = nullptr;
  MYUI::Label* Label10 = nullptr;
  MYUI::Button* Button5 = nullptr;
  MYUI::Label* Label11 = nullptr;
  MYUI::Picture* picMask = nullptr;
  MYUI::Panel* PanelMode5 = nullptr;
  MYUI::Panel* PanelMode4 = nullptr;
  MYUI::Panel* PanelMode3 = nullptr;
  MYUI::Panel* PanelMode2 = nullptr;
  MYUI::Panel* PanelMode1 = nullptr;
  MYUI::Panel* PanelMode0 = nullptr;
  MYUI::Button* Button1 = nullptr;
  MYUI::Button* ModeNew4 = nullptr;
  MYUI::Button* ModeNew3 = nullptr;
  MYUI::Button* ModeNew2 = nullptr;
  MYUI::Button* ModeNew1 = nullptr;
  MYUI::Button* ModeNew0 = nullptr;
  MYUI::Panel* PanelLock5 = nullptr;
  MYUI::Panel* PanelLock4 = nullptr;
  MYUI::Panel* Panel1Lock3 = nullptr;
  MYUI::Panel* PanelLock2 = nullptr;
  MYUI::Panel* PanelLock1 = nullptr;
  MYUI::Panel* PanelLock0 = nullptr;
  MYUI::Panel* PanelRect5 = nullptr;
  MYUI::Panel* PanelRect4 = nullptr;
  MYUI::Panel* PanelRect3 = nullptr;
  MYUI::Panel* PanelRect2 = nullptr;
  MYUI::Panel* PanelRect1 = nullptr;
  MYUI::Panel* PanelRect0 = nullptr;
  MYUI::Label* ShowText = nullptr;
  MYUI::Button* btnBack = nullptr;
  MYUI::Label* TipText = nullptr;
  MYUI::Picture* Picture6 = nullptr;
  MYUI::Picture* Picture10 = nullptr;

  void OnLoaded() override;
  static std::span<const ScreenKit::ControlBinding<SelectMode>> Bindings();
  static MYUI::Window* Create();
};

class SelectModeUIImpl : public SelectMode {
 public:
  static constexpr int kModeCount = 6;
  // The PaPa card, the only one with a lock rule.
  static constexpr int kPaPaMode = 3;
  static constexpr int kShortFloorMode = 4;
  static constexpr int kEmptyMode = 5;
  static constexpr int32_t kChoiceDelayMs = 871;
  static constexpr int32_t kScrollLoopMs = 30000;
  static constexpr int32_t kScrollStartX = 900;
  static constexpr int32_t kScrollDistance = 1800;

  static SelectModeUIImpl* Create();
  SelectModeUIImpl();

  void OnLoaded() override;
  void InitTexts();
  void Show();
  void Hide();
  void Update(int32_t elapsedMs);
  using SelectMode::Show;
  using SelectMode::Hide;
  using SelectMode::Update;
  void OnTouchDown(MYUI::UIEventArgs* args) override;
  void OnTouchUp(MYUI::UIEventArgs* args) override;

  void SetModeState(int32_t mode, bool highlight);
  bool IsModeLocked(int32_t mode) const;
  void RefreshNewMarkers();
  void ShowUnlockPanel(bool show);
  // Every card's lock as the level and the unlock now stand.
  void RefreshLocks();
  void EnterMode(int32_t mode);
  void ResetSelection();

  int32_t PendingMode() const { return pendingMode_; }
  int32_t PendingTime() const { return pendingTime_; }
  int32_t ScrollTime() const { return scrollTime_; }

 private:
  // The mode whose card, card child or lock child `sender` is; -1 none.
  int32_t FindMode(const MYUI::Control* sender) const;
  void FillUnlockPanel();

  std::array<MYUI::Panel*, kModeCount> panels_{};
  std::array<MYUI::Panel*, kModeCount> locks_{};
  std::array<MYUI::Panel*, kModeCount> highlights_{};
  std::array<MYUI::Button*, kModeCount> markers_{};
  int32_t pendingMode_ = -1;
  int32_t pendingTime_ = 0;
  int32_t scrollTime_ = 0;
};
