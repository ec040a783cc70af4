// What the screens ask of the ranks: the rank-change stage after a play,
// the weekly summary, and last week's ranks over the main page. The ranks
// answer (ranks/rank_ports.h); bootstrap plugs them in. Every default logs
// once that it is not wired and shows nothing, so a screen runs without it
// and a test installs a double (tests/fakes/).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FloorPlayerInfoNotify;
struct SurviveRecordNotify;
struct PaPaPlayerInfoNotify;

namespace GamePlay {

class RankPort {
 public:
  virtual ~RankPort() = default;

  // The rank-change stage (current already) shows a floor rank change and
  // goes on to `returnStage`.
  virtual void ShowFloorRankChange(const FloorPlayerInfoNotify& change, int32_t returnStage);
  // The same for a survival result's rank change record (456).
  virtual void ShowSurviveRankChange(const SurviveRecordNotify& change, int32_t returnStage);
  // The same for a PaPa rank answer (414's body); the flagged form is the
  // first place taken from a named player, after which the rank-change
  // stage carries its PaPa mark.
  virtual void ShowPaPaRankChange(const PaPaPlayerInfoNotify& change, int32_t returnStage);
  virtual void ShowPaPaFlaggedRankChange(const PaPaPlayerInfoNotify& change, int32_t returnStage);
  virtual void HideWeekRankSummary();
  // The weekly summary popup filled in another kind (the winner reward's
  // is 2): its places in order (past the third ignored), then the own part.
  struct SummaryPlace {
    std::string openId, nickname;
    int32_t value = 0;
  };
  virtual void ShowWeekRankSummary(int32_t kind, const std::vector<SummaryPlace>& places, int32_t ownRank,
                                   int32_t ownValue);
  // Closes last week's ranks over the main page.
  virtual void CloseMainPagePopups();
};

// Not owned; null restores the defaults.
void SetRankPort(RankPort* port);
RankPort& Ranks();

}  // namespace GamePlay
