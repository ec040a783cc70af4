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

// What a result answer says the play did, each figure as the answer
// carries it. A figure a result does not carry stays 0, which any play
// may have.
struct ResultClaim {
  int64_t score = 0;
  int64_t best = 0;  // the best before this play, of the same chart
  int64_t judged = 0;  // judgements of every kind, misses included
  int64_t combo = 0;
  int64_t grade = 0;  // 1 (D) to 7 (all perfect), or a PaPa play's stars
  int64_t seconds = 0;  // how long a run lasted
  int64_t percent = 0;  // a share of other players
};

// What the play allows; 0 where it is not known, and then only the signs
// of the claim matter.
struct PlayBounds {
  int64_t maxScore = 0;
  int64_t judgePoints = 0;
  int64_t lastGrade = 7;
  int64_t seconds = 0;  // the run's own length, as the result request sent it
};

// Why the claim cannot be true of that play (a score or best above the
// chart's maximum, more judgements or a longer combo than the chart has
// judging points, a grade past the last, a run longer than the one played,
// a share above the whole); empty when it may be. A best below the score
// is the new best it usually is; a score, a run or a share below 0 is
// shown as none.
std::string WhyClaimMakesNoSense(const ResultClaim& claim, const PlayBounds& bounds);

// The key-mode chart just played, by the score calculator's figures.
PlayBounds KeyChartBounds();

// The key-mode result answer (215) against the chart just played.
std::string WhyResultMakesNoSense(const GameScoreResponse& answer);
// A balance the server sent, as the game keeps it (a signed 32-bit figure).
inline bool IsBalanceSensible(int64_t balance) { return balance >= 0 && balance <= 0x7fffffff; }

// The result code a refused result is kept under, so that the screen that
// shows it finds no figures in it; no server sends it.
inline constexpr uint16_t kRefusedResult = 0xFFFF;

// Logs "<who>: an answer that does not add up is refused: <why>" and tells
// the player with the error box (text 9390).
void RefuseAnswer(const char* who, const std::string& why);
// The log line alone: for a figure the server sends on its own (a balance
// notice), where the screen keeps the last good one and nobody waits.
void LogRefusedAnswer(const char* who, const std::string& why);

}  // namespace GamePlay
