// The test popup of the test stage (42): 60 numbered entries in a list
// dragged sideways. Touching anything but "btnBuy" goes back to the main
// page. No road of the game leads here.
#pragma once

#include <cstdint>
#include <span>

#include "screens/kit/screen_kit.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class ListBoxAdv;
}  // namespace MYUI

// Layout class of "Tap/Test.uilayout".
class Test : public MYUI::PopupWindow {
 public:
  MYUI::Button* btnBuy = nullptr;
  MYUI::ListBoxAdv* lst = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<Test>> Bindings();
  static MYUI::Window* Create();
};

class TestUIImpl : public Test {
 public:
  static constexpr int32_t kEntries = 60;

  static TestUIImpl* Create();
  TestUIImpl();

  // Every entry of the stage: the 60 entries made anew, the popup shown.
  void FillButtons();
  void Close();
  void Update(int32_t frameMs);
  void OnTouchUp(MYUI::UIEventArgs* args) override;
};
