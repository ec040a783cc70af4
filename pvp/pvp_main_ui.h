// The PVP main screen (the window of stage 44): the rooms of the room
// table that are open to players, each with its mode, stake, prize, entry
// cost and free tickets; the player's PVP score, the lottery marker, the
// noble panel and the ways to the result list and the score exchange.
//
// [SECTION] layout class
// [SECTION] behaviour class
#pragma once

#include <cstdint>
#include <span>

#include "screens/kit/screen_kit.h"
#include "ui/control_binding.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/window.h"

namespace MYUI {
class Button;
}  // namespace MYUI

// [SECTION] layout class

// Layout class of "Tap/PvpMain.uilayout".
class PvpMainUI : public MYUI::FixedWindow {
 public:
  MYUI::Panel* pnlNotNoble = nullptr;
  MYUI::Label* lblNotNoble3 = nullptr;
  MYUI::Label* lblNotNoble2 = nullptr;
  MYUI::Label* lblNotNoble1 = nullptr;
  MYUI::Panel* pnlNoble = nullptr;
  MYUI::Label* LblNobleScoreRate = nullptr;
  MYUI::Label* LblNobleScoreDesc = nullptr;
  MYUI::Picture* PicNoble = nullptr;
  MYUI::Label* Label4 = nullptr;
  MYUI::Button* Button2 = nullptr;
  MYUI::Button* BtnLotteryNum = nullptr;
  MYUI::Label* Label3 = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::Label* Label1 = nullptr;
  MYUI::ListBoxAdv* ListBoxAdv1 = nullptr;
  MYUI::Button* btnPvpList = nullptr;
  MYUI::Button* BtnMsgNum = nullptr;
  MYUI::Picture* PictureShop = nullptr;
  MYUI::Picture* Picture6 = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<PvpMainUI>> Bindings();
  static MYUI::Window* Create();
};

// [SECTION] behaviour class

class PvpMainUIImpl : public PvpMainUI {
 public:
  // Alerts this screen raises; 49 is answered by the stage.
  static constexpr int32_t kEnergyAlert = 8, kGoldAlert = 35, kDiamondAlert = 43, kConfirmAlert = 49;
  static constexpr int32_t kLotteryItem = 402;
  // Pixels between the unseen-results badge and its button's right edge.
  static constexpr int32_t kBadgeInset = 4;

  static PvpMainUIImpl* Create();
  PvpMainUIImpl();

  void Init();
  void Show();
  void FillRoomList();
  void Hide();
  void Update(int32_t deltaMs) { (void)deltaMs; }
  void ShowBadgeCount(int32_t count);
  void OnClick(MYUI::UIEventArgs* args) override;
  void OnTouchUp(MYUI::UIEventArgs* args) override;

  int32_t SelectedRoomType = 0;

  // The entry of a room (434), an account request: it carries a serial, so
  // the same entry sent again after its answer timed out is taken once.
  static void SendEntry(int32_t roomType);

 private:
  void ShowNoblePanel();
  // The room's entry, from the row's "btnEnter".
  void EnterRoom(int32_t roomType);
};
