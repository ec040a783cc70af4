// The logo screen: the game's name over the night-blue back. The start-up
// stage shows it while it fetches the settings (it stands for the start-up
// movie), the logo stage for 2,000 ms.
#pragma once

#include <span>

#include "screens/kit/screen_kit.h"
#include "ui/label.h"
#include "ui/window.h"

// Layout class of "Tap/Logo.uilayout".
class LogoUI : public MYUI::FixedWindow {
 public:
  MYUI::Picture* Picture2 = nullptr;
  MYUI::Picture* Picture1 = nullptr;

  void OnLoaded() override;
  static std::span<const ScreenKit::ControlBinding<LogoUI>> Bindings();
  static MYUI::Window* Create();
};

class LogoUIImpl : public LogoUI {
 public:
  static LogoUIImpl* Create();
  LogoUIImpl();
  // Nothing to refresh. (Screens' Refresh replaces the toolkit's tree
  // refresh, which nothing calls on a window.)
  void Refresh() override {}
};
