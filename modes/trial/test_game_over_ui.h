// The trial game over (the window of stage 30): the tried song pack's name,
// song count and title picture, and the way to that pack in the shop.
#pragma once

#include <span>

#include "ui/control_binding.h"
#include "ui/image_ref.h"
#include "ui/label.h"
#include "ui/window.h"

namespace MYUI {
class Button;
}  // namespace MYUI

namespace GamePlay {
struct PackageRecord;
}

// Layout class of "Tap/TestGameOver.uilayout".
class TestGameOver : public MYUI::FixedWindow {
 public:
  MYUI::Label* Label3 = nullptr;
  MYUI::Panel* Panel1 = nullptr;
  MYUI::Label* lblCount = nullptr;
  MYUI::Label* lblX = nullptr;
  MYUI::Picture* picSong = nullptr;
  MYUI::Picture* Picture22 = nullptr;
  MYUI::Button* btnGotoShop = nullptr;
  MYUI::Picture* Picture23 = nullptr;
  MYUI::Picture* Picture20 = nullptr;
  MYUI::Button* Button4 = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<TestGameOver>> Bindings();
  static MYUI::Window* Create();
};

class TestGameOverImpl : public TestGameOver {
 public:
  static TestGameOverImpl* Create();
  TestGameOverImpl();

  // Fills the screen for the pack being tried now.
  void Refresh() override;
  // The pack's title picture, when it is in the caches folder and decodes.
  void SetPackagePicture(const GamePlay::PackageRecord& record);
  void OnTouchUp(MYUI::UIEventArgs* args) override;

 private:
  // "picSong" as the layout gave it, taken on the first refresh.
  bool layoutTaken_ = false;
  MYUI::ImageRef layoutPicture_;
  bool layoutPictureShown_ = false;
};
