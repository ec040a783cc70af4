// The platform membership popup: the member privileges, the premium tier
// "Halo", and two rows of three gifts with their receive buttons. The
// layout class binds the controls; the membership's behaviour drives them
// and reports its buttons to the membership manager.
#pragma once

#include <span>

#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class Panel;
class Picture;
}  // namespace MYUI

// Layout class of "Tap/LumoVIP.uilayout". The layout also holds "pnlOpen",
// which the behaviour finds by name at each show.
class LumoVIPUI : public MYUI::PopupWindow {
 public:
  MYUI::Label* lblTitle = nullptr;
  MYUI::Label* LabelDesc = nullptr;
  MYUI::Label* lblRight = nullptr;
  MYUI::Label* lblVipTips2 = nullptr;
  MYUI::Button* btnOpenVIP = nullptr;
  MYUI::Button* btnOpenHalo = nullptr;
  MYUI::Button* btnGetVIP = nullptr;
  MYUI::Button* btnGetHalo = nullptr;
  MYUI::Label* Label6 = nullptr;
  MYUI::Label* LabelHaloGift = nullptr;
  MYUI::Button* btnClose = nullptr;
  MYUI::Panel* pnlGift1 = nullptr;
  MYUI::Panel* pnlGift2 = nullptr;
  MYUI::Panel* pnlGift3 = nullptr;
  MYUI::Picture* picGiftBkg1 = nullptr;
  MYUI::Picture* Picture1 = nullptr;
  MYUI::Picture* Picture3 = nullptr;
  MYUI::Picture* picGift1 = nullptr;
  MYUI::Picture* Picture2 = nullptr;
  MYUI::Picture* Picture4 = nullptr;
  MYUI::Label* lblNum1 = nullptr;
  MYUI::Label* Label1 = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::Panel* Panel4 = nullptr;
  MYUI::Panel* Panel3 = nullptr;
  MYUI::Panel* pnlHaloGift3 = nullptr;
  MYUI::Picture* Picture9 = nullptr;
  MYUI::Picture* Picture7 = nullptr;
  MYUI::Picture* picHaloGiftBkg = nullptr;
  MYUI::Picture* Picture10 = nullptr;
  MYUI::Picture* Picture8 = nullptr;
  MYUI::Picture* Picture6 = nullptr;
  MYUI::Label* Label5 = nullptr;
  MYUI::Label* Label4 = nullptr;
  MYUI::Label* Label3 = nullptr;
  MYUI::Picture* PictureBgSfx = nullptr;
  MYUI::Picture* PictureLightSfx = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<LumoVIPUI>> Bindings();
  // The icon and count of a gift slot 0 to 2 of the member row and of the
  // Halo row; null above 2.
  MYUI::Picture* MemberGiftIcon(int slot) const;
  MYUI::Label* MemberGiftCount(int slot) const;
  MYUI::Picture* HaloGiftIcon(int slot) const;
  MYUI::Label* HaloGiftCount(int slot) const;
  // The popup, built from its layout, appended to the UI root, hidden;
  // null when it cannot be made.
  static MYUI::Window* Create();
};

// What the popup's buttons ask of its owner.
class LumoVIPUIImplEvent {
 public:
  virtual void OnOpenVip() = 0;
  virtual void OnOpenHalo() = 0;
  virtual void OnReceiveVipGift() = 0;
  virtual void OnReceiveHaloGift() = 0;
  virtual void OnClose() = 0;

 protected:
  ~LumoVIPUIImplEvent() = default;
};

class LumoVIPUIImpl : public LumoVIPUI {
 public:
  // A gift row's collect states.
  enum GiftState : int32_t { kCanCollect = 1, kCollected = 2, kNotAvailable = 3 };
  // The membership gifts (noble gifts by fixed ids): each row offers its
  // first gift, and its second once the first was received.
  static constexpr int32_t kVipFirstGift = 1, kHaloFirstGift = 2, kVipNextGift = 3, kHaloNextGift = 4;

  static LumoVIPUIImpl* Create();
  LumoVIPUIImpl();

  void SetListener(LumoVIPUIImplEvent* listener) { listener_ = listener; }
  // Textures in, texts set, shown; the open buttons' panel stays hidden.
  void Show();
  void SetTexts();
  void Hide();
  void OnTouchUp(MYUI::UIEventArgs* args) override;

  MYUI::Picture* GetVipGiftIcon(int32_t index) const { return MemberGiftIcon(index); }
  MYUI::Picture* GetHaloGiftIcon(int32_t index) const { return HaloGiftIcon(index); }
  // "%d" into the row's count label of entry 0 to 2; other indexes do
  // nothing.
  void SetVipGiftCount(int32_t index, int32_t count);
  void SetHaloGiftCount(int32_t index, int32_t count);
  // The row's collect button by state, and its captions by whether the
  // row offers its first gift (1 for the member row, 2 for Halo).
  void SetVipGiftState(int32_t giftId, int32_t state);
  void SetHaloGiftState(int32_t giftId, int32_t state);

 private:
  LumoVIPUIImplEvent* listener_ = nullptr;
};
