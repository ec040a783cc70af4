// The result screen of a floor, friends' floor or guild song: the chart,
// the judgement counts, score and points, the floor goal in its pass or
// fail colour, the experience gained, and the ways on (continue, retry,
// replay, return, ranks).
//
// FloorSumUI is the layout class of "Tap/FloorSum.uilayout"; FloorSumImpl
// fills it as the floor result stage asks and routes the buttons.
#pragma once

#include <span>

#include "net/protocol/subs_308_348.h"
#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class Panel;
class Picture;
}  // namespace MYUI

class FloorSumImpl;

class FloorSumUI : public MYUI::FixedWindow {
 public:
  static constexpr const char* kScreen = "FloorSum";

  static FloorSumImpl* Create();
  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<FloorSumUI>> Bindings();

  MYUI::Label* Label14 = nullptr;
  MYUI::Label* PassFloorTxt0 = nullptr;
  MYUI::Label* PassFloorTxt1 = nullptr;
  MYUI::Label* PassFloorTxt2 = nullptr;
  MYUI::Picture* FloorCondi = nullptr;
  MYUI::Label* FloorCondiTxt = nullptr;
  MYUI::Picture* FloorCondiBG = nullptr;
  MYUI::Panel* Panel1 = nullptr;
  MYUI::Label* Label1 = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::Label* Label3 = nullptr;
  MYUI::Label* Label4 = nullptr;
  MYUI::Label* Label5 = nullptr;
  MYUI::Label* Label6 = nullptr;
  MYUI::Label* Label7 = nullptr;
  MYUI::Label* Label8 = nullptr;
  MYUI::Label* Label10 = nullptr;
  MYUI::Button* btnExp = nullptr;
  MYUI::Picture* Fail = nullptr;
  MYUI::Button* ContiBtn = nullptr;
  MYUI::Label* ContiText = nullptr;
  MYUI::Button* RetryBtn = nullptr;
  MYUI::Label* RetryTxt = nullptr;
  MYUI::Picture* RetryPic = nullptr;
  MYUI::Button* RetryBtn2 = nullptr;
  MYUI::Label* RetryTxt2 = nullptr;
  MYUI::Picture* RetryPic2 = nullptr;
  MYUI::Button* ReturnBtn = nullptr;
  MYUI::Label* ReturnTxt = nullptr;
  MYUI::Button* Button1 = nullptr;
  MYUI::Label* GotoRankTxt = nullptr;
};

class FloorSumImpl : public FloorSumUI {
 public:
  static FloorSumImpl* Create();
  FloorSumImpl();

  void Prepare();
  void HideAll();
  void ShowKeyAndDifficulty(int keyMode, int difficulty);
  void ShowWaiting();
  void FillResult(const FloorResultResponse& result, bool friendsFloor);
  void ShowFloorGoal(bool shown, bool passed, int kind);
  void ShowRankButton();
  void ShowExpGain(int32_t experience);
  void OnTouchUp(MYUI::UIEventArgs* args) override;

  bool hasBox = false;
  bool friendsFloorBox = false;

 private:
  void ShowResultButtons(bool passed, bool friendsFloor);
};
