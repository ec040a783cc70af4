// Answers that decode but cannot be true: a hostile or broken server, or a
// line that garbled a body without breaking its lengths. Showing one would
// tell the player a score, a best or a balance that never was, so each is
// refused with one log line naming what did not add up and one message box,
// and what the screen showed before stays.
#pragma once

#include <cstdint>
#include <string>

struct GameScoreResponse;

namespace GamePlay {

// Why the result answer of the chart just played cannot be true (a score
// or best above the chart's maximum, more judgements or a longer combo than
// the chart has judging points, a grade past the last); empty when it may
// be. A best below the score is the new best it usually is. The chart's figures are the score calculator's of the
// play.
std::string WhyResultMakesNoSense(const GameScoreResponse& answer);
// A balance the server sent, as the game keeps it (a signed 32-bit figure).
inline bool IsBalanceSensible(int64_t balance) { return balance >= 0 && balance <= 0x7fffffff; }

// Logs "<who>: an answer that does not add up is refused: <why>" and tells
// the player with the error box (text 9390).
void RefuseAnswer(const char* who, const std::string& why);
// The log line alone: for a figure the server sends on its own (a balance
// notice), where the screen keeps the last good one and nobody waits.
void LogRefusedAnswer(const char* who, const std::string& why);

}  // namespace GamePlay
