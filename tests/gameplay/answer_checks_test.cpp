// Result answers that cannot be true for the chart just played are found
// out before anything is shown.
#include "gameplay/answer_checks.h"

#include <gtest/gtest.h>

#include <string>

#include "gameplay/play/score_calculator.h"
#include "net/protocol/bodies_161_216.h"

namespace {

TEST(AnswerChecks, AResultThatCannotBeTrueForThePlayedChartIsNamed) {
  GamePlay::ScoreCalculator* chart = GamePlay::ScoreCalculator::GetInstance();
  const int32_t oldMax = chart->maxScore, oldPoints = chart->judgePoints;
  chart->maxScore = 31668;
  chart->judgePoints = 88;
  struct Case {
    const char* name;
    void (*change)(GameScoreResponse&);
    const char* why;  // a part of the reason, or "" for a sensible answer
  } cases[] = {
      {"a full play", [](GameScoreResponse&) {}, ""},
      {"a new best", [](GameScoreResponse& a) { a.bestScore = 100; }, ""},
      {"score above the maximum", [](GameScoreResponse& a) { a.score = 31669; }, "score 31669"},
      {"a negative score, shown as 0", [](GameScoreResponse& a) { a.score = -1; }, ""},
      {"best above the maximum", [](GameScoreResponse& a) { a.bestScore = 40000; }, "best 40000"},
      {"more judgements than points", [](GameScoreResponse& a) { a.missCount = 1; }, "89 judgements"},
      {"a combo longer than the chart", [](GameScoreResponse& a) { a.maxCombo = 89; }, "combo of 89"},
      {"the best grade", [](GameScoreResponse& a) { a.grade = 7; }, ""},
      {"an unknown grade", [](GameScoreResponse& a) { a.grade = 8; }, "grade 8"},
  };
  for (const Case& c : cases) {
    GameScoreResponse a;
    a.score = 31668;
    a.bestScore = 31668;
    a.perfectCount = 80;
    a.greatCount = 8;
    a.maxCombo = 88;
    c.change(a);
    const std::string why = GamePlay::WhyResultMakesNoSense(a);
    if (std::string(c.why).empty()) EXPECT_EQ(why, "") << c.name;
    else EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
  }
  // Without a chart's figures only the signs are checked.
  chart->maxScore = 0;
  chart->judgePoints = 0;
  GameScoreResponse big;
  big.score = 1000000;
  big.perfectCount = 5000;
  EXPECT_EQ(GamePlay::WhyResultMakesNoSense(big), "");
  chart->maxScore = oldMax;
  chart->judgePoints = oldPoints;
  EXPECT_FALSE(GamePlay::IsBalanceSensible(-1));
  EXPECT_FALSE(GamePlay::IsBalanceSensible(0x80000000ll));
  EXPECT_TRUE(GamePlay::IsBalanceSensible(0x7fffffff));
}

// The one rule every result screen holds its answer to, with what each
// kind of play allows: a PaPa chart (12 a point, five stars), a run's
// length, a share of the players.
TEST(AnswerChecks, EveryResultIsHeldToWhatItsPlayAllows) {
  GamePlay::PlayBounds papa;
  papa.maxScore = 336;
  papa.judgePoints = 28;
  papa.lastGrade = 5;
  GamePlay::PlayBounds run;
  run.seconds = 30;
  const GamePlay::PlayBounds unknown;
  struct Case {
    const char* name;
    GamePlay::ResultClaim claim;
    const GamePlay::PlayBounds& bounds;
    const char* why;  // a part of the reason, or "" for a sensible claim
  } cases[] = {
      {"a whole PaPa play", {.score = 336, .best = 336, .judged = 28, .combo = 28, .grade = 5}, papa, ""},
      {"a PaPa score above the chart", {.score = 5898576}, papa, "score 5898576"},
      {"six stars", {.grade = 6}, papa, "grade 6"},
      {"a run as long as it lasted", {.seconds = 30, .percent = 100}, run, ""},
      {"a run longer than it lasted", {.seconds = 31}, run, "31 seconds"},
      {"none for a run or a share", {.seconds = -1, .percent = -1}, run, ""},
      {"a share above the whole", {.percent = 101}, run, "101%"},
      {"negative judgements", {.judged = -1}, unknown, "judgements"},
      {"nothing known but the grades", {.score = 1 << 30, .judged = 1 << 20, .grade = 7}, unknown, ""},
  };
  for (const Case& c : cases) {
    const std::string why = GamePlay::WhyClaimMakesNoSense(c.claim, c.bounds);
    if (std::string(c.why).empty()) EXPECT_EQ(why, "") << c.name;
    else EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
  }
}

}  // namespace
