// The request builders' view of the layers above the connection, asked of
// the real singletons. What no holder answers yet keeps the RequestSources
// default ("nothing").
#pragma once

#include "net/request_sources.h"

namespace GamePlay {

class BootRequestSources : public RequestSources {
 public:
  int32_t ChartKeyMode() const override;
  int32_t ChartDifficulty() const override;
  std::string ChartSongName() const override;
  int32_t SelectionSongId() const override;
  int32_t SelectionLevelKey() const override;
  std::vector<uint16_t> SelectedItems() const override;
  int32_t JudgementCount() const override;
  bool Judgement(int32_t n, int32_t& grade, int32_t recorded[3]) const override;
  int32_t ReportGrade(int32_t n) const override;
  bool SuperTimeSpan(int i, int32_t span[4]) const override;
  void FillStatistics(StatsProfile profile, PlayResultStats* block) const override;
  int32_t FloorNodeId() const override;
  LongId MatchRoomId() const override;
  int32_t MatchLevelKey() const override;
  LongId GuildId() const override;
};

}  // namespace GamePlay
