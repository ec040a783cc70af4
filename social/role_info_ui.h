// The role detail (the window of stage 51): one role's picture, name,
// level, base properties and skills with their bars, what the next
// upgrade changes, and its price, upgrade cost or time-limit mark; a
// noble panel with the noble upgrade discount. Buying asks first (alert
// 45); upgrading sends at most one request per 5 s until the answer
// redraws the role; a short balance sends nothing and says so.
//
// [SECTION] layout class
// [SECTION] behaviour class
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "social/role_data_manager.h"
#include "ui/control_binding.h"
#include "ui/window.h"

class RolePictureLoader;

namespace MYUI {
class Button;
class Label;
class ListBoxAdv;
class MultiPicture;
class Panel;
class Picture;
}  // namespace MYUI

// [SECTION] layout class

// Layout class of "Tap/RoleInfoUI.uilayout".
class RoleInfoUI : public MYUI::FixedWindow {
 public:
  MYUI::Panel* PanelEffect = nullptr;
  MYUI::Picture* PicturePropertyEffect0 = nullptr;
  MYUI::Picture* PicturePropertyEffect1 = nullptr;
  MYUI::Picture* PicturePropertyEffect2 = nullptr;
  MYUI::Picture* PictureBuyEffect = nullptr;
  MYUI::Picture* PictureUpgradeEffect = nullptr;
  MYUI::Panel* PanelPrice = nullptr;
  MYUI::Picture* PicturePriceLine = nullptr;
  MYUI::Label* LabelPrice = nullptr;
  MYUI::Label* LabelPriceDesc = nullptr;
  MYUI::MultiPicture* MultiPicturePriceIcon = nullptr;
  MYUI::Picture* PicturePriceScore = nullptr;
  MYUI::Label* LabelNoteDesc = nullptr;
  MYUI::Picture* PictureTimeLimit = nullptr;
  MYUI::Label* LabelName = nullptr;
  MYUI::Label* LabelLevel = nullptr;
  MYUI::Picture* PictureRole = nullptr;
  MYUI::Button* ButtonTimeLimit = nullptr;
  MYUI::Button* ButtonMaxLevel = nullptr;
  MYUI::Label* LabelMaxLevel = nullptr;
  MYUI::Button* ButtonBuy = nullptr;
  MYUI::Picture* PictureScore = nullptr;
  MYUI::MultiPicture* MultiPicBuyCostType = nullptr;
  MYUI::Label* LabelBuyValue = nullptr;
  MYUI::Label* LabelTitle = nullptr;
  MYUI::Button* BtnUpgrade = nullptr;
  MYUI::Picture* PictureCostScore = nullptr;
  MYUI::MultiPicture* MultiPicUpgradeCostType = nullptr;
  MYUI::Label* LabelCostValue = nullptr;
  MYUI::Label* LabelUpgrade = nullptr;
  MYUI::ListBoxAdv* ListUpgradeBase = nullptr;
  MYUI::ListBoxAdv* ListUpgradeSpecial = nullptr;
  MYUI::ListBoxAdv* ListBoxAdvSpecial = nullptr;
  MYUI::ListBoxAdv* ListBoxAdvBase = nullptr;
  MYUI::Panel* PanelNoble = nullptr;
  MYUI::Label* LabelNobleName = nullptr;
  MYUI::Label* LabelDiscountPrevDesc = nullptr;
  MYUI::Label* LabelDiscountDesc = nullptr;
  MYUI::Label* LabelDiscount = nullptr;
  MYUI::Picture* PictureNobleIcon = nullptr;
  MYUI::Picture* PictureBgSfx = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<RoleInfoUI>> Bindings();
  static MYUI::Window* Create();
};

// [SECTION] behaviour class

class RoleInfoUIImpl : public RoleInfoUI {
 public:
  static constexpr int32_t kBuyAlert = 45;
  static constexpr int32_t kNoGoldAlert = 35;
  static constexpr int32_t kNoDiamondAlert = 43;
  static constexpr int kUpgradeSound = 18;

  static RoleInfoUIImpl* Create();
  RoleInfoUIImpl();
  ~RoleInfoUIImpl() override;

  void Init();
  void Show();
  void Hide();
  void ShowRole(const GamePlay::RolePtr& role);
  void BuildPropertyLists();
  void ShowNoblePanel();
  void PlayUpgradeEffect();
  void PlayPropertyEffects();
  static void StartEffect(MYUI::Picture* picture);
  static void StopEffect(MYUI::Picture* picture);

  static bool HasEnough(int32_t costType, int32_t amount);
  static std::string GetNotEnoughText(int32_t costType);
  static std::string GetBuyConfirmText(int32_t costType, int32_t price, const std::string& roleName);
  // The player's noble discount taken off an upgrade cost.
  static int32_t DiscountedUpgradeCost(int32_t cost, int32_t discount);

  void OnTouchUp(MYUI::UIEventArgs* args) override;

  const GamePlay::RolePtr& shownRole() const { return role_; }

 private:
  void AddBaseRow(const GamePlay::RolePropertyInfo& p);
  void AddSpecialRow(const GamePlay::RolePropertyInfo* p);
  void AddUpgradeRow(MYUI::ListBoxAdv* list, const GamePlay::RolePropertyInfo& p);
  void PlaceSpecialLists(size_t skills);
  int32_t PreviewValue(const GamePlay::RolePropertyInfo& p) const;
  void ShowNotEnough(int32_t costType);
  void OnUpgrade();
  void OnBuy();

  // A control's place as the layout gives it, taken before anything moves
  // it: each role's lists are placed from these, never from the last
  // role's.
  struct LayoutPlace {
    MYUI::Control* control = nullptr;
    int32_t y = 0, height = 0;
    int32_t pitch = 0;  // a list's row pitch
  };
  enum PlaceIndex { kBase, kUpgradeBase, kSpecial, kUpgradeSpecial, kEffect0, kEffect1, kEffect2, kPlaceCount };

  GamePlay::RolePtr role_;
  LayoutPlace layoutPlaces_[kPlaceCount];
  bool placesTaken_ = false;
  RolePictureLoader* loader_ = nullptr;
};
