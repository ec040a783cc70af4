// The result screen of a floor, friends' floor or guild song: the player
// and the song, the chart, the judgement counts, score and points, the
// floor goal in its pass or fail colour, the grade effects, the rank, the
// experience gained, the role skills that acted, and the ways on
// (continue, retry, replay, return, ranks, share).
//
// FloorSumUI is the layout class of "Tap/FloorSum.uilayout"; FloorSumImpl
// fills it as the floor result stage asks and routes the buttons.
#pragma once

#include <span>
#include <string>

#include "app/share_handler.h"
#include "core/down_result_handler.h"
#include "net/protocol/subs_308_348.h"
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
  MYUI::Picture* Picture5 = nullptr;
  MYUI::MultiPicture* MultiPicture1 = nullptr;
  MYUI::Picture* RankRise = nullptr;
  MYUI::Label* lblUserName = nullptr;
  MYUI::Picture* picUserTitleImg = nullptr;
  MYUI::Button* btnLevel = nullptr;
  MYUI::Picture* Picture3 = nullptr;
  MYUI::Picture* Picture22 = nullptr;
  MYUI::Button* ShareBtn = nullptr;
  MYUI::Label* Label9 = nullptr;
  MYUI::Picture* PictureShareSfx = nullptr;
  MYUI::Picture* SSSFx = nullptr;
  MYUI::Picture* SSFx = nullptr;
  MYUI::Picture* SFx = nullptr;
  MYUI::Picture* AFx = nullptr;
  MYUI::Picture* BFx = nullptr;
  MYUI::Picture* CFx = nullptr;
  MYUI::Picture* DFx = nullptr;
  MYUI::Picture* Particle = nullptr;
  MYUI::Picture* LightEvaSSSFx = nullptr;
  MYUI::Picture* LightEvaSFx = nullptr;
  MYUI::Picture* LightEvaAFx = nullptr;
  MYUI::Picture* PassSfx = nullptr;
  MYUI::Picture* PassLoopSfx = nullptr;
  MYUI::Picture* PassLoopAddSfx = nullptr;
  MYUI::Picture* RankUpSfx = nullptr;
  MYUI::Picture* NameLightSfx = nullptr;
  MYUI::Picture* NewRecordSfx = nullptr;
  MYUI::Picture* LightSfx = nullptr;
  MYUI::Picture* LightFx = nullptr;
  MYUI::Picture* picBGEffect = nullptr;
  MYUI::Panel* PanelRoleTip = nullptr;
  MYUI::ListBoxAdv* ListBoxAdvProperty = nullptr;
  MYUI::Label* Tips = nullptr;
  MYUI::Panel* Panel2 = nullptr;
  MYUI::Panel* Panel4 = nullptr;
};

class FloorSumImpl : public FloorSumUI, public GamePlay::IShareHandler, public GamePlay::DownResultHandler {
 public:
  static constexpr int kShareId = 102;

  static FloorSumImpl* Create();
  FloorSumImpl();
  ~FloorSumImpl() override;

  void Prepare();
  void HideAll();
  void ShowKeyAndDifficulty(int keyMode, int difficulty);
  void ShowPlayerAndSong();
  void ShowWaiting();
  void FillResult(const FloorResultResponse& result, bool friendsFloor);
  void ShowFloorGoal(bool shown, bool passed, int kind);
  void ShowGuildGoal(bool passed);
  // Kind 0 the floor rank, 1 the friends' floor rank.
  void ShowRank(int kind, int32_t rank, int rankUp);
  void ShowRankButton();
  void ShowExpGain(int32_t experience);
  void ShowSkillList(int32_t score, int32_t experience);
  void ShowPassEffect();
  void UpdatePassEffect();
  // Index 0 SSS to 6 D; anything else shows nothing.
  void ShowGrade(int index);
  void ShowGradeLight(int index);
  void HideNewRecord();
  void OnTouchUp(MYUI::UIEventArgs* args) override;

  void OnShareBoardOpen() override;
  void OnShareBoardClose() override;
  void OnShareEnd() override;
  void OnFinish(const std::string& name) override;

  bool hasBox = false;
  bool friendsFloorBox = false;

 private:
  void ShowJudgeCounts(const FloorResultResponse& result);
  void ShowResultButtons(bool passed, bool friendsFloor);
  void ShowRolePicture();
  void SetShareVisible(bool visible);
  void SetButtonsHidden(bool hidden);
  void PlayRankUp();
  void SetGoalText(const std::wstring& text, bool passed);
  bool shareOffered_ = false;
};
