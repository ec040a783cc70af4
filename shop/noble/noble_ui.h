// The noble window: the normal tier (level 1) and the gold tier (level 2)
// side by side as tabs, and for the tier on show its privileges, its state
// (held, for how long) and its gift with the button that collects it. The
// tiers' content is data tables 35 and 37; what the player holds is the
// noble data's. A platform whose players cannot earn the normal tier, and
// a guest, see the gold tier alone.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/down_result_handler.h"
#include "core/event_manager.h"
#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class ListBoxAdv;
class MultiPicture;
class Panel;
class Picture;
}  // namespace MYUI

class NobleUIImpl;

// Layout class of "Tap/NobleUI.uilayout".
class NobleUI : public MYUI::PopupWindow {
 public:
  MYUI::Button* ButtonClose = nullptr;
  MYUI::Label* LabelPayTip = nullptr;
  MYUI::Panel* PanelGold = nullptr;
  MYUI::MultiPicture* MultiPictureGoldText = nullptr;
  MYUI::MultiPicture* MultiPictureGoldIcon = nullptr;
  MYUI::Button* ButtonGold = nullptr;
  MYUI::Panel* PanelNormal = nullptr;
  MYUI::MultiPicture* MultiPictureNormalText = nullptr;
  MYUI::MultiPicture* MultiPictureNormalIcon = nullptr;
  MYUI::Button* ButtonNormal = nullptr;
  MYUI::Label* LabelRightTip = nullptr;
  MYUI::Label* LabelGiftTip = nullptr;
  MYUI::ListBoxAdv* ListBoxAdvGift = nullptr;
  MYUI::Label* LabelGift = nullptr;
  MYUI::Label* LabelRight = nullptr;
  MYUI::Button* ButtonGet = nullptr;
  MYUI::ListBoxAdv* ListBoxAdvRight = nullptr;
  MYUI::Label* LabelTip = nullptr;
  MYUI::Picture* PicMask = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<NobleUI>> Bindings();
  // The window, built from its layout, appended to the UI root, hidden;
  // null when it cannot be made.
  static NobleUIImpl* Create();
};

// One entry of a noble gift (table 37).
struct NobleGiftEntry {
  int32_t type = 0;
  int32_t id = 0;
  int32_t count = 0;
};

class NobleUIImpl : public NobleUI, public GamePlay::DownResultHandler, public EventManagerHandler {
 public:
  static constexpr int32_t kNormalTier = 1;
  static constexpr int32_t kGoldTier = 2;
  // System parameters: the normal tier is hidden for platform 1's players
  // (186) or platform 2's (187) while above 0.
  static constexpr int32_t kPlatformOneGoldOnlyParam = 186;
  static constexpr int32_t kPlatformTwoGoldOnlyParam = 187;
  static constexpr int32_t kMaxGiftEntries = 5;
  static constexpr int32_t kMaxPrivileges = 15;

  static NobleUIImpl* Create();
  NobleUIImpl();
  ~NobleUIImpl() override;

  // Once after creation: the fixed texts, where the gold tab stands.
  void Init();
  void Show();
  void Close();
  // The tabs and the default tier for the player, then that tier.
  void Refresh();
  void ShowTier(int32_t level);
  void AddPrivilegeItem(const std::string& description);
  void AddGiftItemPair(const NobleGiftEntry* a, const NobleGiftEntry* b);
  static std::wstring GetPrivilegeName(int32_t index);
  // The entry's icon into the picture when its file is here; else, with
  // `download`, the file is asked for.
  void SetGiftIcon(MYUI::Picture* picture, const NobleGiftEntry* entry, bool download);
  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnFinish(const std::string& name) override;
  void OnEvent(int eventId) override;

  int32_t CurrentTier() const { return currentTier_; }
  int32_t GoldTabX() const { return goldTabX_; }

 private:
  void RefreshCollectButton();
  // The gift entries of the tier on show, at most five; 0 without a row.
  int32_t GiftEntries(NobleGiftEntry (&out)[kMaxGiftEntries]) const;

  int32_t currentTier_ = 0;
  int32_t goldTabX_ = 0;
};
