// How long a versus entry waits for its opponent, shared by the game and
// the local server. The game gives up after kVersusWaitMs; the server's
// search ends kVersusSearchMarginMs before that, so an opponent it finds
// reaches a game that still waits, however its frames and the line delay
// the two clocks.
#pragma once

#include <cstdint>

namespace GamePlay {

inline constexpr int32_t kVersusWaitMs = 25000;
inline constexpr int32_t kVersusSearchMarginMs = 1000;
inline constexpr int32_t kVersusSearchMs = kVersusWaitMs - kVersusSearchMarginMs;

// The versus entries the game has sent in this run (the request builders
// count them): a match found for an entry the game gave up on is told
// apart from one of a later entry.
uint32_t VersusEntriesSent();

}  // namespace GamePlay
