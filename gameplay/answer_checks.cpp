#include "gameplay/answer_checks.h"

#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "gameplay/play/score_calculator.h"
#include "net/protocol/bodies_161_216.h"
#include "platform/log.h"

namespace GamePlay {

namespace {
// The grade letters: 1 (D) to 7 (all perfect); 0 for none.
constexpr int kLastGrade = 7;
}  // namespace

std::string WhyResultMakesNoSense(const GameScoreResponse& a) {
  const ScoreCalculator* chart = ScoreCalculator::GetInstance();
  const int32_t max = chart->maxScore;
  const int64_t points = chart->judgePoints;
  // A score below 0 is shown as 0, as the result screen always has.
  if (max > 0 && a.score > max)
    return "score " + std::to_string(a.score) + " of a chart whose maximum is " + std::to_string(max);
  if (max > 0 && a.bestScore > max)
    return "best " + std::to_string(a.bestScore) + " of a chart whose maximum is " + std::to_string(max);
  const int64_t judged = int64_t{a.perfectCount} + a.greatCount + a.missCount;
  if (points > 0 && (judged > points || a.maxCombo > points))
    return std::to_string(judged) + " judgements and a combo of " + std::to_string(a.maxCombo) + " on " +
           std::to_string(points) + " judging points";
  if (a.grade > kLastGrade) return "grade " + std::to_string(a.grade);
  return std::string();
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
