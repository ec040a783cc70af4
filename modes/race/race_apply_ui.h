// The race application screen (window of stage 21): the race's rules from
// its race row on two pages, switched by two tabs, and the way back to the
// race screen.
#pragma once

#include <span>

#include "screens/kit/screen_kit.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class Picture;
}  // namespace MYUI

namespace GamePlay {
class RaceApplyStage;
}

// Layout class of "Tap/RaceApply.uilayout". "Label3" and "Label4" are
// bound twice: the page-2 texts and the spare members name one control.
class RaceApplyUI : public MYUI::FixedWindow {
 public:
  MYUI::Button* ButtonBack = nullptr;
  MYUI::Label* Label1 = nullptr;
  MYUI::Button* ButtonPhone = nullptr;
  MYUI::Button* ButtonPad = nullptr;
  MYUI::Button* Button1 = nullptr;
  MYUI::Button* Button2 = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::Label* Label5 = nullptr;
  MYUI::Label* Label11 = nullptr;
  MYUI::Label* Label12 = nullptr;
  MYUI::Label* Label10 = nullptr;
  MYUI::Label* Label18 = nullptr;
  MYUI::Label* Label19 = nullptr;
  MYUI::Label* Label8 = nullptr;
  MYUI::Label* Label3 = nullptr;
  MYUI::Label* Label4 = nullptr;
  MYUI::Label* Label6 = nullptr;
  MYUI::Label* Label7 = nullptr;
  MYUI::Picture* Picture20 = nullptr;
  MYUI::Label* Label9 = nullptr;
  MYUI::Label* Label13 = nullptr;
  MYUI::Label* Label14 = nullptr;
  MYUI::Label* Label15 = nullptr;
  MYUI::Label* Label16 = nullptr;
  MYUI::Label* Label17 = nullptr;
  MYUI::Label* Label3b = nullptr;
  MYUI::Label* Label4b = nullptr;
  MYUI::Picture* Picture21 = nullptr;
  MYUI::Picture* Picture22 = nullptr;
  MYUI::Picture* Picture24 = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<RaceApplyUI>> Bindings();
  static MYUI::Window* Create();
};

class RaceApplyUIImpl : public RaceApplyUI {
 public:
  static RaceApplyUIImpl* Create();
  RaceApplyUIImpl();

  // Every entry: the title and page 1.
  void Refresh() override;
  void ShowPage(int page);
  void OnTouchUp(MYUI::UIEventArgs* args) override;

  GamePlay::RaceApplyStage* stage = nullptr;

 private:
  void MarkTab(int page);
};
