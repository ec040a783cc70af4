// The screens' ports to the features above them. A port that one feature
// answers is that feature's own object, plugged in here; the three below
// ask several features at once, which only this layer may know together.
#pragma once

#include "screens/kit/popup_port.h"
#include "screens/kit/rank_port.h"
#include "screens/kit/start_lock_port.h"

namespace GamePlay {

// Each start stage's lock, asked of the stage the id names.
class BootStartLocks : public StartLockPort {
 public:
  bool IsClickLocked(int32_t stageId) override;
};

// The rank-change and winner notice stages and the weekly summary popups.
class BootRanks : public RankPort {
 public:
  void ShowFloorRankChange(const FloorPlayerInfoNotify& change, int32_t returnStage) override;
  void ShowSurviveRankChange(const SurviveRecordNotify& change, int32_t returnStage) override;
  void ShowPaPaRankChange(const PaPaPlayerInfoNotify& change, int32_t returnStage) override;
  void ShowPaPaFlaggedRankChange(const PaPaPlayerInfoNotify& change, int32_t returnStage) override;
  void ShowWinnerNotice(int32_t score, int32_t returnStage) override;
  void HideWeekRankSummary() override;
  void ShowWeekRankSummary(int32_t kind, const std::vector<SummaryPlace>& places, int32_t ownRank,
                           int32_t ownValue) override;
  void ShowWinnerRewardDesc() override;
};

// The notice, race, star, wheel, login-reward and mail box managers.
class BootPopups : public PopupPort {
 public:
  bool HasNewInnerNotices() override;
  bool HasRaceNotices() override;
  MYUI::Window* GetRaceNoticeWindow() override;
  MYUI::Window* GetPublicNoticeWindow() override;
  int32_t CountReceivableStarTasks() override;
  void ShowStarDailyUI() override;
  void EnterWheelFortune() override;
  bool IsWheelFortuneOpen() override;
  bool IsWheelFortuneReady() override;
  void CloseMainPagePopups() override;
  void RefreshActiveLoginPopup() override;
  void SendFetchMessageCount() override;
};

// Installs every port of the screens (start-up).
void InstallScreenPorts();

}  // namespace GamePlay
