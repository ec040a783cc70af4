// Stage 58: a song result (or a guild song's) as a card for the share
// board. The result stage changes here, then hands over the result; the
// card opens the board, and closing the board leads back to the result.
#pragma once

#include <cstdint>

#include "core/stage.h"

class SummarizeShareUIImpl;

namespace GamePlay {

class SummarizeShareStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kSummarizeShare;
  static constexpr int kShareId = 101;

  explicit SummarizeShareStage(Game* game);
  ~SummarizeShareStage() override;
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }

  // Before the first entry (no card yet) it does nothing.
  void SetResult(int32_t score, int32_t grade, bool newRecord);

  SummarizeShareUIImpl* screen() const { return screen_; }

 private:
  SummarizeShareUIImpl* screen_ = nullptr;  // owned by the UI tree
  int32_t destroyedToken_ = 0;
  // A board that did not open leaves nothing to close: the stage goes back
  // on its next update as the board's close would.
  bool backToResult_ = false;
};

}  // namespace GamePlay
