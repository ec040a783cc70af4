/*
 * Holds the figures of a result answer against what the play allowed and puts the first mismatch
 * into words for the log; an empty string means the answer passes. The limits come from the score
 * calculator, so a key-mode answer must be checked while it still holds the chart just played.
 */
#include "gameplay/answer_checks.h"

#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "gameplay/play/score_calculator.h"
#include "net/protocol/bodies_161_216.h"
#include "platform/log.h"

namespace GamePlay {

std::string WhyClaimMakesNoSense(const ResultClaim& c, const PlayBounds& b) {
  const auto n = [](int64_t v) { return std::to_string(v); };
  if (b.maxScore > 0 && c.score > b.maxScore)
    return "score " + n(c.score) + " of a chart whose maximum is " + n(b.maxScore);
  if (b.maxScore > 0 && c.best > b.maxScore)
    return "best " + n(c.best) + " of a chart whose maximum is " + n(b.maxScore);
  // With 500 judging points, 501 judgements fail and 500 pass. With 0 points, only negative
  // figures fail.
  if (c.judged < 0 || c.combo < 0 || (b.judgePoints > 0 && (c.judged > b.judgePoints || c.combo > b.judgePoints)))
    return n(c.judged) + " judgements and a combo of " + n(c.combo) + " on " + n(b.judgePoints) + " judging points";
  if (c.grade < 0 || c.grade > b.lastGrade) return "grade " + n(c.grade);
  if (b.seconds > 0 && c.seconds > b.seconds)
    return n(c.seconds) + " seconds of a run of " + n(b.seconds);
  if (c.percent > 100) return "a share of " + n(c.percent) + "%";
  return std::string();
}

PlayBounds KeyChartBounds() {
  const ScoreCalculator* chart = ScoreCalculator::GetInstance();
  PlayBounds b;
  b.maxScore = chart->maxScore;
  b.judgePoints = chart->judgePoints;
  return b;
}

std::string WhyResultMakesNoSense(const GameScoreResponse& a) {
  ResultClaim c;
  c.score = a.score;
  c.best = a.bestScore;
  // The first count is widened to 64 bits, so the whole sum is too: three large counts cannot wrap
  // round to a total that looks possible.
  c.judged = int64_t{a.perfectCount} + a.greatCount + a.missCount;
  c.combo = a.maxCombo;
  c.grade = a.grade;
  return WhyClaimMakesNoSense(c, KeyChartBounds());
}

void LogRefusedAnswer(const char* who, const std::string& why) {
  LB_LOG("%s: an answer that does not add up is refused: %s", who, why.c_str());
}

void RefuseAnswer(const char* who, const std::string& why) {
  LogRefusedAnswer(who, why);
  GameConfig* config = GameConfig::GetInstance();
  ShowMessageBox("", config->GetTableText(TextId::kAnswerMakesNoSense), config->GetTableText(TextId::kMessageOk));
}

}  // namespace GamePlay
