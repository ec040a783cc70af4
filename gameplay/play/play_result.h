// The running result of a key-mode song: judgements, score, combo, HP and
// the values of the play-start answer. The play stage resets it at song
// start and fills it while judging; result screens and reports read it.
#pragma once

#include <cstdint>
#include <vector>

namespace GamePlay {

// Judgement grades: 0 to 3 the perfect tiers (0 best), 4 the lesser hit,
// 5 a miss.
constexpr int kGradeLesserHit = 4;
constexpr int kGradeMiss = 5;

// The longest protection after a revive a play-start answer may give (both
// play styles), in seconds: longer than any song or run, and its
// milliseconds fit the int32 the play counts them in.
constexpr int32_t kLongestProtectSeconds = 600;

struct ResultJudgement {
  int32_t grade = 0;
  int32_t kind = 0;
  int32_t touchTime = 0;
  int32_t noteOrdinal = 0;
};

class PlayResult {
 public:
  static PlayResult* GetInstance();

  // Score and combos 0, HP full from the skill state (also the start HP of
  // the statistics); a survival song takes 12 times the damage and no
  // regeneration. Protection times and the survival clock stay.
  void Reset();

  void AddJudgement(const ResultJudgement& j) { judgements.push_back(j); }

  void SetRewardValues(const int32_t values[5], int32_t flag);
  int32_t GetRewardValue(int index) const;  // above 4: the fifth
  int32_t GetRewardFlag() const { return rewardFlag_; }
  // The same values under the names the play stage uses for revives.
  void SetRevivePrices(const int32_t values[5], int32_t currency) { SetRewardValues(values, currency); }
  int32_t GetRevivePrice(int reviveCount) const { return GetRewardValue(reviveCount); }
  int32_t GetReviveFlag() const { return GetRewardFlag(); }

  int32_t GetMaxHp() const { return maxHp; }
  // maxHp += n x 100.
  void AddMaxHp(int32_t n);

  // Adds grades 0-3, grade 4 and grade 5 judgements to the three counters.
  void CountJudgements(int32_t& hits, int32_t& lesser, int32_t& misses) const;
  // Code of the n-th judgement in play reports: grades 0-4 give 5-9,
  // anything else (a miss, an unknown grade, no such judgement) 10.
  int32_t GetReportGrade(int n) const;
  // Rank code 0 (best) to 6 from the judgements and the loaded chart's
  // judge points; stores the accuracy.
  int32_t ComputeRank();

  std::vector<ResultJudgement> judgements;
  int32_t score = 0;
  int32_t combo = 0;
  int32_t maxCombo = 0;
  int32_t hp = 0;
  float accuracy = 0.0f;
  int32_t maxHp = 0;
  int32_t damagePerMiss = 0;
  int32_t regenPerHit = 0;
  int32_t invincibleTime = 0;      // ms of protection left after a revive
  int32_t invincibleDuration = 0;  // ms given by the play-start answer
  int32_t survivalClock[3] = {};   // begin, pause, elapsed

 private:
  PlayResult() = default;

  int32_t rewardValues_[5] = {};
  int32_t rewardFlag_ = 0;
};

}  // namespace GamePlay
