// Stage 6, the result of a key-mode song: entered from the play it sends
// the reports again when one was lost and then the result, shows the
// result screen with the local counts, and waits for the server's
// evaluation, which it rolls in and crowns with the grade; a level-up or
// a song rank change the server announced follows on its own stage. Any
// other entry shows the last result again without rolling.
#pragma once

#include <cstdint>
#include <memory>

#include "core/response_timeout_handler.h"
#include "core/stage.h"
#include "gameplay/screens/scroll_score_manager.h"
#include "net/protocol/bodies_161_216.h"

namespace GamePlay {

class GameBoard;
class SummarizeUIImpl;

class SummarizeStage : public IStage, public ResponseTimeoutHandler {
 public:
  static constexpr int kStageId = StageId::kSummarize;
  static constexpr float kRollX = 583, kRollY = 306;
  static constexpr float kGradeX = 296, kGradeY = 300;
  static constexpr int32_t kResultTimeoutMs = 6000;

  explicit SummarizeStage(Game* game);
  ~SummarizeStage() override;
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;
  void OnEvent(int id) override;

  void OnResponseTimeout(int id, int code) override;
  void OnReconnectResult(int result) override;
  void StartReconnect() override;
  void OnReconnectPopup(int state) override;

  void SendResult(bool reports);
  void ShowResult(const MessageRecord& record);
  void OpenShare();
  void ClearNewRecord() { newBest = false; }
  void ClearDigits();
  SummarizeUIImpl* GetWindow() const;
  // Key frame of sprite 61 for the static grade of index k (7 - grade).
  static int GradeFrame(int k);

  RollingScore rolling;
  GameBoard* gradeBoard = nullptr;
  bool gradeShown = false;
  int32_t gradeTimer = 0;
  bool resultShown = false;
  int32_t score = 0;
  int32_t grade = 0;
  int32_t raceValue = 0;
  bool rankChangeHandled = true;
  SongRankChangeNotify rankChange{};
  bool levelUpPending = false;
  uint16_t levelUpValues[5] = {};
  std::unique_ptr<MessageRecord> storedResult;  // a 215 taken while stage 46 was current
  bool newBest = false;
  // Whether the last send asked for a result answer (modes 0 and 3); only
  // then is the answer waited for.
  bool resultAwaited = false;

 private:
  void ShowGradeDisplay(int elapsedMs);
  void LogPlayResult() const;
  void UpdateSongRecord();
  void OnRaceAnswer(const MessageRecord& record);
  int previousStage_ = StageId::kNone;
  // The result's answer did not come in time: Retry asks for it again, and
  // a late one is dropped.
  bool resultLate_ = false;
};

}  // namespace GamePlay
