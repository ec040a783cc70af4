// Who opened the song rank stage (9) and with what: filled by the screen
// that changes to it (the result screens, the song information stages, the
// two message stages) just before the change, read by the rank stage and
// its screen. The message stages also hand over the message the player
// picked, whose other player the rank stage opens in its detail view.
#pragma once

#include <cstdint>

#include "core/stage_id.h"
#include "net/protocol/bodies_116_160.h"
#include "net/protocol/subs_391_417.h"

namespace GamePlay {

struct RankOpenContext {
  // No stage has opened the ranks yet.
  static constexpr int32_t kNoCaller = StageId::kNoStage;

  int32_t callerStage = kNoCaller;
  int32_t tab = 0;       // the message stage's tab the message was picked on (caller 14)
  int32_t songId = 0;    // the key-mode song shown; caller 39: the PaPa song
  int32_t chartKey = 0;  // key mode x 5 + difficulty + 1; caller 39: the PaPa difficulty
  char playerKey[64] = {};  // the other player's open id (callers 14 and 39)
  MsgBoxEntryInfo entry;    // the picked message (caller 14); readers use its sender's name
  PaPaMsgEntry papaEntry;   // the picked PaPa message (caller 39)
};

// The process-wide record.
RankOpenContext& CurrentRankOpen();

}  // namespace GamePlay
