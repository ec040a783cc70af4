// The wheel of fortune's popup: the eight sectors with their labels and
// icons, the pointer, the spin panel (free spins, or the price and time of
// a paid one) and the prize panel. The layout class binds the controls; the
// wheel's behaviour drives them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ui/control_binding.h"
#include "ui/window.h"

namespace GamePlay {

// What the wheel's popup tells its owner (the wheel manager).
class WheelFortuneImplEvent {
 public:
  virtual ~WheelFortuneImplEvent() = default;
  // The spin button: 1 when a spin request went out, anything else when
  // the wheel must not turn.
  virtual int RequestSpin() = 0;
  // The close button or the mask (never during a spin).
  virtual int OnClose() = 0;
  // One of the two buttons that take the shown reward.
  virtual void OnReceiveReward() = 0;
  virtual void OnBuyKeys() = 0;
};
}  // namespace GamePlay

namespace MYUI {
class Button;
class Label;
class Panel;
class Picture;
}  // namespace MYUI

// Layout class of "Tap/WheelFortune.uilayout".
class WheelFortune : public MYUI::PopupWindow {
 public:
  MYUI::Button* Button2 = nullptr;
  MYUI::Label* Label12 = nullptr;
  MYUI::Picture* picRewardEff = nullptr;
  MYUI::Picture* Picture11 = nullptr;
  MYUI::Panel* plReward = nullptr;
  MYUI::Label* Label11 = nullptr;
  MYUI::Label* lblLimit = nullptr;
  MYUI::Label* lblName = nullptr;
  MYUI::Picture* picReward = nullptr;
  MYUI::Button* btnContinue = nullptr;
  MYUI::Label* Label10 = nullptr;
  MYUI::Button* Button1 = nullptr;
  MYUI::Panel* plReady = nullptr;
  MYUI::Panel* Panel9 = nullptr;
  MYUI::Panel* plFree = nullptr;
  MYUI::Label* lblFree = nullptr;
  MYUI::Panel* plCharge = nullptr;
  MYUI::Label* Label9 = nullptr;
  MYUI::Label* lblMoney = nullptr;
  MYUI::Label* lblTime = nullptr;
  MYUI::Button* btnGetWF = nullptr;
  MYUI::Picture* Picture12 = nullptr;
  MYUI::Button* BtnClose = nullptr;
  MYUI::Label* Label1 = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::Label* Label3 = nullptr;
  MYUI::Label* Label4 = nullptr;
  MYUI::Label* Label5 = nullptr;
  MYUI::Label* Label6 = nullptr;
  MYUI::Label* Label7 = nullptr;
  MYUI::Label* Label8 = nullptr;
  MYUI::Picture* Picture1 = nullptr;
  MYUI::Picture* Picture2 = nullptr;
  MYUI::Picture* Picture3 = nullptr;
  MYUI::Picture* Picture4 = nullptr;
  MYUI::Picture* Picture5 = nullptr;
  MYUI::Picture* Picture6 = nullptr;
  MYUI::Picture* Picture7 = nullptr;
  MYUI::Picture* Picture8 = nullptr;
  MYUI::Picture* picPoint = nullptr;
  MYUI::Picture* picMask = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<WheelFortune>> Bindings();
  // The popup, built from its layout, appended to the UI root, hidden;
  // null when it cannot be made.
  static MYUI::Window* Create();
};

// The wheel's behaviour: the spin (the slots' discs, icons and names turn
// round the wheel's centre and come to rest with the won slot under the
// pointer), the result view, the error display, and the texts and pictures
// the manager writes into it.
class WheelFortuneImpl : public WheelFortune {
 public:
  static constexpr float kWheelX = 476, kWheelY = 346;
  static constexpr int32_t kSlots = 8;
  static constexpr int kSoundOpen = 2, kSoundClose = 3, kSoundSpinStart = 32, kSoundSpinLoop = 33,
                       kSoundReward = 17;
  // Spin timing: the loop sound starts, the wheel slows from full turns
  // onto the stop slot, rests, and the result shows.
  static constexpr int32_t kLoopSoundAtMs = 400, kGlideAtMs = 5000, kRestAtMs = 7000, kEndAtMs = 8000;
  static constexpr int32_t kNoKeysAlert = 51;

  WheelFortuneImpl();
  ~WheelFortuneImpl() override;
  static WheelFortuneImpl* Create();

  void Open(GamePlay::WheelFortuneImplEvent* handler);
  void Close();
  void Tick(int deltaMs);
  void ResetView();

  void SetCostPanel(bool free, const std::string& text);
  void SetCountdownText(const std::string& text);
  void SetKeyCount(int32_t count);
  void SetSlotName(int32_t slot, const std::string& text);
  void SetSlotIcon(int32_t slot, const std::string& iconName, const std::string& path);
  void SetRewardIcon(const std::string& group, const std::string& iconName, const std::string& path);
  // One line in Label10, or continued in Label11 when wider than Label10.
  void SetRewardName(const std::string& text);
  void SetRewardTitle(const std::string& text);
  void SetRewardLimit(const std::string& text);
  // Where the wheel stops; outside a spin the result view shows at once.
  void SetStopSlot(int32_t slot);
  // 1 the keys question (alert 51), 3 and 4 the server's refusal in a box,
  // anything else only the reset.
  void ShowError(int32_t code);

  void OnTouchUp(MYUI::UIEventArgs* args) override;

  // The wheel's angle in degrees `elapsedMs` into a spin that stops at
  // `stopSlot`; false while it rests or after the spin.
  static bool AngleAt(int32_t elapsedMs, int32_t stopSlot, float* degrees);
  // Where a spin that stops at `stopSlot` comes to rest.
  static float RestAngle(int32_t stopSlot);

  bool IsSpinning() const { return spinning_ != 0; }
  int32_t Elapsed() const { return elapsed_; }
  int32_t GetStopSlot() const { return stopSlot_; }
  int32_t LoopChannel() const { return loopChannel_; }
  // How far the slots are turned from their layout places, in degrees.
  float SlotAngle() const { return slotAngle_; }
  GamePlay::WheelFortuneImplEvent* Handler() const { return handler_; }

 private:
  MYUI::Label* SlotLabel(int32_t slot) const;
  MYUI::Picture* SlotPicture(int32_t slot) const;
  void StartSpin();
  void ShowResultView();
  void MuteLoopSound();
  // The slots' discs, icons and names turned by `degrees` (clockwise) round
  // the wheel's centre from their layout places.
  void TurnSlots(float degrees);

  GamePlay::WheelFortuneImplEvent* handler_ = nullptr;
  int32_t elapsed_ = 0;
  int32_t spinning_ = 0;
  int32_t stopSlot_ = 0;
  int32_t loopChannel_ = -1;
  uint8_t loopStarted_ = 0;
  // A slot control's place: its disc's layout centre from the wheel's
  // centre, and its own centre from its disc's.
  struct SlotPlace {
    MYUI::Control* control = nullptr;
    float dx = 0, dy = 0, ox = 0, oy = 0;
  };
  std::vector<SlotPlace> slotPlaces_;
  float slotAngle_ = 0;
};
