// What a message stage hands over when the player opens a message's song
// in the rank stage (the key-mode message stage: a challenge; the PaPa
// message list: the sender's result on a PaPa song), and the rank origin:
// read by the rank stage and the result screens, written by the screens
// that open them.
#pragma once

#include <cstdint>

#include "net/protocol/bodies_116_160.h"
#include "net/protocol/subs_391_417.h"

namespace GamePlay {

struct Challenge {
  MsgBoxEntryInfo entry;  // the chosen message; readers use its sender's name
  PaPaMsgEntry papaEntry;  // the chosen PaPa message (origin 39)
  int32_t tab = 0;
  int32_t songId = 0;
  int32_t chartKey = 0;  // key mode x 5 + difficulty + 1; origin 39: the PaPa difficulty
  char playerKey[64] = {};  // the other player's open id
};

// The process-wide values.
Challenge& CurrentChallenge();
// The stage that opens the rank stage (14 the message stage, 15 the song
// information, 39 the PaPa message list), which tells it which lists to
// ask for.
int32_t& RankOrigin();

}  // namespace GamePlay
