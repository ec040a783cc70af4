// The revive offer that opens during play when the player's life runs
// out: the price in gold or diamonds, or the free revives noble privileges
// still grant, a tip about the noble privilege, and two buttons: Button2
// asks the server for the revive, Button1 gives up.
//
// ReviveUI is the layout class of "Tap/Revive.uilayout"; ReviveUIImpl
// fills it and sends the revive request. The popup reports nothing back:
// the play stage takes the server's answer, resumes play and hides it.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class MultiPicture;
class Panel;
class Picture;
}  // namespace MYUI

class ReviveUIImpl;

class ReviveUI : public MYUI::FixedWindow {
 public:
  static constexpr const char* kScreen = "Revive";

  // The behaviour object, hidden, added to the UI manager's root.
  static ReviveUIImpl* Create();
  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<ReviveUI>> Bindings();

  MYUI::Panel* PanelNobleTips = nullptr;
  MYUI::Label* LabelNobleTips1 = nullptr;
  MYUI::Label* LabelNobleTips2 = nullptr;
  MYUI::Label* LabelNobleTips3 = nullptr;
  MYUI::Picture* Picture14 = nullptr;
  MYUI::Label* LabelFree = nullptr;
  MYUI::Label* LblReviveTimes1 = nullptr;
  MYUI::Label* LblReviveTimes2 = nullptr;
  MYUI::Label* LblReviveTimes3 = nullptr;
  MYUI::MultiPicture* MPicNoble = nullptr;
  MYUI::Picture* picDiamond2 = nullptr;
  MYUI::Picture* picDiamond1 = nullptr;
  MYUI::MultiPicture* MultiPicture1 = nullptr;
  MYUI::Picture* picGold2 = nullptr;
  MYUI::Button* Button2 = nullptr;
  MYUI::Button* btnFreeTimes = nullptr;
  MYUI::Button* Button1 = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::Picture* picGold1 = nullptr;
  MYUI::Label* Label1 = nullptr;
};

class ReviveUIImpl : public ReviveUI {
 public:
  enum PayKind : int32_t { kGold = 0, kDiamonds = 1 };

  // Sets the UI sprite roots and constructs the behaviour with its sprite
  // set; ReviveUI::Create loads the layout.
  static ReviveUIImpl* Create();
  ReviveUIImpl();

  // Fills and shows the offer: the price of this revive in `payKind`, or
  // `freeRevives` (below 0 counts as 0) free ones.
  void Show(int32_t price, int32_t payKind, int32_t freeRevives);
  // Stops the animation, releases the sprite sets, hides the window.
  void Hide();
  using ReviveUI::Show;
  using ReviveUI::Hide;
  void OnTouchUp(MYUI::UIEventArgs* args) override;

  int32_t price = 0;
  int32_t requestPending = 0;
  int32_t payKind = 0;
  int32_t freeRevives = 0;
  // Giving up ends the song of whichever play owns the popup; without it
  // the key-mode play's game over runs.
  std::function<void()> onGiveUp;
};
