// Score rules of the key mode: the chart's judge points and maximum score,
// the running counts of perfect-tier, lesser and missed judgements, and the
// targets (requirements) of map steps, floors and guild songs with their
// texts for the play and result screens.
#pragma once

#include <cstdint>
#include <string>

namespace GamePlay {

class SongChart;

// Where a requirement's value comes from.
enum RequirementSource : int {
  kFromRunningPlay = 0,
  kFromServerResult = 1,
};

// A requirement's state.
enum RequirementStatus : int {
  kRequirementOpen = 0,
  kRequirementMet = 1,
  kRequirementFailed = 2,
};

// Letter of a result grade 1 "D" to 7 "SSS"; "" for other values.
const char* GradeLetter(int grade);

// What a play did, as a requirement reads it: the running play's figures,
// or a finished play's as its result names them. The local server decides
// a floor's goal from the same figures by the same rule.
struct PlayFacts {
  int32_t maxCombo = 0;
  int32_t perfect = 0;  // final grades 0 to 3
  int32_t lesser = 0;   // final grade 4
  int32_t miss = 0;
  int32_t score = 0;
  int32_t hp = 0, maxHp = 0;
  int32_t judgePoints = 0, maxScore = 0;
  float accuracy = 0.0f;  // judged hits over judge points
};

class ScoreCalculator {
 public:
  static ScoreCalculator* GetInstance();

  // Points of a final grade 0 to 5 (0 for anything else).
  static int32_t PointsOf(int finalGrade);
  // The score after one hit of `finalGrade` made with `comboBefore`.
  static int32_t ScoreAfterHit(int32_t score, int32_t comboBefore, int finalGrade);
  // One hit (final grade 0 to 4) on a running score and combo: its points
  // with the combo bonus, the combo one longer, the longest combo kept.
  // The play's judgements and the local server's scoring of their reports
  // both count through here.
  static void CountHit(int32_t& score, int32_t& combo, int32_t& maxCombo, int finalGrade);
  // Rank code 0 (best) to 6 of `judgements` judgements, `hits` of them of
  // final grades 0 to 3 and `misses` missed, on a chart of `judgePoints`.
  static int32_t RankOf(int32_t judgePoints, int32_t hits, int32_t misses, int32_t judgements);
  // A full combo (the all-combo panel of either play stage, the server's
  // no-miss mark and PaPa all-combo): no miss, and every one of the chart's
  // `points` judge points judged (`judged` counts misses too). A hold let
  // go early drops its last points without a miss, and a report set may
  // skip points: neither is one.
  static bool IsFullCombo(int64_t misses, int64_t judged, int64_t points);

  // Clears the counts and sets the judge points and the maximum score of
  // `chart`: the score of a play that gets grade 0 on every judgement.
  void ComputeMaxScore(const SongChart& chart);
  void ComputeMaxScore();  // of the loaded chart
  // The maximum score of n judge points.
  static int32_t MaxScoreOf(int32_t judgePoints);

  // Adds one judgement to the count of its final grade's class.
  void CountFinal(int finalGrade);

  // Value of requirement `kind` from `source` against `required`, its state
  // (RequirementStatus) and its text (entry kind + 250 of the text table).
  void EvaluateRequirement(std::wstring& text, int kind, int required, int source, int& status) const;
  // The figure requirement `kind` measures of `facts`, and its state against
  // `required` as seen from `source`; no game state is read.
  static int32_t RequirementValue(int kind, const PlayFacts& facts);
  static int RequirementState(int kind, int required, const PlayFacts& facts, int source);
  // The requirement of the selected map step (`mapStep`) or of the current
  // floor node; empty text and state 0 without a row.
  void FormatTargetText(std::wstring& text, int source, int& status, bool mapStep) const;
  // The requirement of the current guild song.
  void FormatGuildTargetText(std::wstring& text, int source, int& status) const;
  // Entry `kind` of the text table with the value (a grade letter for 7).
  void FormatRequirement(std::wstring& text, int kind, int value) const;

  int32_t maxScore = 0;
  int32_t judgePoints = 0;
  int32_t perfectCount = 0;  // final grades 0 to 3
  int32_t greatCount = 0;    // final grade 4
  int32_t missCount = 0;     // final grade 5

 private:
  ScoreCalculator() = default;
};

}  // namespace GamePlay
