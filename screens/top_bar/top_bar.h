// The strip across the top of most menu screens: the player (head, name,
// level, noble mark, PVP badge), gold, diamonds and energy, with the back
// button, the energy and exchange buttons and the two energy effects.
// GamePlay::TopBarStage owns the one window.
#pragma once

#include <cstdint>

#include "screens/kit/screen_kit.h"
#include "ui/label.h"
#include "ui/window.h"

namespace MYUI {
class Button;
}

// Layout class of "Tap/TopBar.uilayout" (a 960 x 80 band).
class TopBar : public MYUI::FixedWindow {
 public:
  MYUI::Label* lblDiamond = nullptr;
  MYUI::Button* btnBack = nullptr;
  MYUI::Picture* picEffEnergyIncreaseArrive = nullptr;
  MYUI::Picture* picEffEnergyIncrease = nullptr;
  MYUI::Picture* picCostEnergySfx = nullptr;
  MYUI::Button* btnAddEnergy = nullptr;
  MYUI::Panel* pnlEnergyUnits = nullptr;
  MYUI::Picture* picEnergy1 = nullptr;
  MYUI::Picture* picEnergy2 = nullptr;
  MYUI::Picture* picEnergy3 = nullptr;
  MYUI::Picture* picEnergy4 = nullptr;
  MYUI::Picture* picEnergy5 = nullptr;
  MYUI::Label* lblEnergyRecoverColdDown = nullptr;
  MYUI::Label* lblExtraEnergy = nullptr;
  MYUI::Button* btnAddCoin = nullptr;
  MYUI::Label* lblCoin = nullptr;
  MYUI::Panel* pnlPlayer = nullptr;
  MYUI::MultiPicture* MPicNoble = nullptr;
  MYUI::MultiPicture* MultiPicture24 = nullptr;
  MYUI::MultiPicture* MPicPlayerProfileBG = nullptr;
  MYUI::Button* btnLevel = nullptr;
  MYUI::Picture* picPlayerProfile = nullptr;
  MYUI::Label* lblPlayerName = nullptr;

  void OnLoaded() override;
  // The members and their control names, in binding order.
  static std::span<const MYUI::ControlBinding<TopBar>> Bindings();
  static MYUI::Window* Create();
};

class TopBarUIImpl : public TopBar {
 public:
  // x of the player area with and without the back button.
  static constexpr int32_t kPlayerXWithBack = 97;
  static constexpr int32_t kPlayerXWithoutBack = 15;
  static constexpr int32_t kNameWidth = 100;

  static TopBarUIImpl* Create();
  TopBarUIImpl();

  // Replaces the toolkit's tree refresh, which nothing calls on a window.
  void Refresh() override;
  void InitOnce();
  void RefreshPlayer();
  void RefreshNoble();
  void SetBackVisible(bool visible);
  void UpdateEnergyUnits();
  void PlayEnergyArriveEffect();
  // After a screen took one energy to start a song: the effect over the
  // unit that was spent.
  void PlayEnergyCostEffect();
  bool IsBuyGoldOpen() const;
  void OpenBuyGold(int32_t tab);
  MYUI::Window* GetBuyGold() const { return buyGold_; }
  void OnTouchUp(MYUI::UIEventArgs* args) override;

 private:
  // The stage the back button leads to from the current one; -1: none.
  static int32_t BackTarget();
  MYUI::Window* buyGold_ = nullptr;  // the shop's top-up window
  bool initDone_ = false;
};
