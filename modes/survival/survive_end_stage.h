// Stage 53, the end of a survival run. Arriving from the game it reports
// the run: the play reports again when one of them timed out, then the
// survived seconds (454), and waits for the answer with a time-out that
// leads into the reconnect procedure. The answer (455) rolls the seconds
// in digit boards and shows the rank; a rank-change record (456), before
// or after it, moves to the rank change stage once the rolling is over.
#pragma once

#include <cstdint>

#include "core/response_timeout_handler.h"
#include "core/stage.h"
#include "gameplay/screens/scroll_score_manager.h"
#include "net/protocol/subs_451_487.h"

class SurviveEndUIImpl;

namespace GamePlay {

class SurviveEndStage : public IStage, public ResponseTimeoutHandler, public IScrollScoreHandler {
 public:
  static constexpr int kStageId = StageId::kSurviveEnd;
  static constexpr int kTimeoutId = 10;
  static constexpr float kTimeoutMs = 6000;
  static constexpr float kRollY = 307;

  explicit SurviveEndStage(Game* game);
  ~SurviveEndStage() override;

  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;

  void OnResponseTimeout(int id, int code) override;
  void OnReconnectResult(int result) override;
  void StartReconnect() override;
  void OnScrollScoreFinished() override;

  // The reports (when `reports`) and the run's seconds again.
  void SendResult(bool reports);
  // Where the rolled value stands: further left the more digits it has.
  static float RollX(int32_t value);
  static int32_t NumberEnd(int32_t value);

  SurviveEndUIImpl* GetWindow() const { return window_; }
  int32_t GetResultValue() const { return resultValue_; }
  int32_t GetSurvivedSeconds() const { return seconds_; }
  bool IsRollingFinished() const { return rollingFinished_; }

 private:
  // The survived time of the run that just ended, read once: a pause still
  // running is left out, and a resend after a reconnection sends the same
  // seconds, not the time spent waiting.
  void MeasureRun();
  void OnResult(const SurviveResultResponse& result);

  SurviveEndUIImpl* window_ = nullptr;
  bool rankChangeHandled_ = true;
  SurviveRecordNotify rankChange_{};
  bool rollingFinished_ = false;
  int32_t resultValue_ = 0;
  int32_t seconds_ = 0;
  SurviveResultResponse lastResult_{};
  bool hasResult_ = false;
};

}  // namespace GamePlay
