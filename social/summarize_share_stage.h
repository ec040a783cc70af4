// Sharing a song's result. Its own screen is not built yet: the stage keeps
// the result it is handed, opens the share board for it, and goes back to
// the result stage once the board is closed (or could not open).
#pragma once

#include <cstdint>

#include "app/share_handler.h"
#include "app/stage.h"

namespace GamePlay {

class SummarizeShareStage : public IStage, public IShareHandler {
 public:
  static constexpr int kStageId = StageId::kSummarizeShare;
  static constexpr int kShareId = 101;

  explicit SummarizeShareStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }

  void SetResult(int32_t score, int32_t grade, bool newRecord);
  void OnShareBoardClose() override;

  int32_t score() const { return score_; }
  int32_t grade() const { return grade_; }
  bool newRecord() const { return newRecord_; }

 private:
  int32_t score_ = 0;
  int32_t grade_ = 0;
  bool newRecord_ = false;
  bool backToResult_ = false;
};

}  // namespace GamePlay
