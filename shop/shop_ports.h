// The shop's answers to the screens' ports that reach more than one of its
// managers, or a manager made only on first use (the present stage): each
// asks the manager when it is called, so plugging one in at start-up makes
// nothing early. The energy port is the energy monitor itself.
#pragma once

#include "screens/kit/energy_present_port.h"
#include "screens/kit/item_port.h"
#include "screens/kit/privilege_port.h"
#include "screens/kit/shop_popup_port.h"
#include "screens/kit/top_up_port.h"

namespace GamePlay {

// Friends' energy presents: the present stage and the friend rows' records.
class ShopEnergyPresents : public EnergyPresentPort {
 public:
  bool IsEnergyReceiveOn() override;
  void EnsurePresentEnergy() override;
  void AddEnergyRow(MYUI::Control* row) override;
  void RemoveEnergyRowsOf(MYUI::Control* list) override;
  void SetEnergyPresented(const std::string& openId) override;
  void PresentEnergyTo(const std::string& openId) override;
  void AskEnergyFrom(const std::string& openId) override;
  void SendFetchPresentList() override;
};

// Owned items and the tried pack of a trial song.
class ShopItems : public ItemPort {
 public:
  int32_t GetOwnedItemCount(int32_t itemId) override;
  int32_t GetItemCountByType(int32_t type) override;
  int32_t CountMarkedItems() override;
  void ClearLifeRecoverType() override;
  void SetTrialSongBackedOut() override;
  int32_t GetTrialPackageId() override;
  void RequestShopForTrialPack() override;
};

// Memberships and nobles.
class ShopPrivileges : public PrivilegePort {
 public:
  void ShowVipUI() override;
  bool VipSignsOn() override;
  int32_t GetOwnVipKind() override;
  int32_t GetBestPrivilegeNobleLevel(int32_t privilegeType) override;
  bool IsNobleEnabled() override;
  bool HasUnreceivedNobleGift() override;
  void ShowNobleUI() override;
};

// The top-up window: made by the screen that shows it, driven here.
class ShopTopUp : public TopUpPort {
 public:
  MYUI::Window* CreateBuyGold() override;
  void OpenBuyGold(MYUI::Window* buyGold, int32_t tab) override;
  void RefreshBuyGold(MYUI::Window* buyGold) override;
};

// The daily stars, the wheel of fortune and the login-reward popup over the
// main page.
class ShopMainPagePopups : public ShopPopupPort {
 public:
  int32_t CountReceivableStarTasks() override;
  void ShowStarDailyUI() override;
  void EnterWheelFortune() override;
  bool IsWheelFortuneOpen() override;
  bool IsWheelFortuneReady() override;
  void RefreshActiveLoginPopup() override;
  void CloseMainPagePopups() override;
};

}  // namespace GamePlay
