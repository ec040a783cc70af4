// Request sources whose answers a test sets: a chart, a match, items, a
// judgement list with its recorded values, super-time spans and the
// statistics a filler writes.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "net/request_sources.h"

namespace lbtest {

// Answers the RequestSources queries from public fields, so a test sets up a chart, a match or a
// judgement list by plain assignment and the code under test reads it back through the interface.
// The count, the recorded values and the report grade all come from the one judged list, so they
// agree with each other. ScopedRequestSources puts such an object in place through the global
// setter and clears it at the end of the scope, so the object has to outlive that scope.
class FakeRequestSources : public GamePlay::RequestSources {
 public:
  struct Judged {
    int32_t grade = 0;
    int32_t recorded[3] = {};
  };

  int32_t ChartKeyMode() const override { return keyMode; }
  int32_t ChartDifficulty() const override { return difficulty; }
  std::string ChartSongName() const override { return songName; }
  LongId MatchRoomId() const override { return roomId; }
  int32_t MatchLevelKey() const override { return matchLevelKey; }
  int32_t SelectionSongId() const override { return selectionSongId; }
  int32_t SelectionLevelKey() const override { return selectionLevelKey; }
  std::vector<uint16_t> SelectedItems() const override { return items; }
  int32_t JudgementCount() const override { return static_cast<int32_t>(judged.size()); }
  // Leaves grade and recorded untouched when n is outside the list, so the result has to be looked
  // at first.
  bool Judgement(int32_t n, int32_t& grade, int32_t recorded[3]) const override {
    if (n < 0 || n >= JudgementCount()) return false;
    grade = judged[static_cast<size_t>(n)].grade;
    for (int i = 0; i < 3; ++i) recorded[i] = judged[static_cast<size_t>(n)].recorded[i];
    return true;
  }
  // Shifts a grade of 0 to 4 up by five, so 0 gives 5 and 4 gives 9; another grade, or an index
  // outside the list, gives 10.
  int32_t ReportGrade(int32_t n) const override {
    if (n < 0 || n >= JudgementCount()) return 10;
    int32_t g = judged[static_cast<size_t>(n)].grade;
    return g >= 0 && g <= 4 ? g + 5 : 10;
  }
  bool SuperTimeSpan(int i, int32_t span[4]) const override {
    if (i < 0 || i >= static_cast<int>(spans.size())) return false;
    for (int k = 0; k < 4; ++k) span[k] = spans[static_cast<size_t>(i)][static_cast<size_t>(k)];
    return true;
  }
  // Notes the profile even when block is null; the copied stats are the same whatever the profile.
  void FillStatistics(StatsProfile profile, PlayResultStats* block) const override {
    lastProfile = profile;
    if (block) *block = stats;
  }
  int32_t FloorNodeId() const override { return floorNodeId; }
  LongId GuildId() const override { return guildId; }

  int32_t keyMode = 0;
  int32_t difficulty = 0;
  std::string songName;
  LongId roomId;
  int32_t matchLevelKey = 0;
  int32_t selectionSongId = 0;
  int32_t selectionLevelKey = 0;
  std::vector<uint16_t> items;
  std::vector<Judged> judged;
  std::vector<std::array<int32_t, 4>> spans;
  PlayResultStats stats;
  // Mutable because the const FillStatistics writes it. It starts as Full, so reading Full alone
  // does not prove a call.
  mutable StatsProfile lastProfile = StatsProfile::Full;
  int32_t floorNodeId = 0;
  LongId guildId;
};

// Installs the sources for a scope.
class ScopedRequestSources {
 public:
  explicit ScopedRequestSources(GamePlay::RequestSources* s) { GamePlay::SetRequestSources(s); }
  // Sets null and does not bring back earlier sources, so an inner scope would leave an outer one
  // with none.
  ~ScopedRequestSources() { GamePlay::SetRequestSources(nullptr); }
  // Not copyable: a copy's destructor would clear the sources while the first scope still needs
  // them.
  ScopedRequestSources(const ScopedRequestSources&) = delete;
  ScopedRequestSources& operator=(const ScopedRequestSources&) = delete;
};

}  // namespace lbtest
