// The ranks' answer to the screens' rank port: the rank-change stage, the
// weekly summary and last week's ranks. Each asks its stage or manager when
// called, so plugging it in at start-up makes nothing early.
#pragma once

#include "screens/kit/rank_port.h"

namespace GamePlay {

class RankScreens : public RankPort {
 public:
  void ShowFloorRankChange(const FloorPlayerInfoNotify& change, int32_t returnStage) override;
  void ShowSurviveRankChange(const SurviveRecordNotify& change, int32_t returnStage) override;
  void ShowPaPaRankChange(const PaPaPlayerInfoNotify& change, int32_t returnStage) override;
  void ShowPaPaFlaggedRankChange(const PaPaPlayerInfoNotify& change, int32_t returnStage) override;
  void HideWeekRankSummary() override;
  void ShowWeekRankSummary(int32_t kind, const std::vector<SummaryPlace>& places, int32_t ownRank,
                           int32_t ownValue) override;
  void CloseMainPagePopups() override;
};

}  // namespace GamePlay
