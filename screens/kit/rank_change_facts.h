// What a rank-change notice says of the two players, read alike by the
// popup that shows it and the card that shares it: each record kind keeps
// the same facts in other fields.
#pragma once

#include <cstdint>
#include <string>

#include "gameplay/play/rank_change_records.h"

namespace ScreenKit {

struct RankChangeFacts {
  long long ownScore = 0;
  long long ownRank = 0;
  std::string rivalId;
  std::string rivalName;
  long long rivalScore = 0;
  long long rivalRank = 0;
  int32_t rivalRole = 0;
};

// A key-mode song: on a friends' floor the notice carries the own score,
// elsewhere it is the player's best on the played song (0 without one).
RankChangeFacts FactsOf(const GamePlay::SongRankChangeRecord& record);
RankChangeFacts FactsOf(const GamePlay::FloorRankChangeRecord& record);
RankChangeFacts FactsOf(const GamePlay::SurviveRankChangeRecord& record);
// The PaPa notice carries no own score: the player's best on the selected
// PaPa song stands for it (never below 0).
RankChangeFacts FactsOf(const GamePlay::PaPaRankChangeRecord& record);

}  // namespace ScreenKit
