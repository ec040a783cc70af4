// Layout and behaviour classes of "Tap/NotBuilt.uilayout" (see
// not_built_screen.h for what the screen is for).
#pragma once

#include <span>
#include <string>

#include "screens/kit/screen_kit.h"
#include "ui/label.h"
#include "ui/window.h"

class NotBuilt : public MYUI::FixedWindow {
 public:
  MYUI::Label* lblTitle = nullptr;
  MYUI::Label* lblLine = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<NotBuilt>> Bindings();
  static MYUI::Window* Create();
};

class NotBuiltUIImpl : public NotBuilt {
 public:
  static NotBuiltUIImpl* Create();
  NotBuiltUIImpl() { AddSpriteSet("NotBuilt"); }

  void SetTitle(const std::string& title);
};
