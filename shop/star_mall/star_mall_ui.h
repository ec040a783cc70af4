// The star mall: stars, earned by the daily star tasks, are exchanged for
// the rewards of the current mall group, each once per group. The rewards
// lie three to a list row; exchanged ones are masked and locked; tapping
// one not yet exchanged asks the server, which checks the price.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class ListBoxAdv;
class Picture;
}  // namespace MYUI

namespace GamePlay {
struct StarMallExchangeRow;
}

class StarMallUIImpl;

// Layout class of "Tap/StarMall.uilayout".
class StarMallUI : public MYUI::FixedWindow {
 public:
  MYUI::Label* LabelTile = nullptr;
  MYUI::Button* ButtonClose = nullptr;
  MYUI::Label* LabelTime = nullptr;
  MYUI::Label* LabelTimeDesc = nullptr;
  MYUI::Label* LabelStarValue = nullptr;
  MYUI::Label* LabelStarDesc = nullptr;
  MYUI::ListBoxAdv* ListBoxAdvMall = nullptr;
  MYUI::Picture* PictureBgSfx = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<StarMallUI>> Bindings();
  // The window, built from its layout, appended to the UI root, hidden;
  // null when it cannot be made.
  static StarMallUIImpl* Create();
};

class StarMallUIImpl : public StarMallUI {
 public:
  static constexpr int32_t kSlotsPerRow = 3;
  // No group is shown before the first refresh.
  static constexpr int32_t kNoGroup = -1;

  static StarMallUIImpl* Create();
  StarMallUIImpl();

  // Once, after creation.
  void SetStaticTexts();
  void Show();
  void Hide();
  // The star balance; the list is rebuilt only when the mall group changed
  // since it was built, otherwise only the exchanged marks follow.
  void Refresh();
  void RefreshButtons();
  void OnClick(MYUI::UIEventArgs* args) override;

  int32_t ShownGroup() const { return shownGroup_; }

 private:
  void AddRow(std::span<const GamePlay::StarMallExchangeRow* const> rows);
  void SetupSlot(int32_t slot, MYUI::Control* item, const GamePlay::StarMallExchangeRow* row);
  void UpdateSlot(int32_t slot, MYUI::Control* button);

  int32_t shownGroup_ = kNoGroup;
};
