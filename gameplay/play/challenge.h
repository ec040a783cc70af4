// What the message stage hands over when the player takes up a message's
// challenge, and the rank origin: read by the rank stage and the result
// screens, written by the screens that open them.
#pragma once

#include <cstdint>

#include "net/protocol/bodies_116_160.h"

namespace GamePlay {

struct Challenge {
  MsgBoxEntryInfo entry;  // the chosen message; readers use its sender's name
  int32_t tab = 0;
  int32_t songId = 0;
  int32_t chartKey = 0;  // key mode x 5 + difficulty + 1
  char playerKey[64] = {};
};

// The process-wide values.
Challenge& CurrentChallenge();
// The stage that opens the rank stage (14 the message stage, 15 the song
// information), which tells it which lists to ask for.
int32_t& RankOrigin();

}  // namespace GamePlay
