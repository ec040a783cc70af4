#include "social/summarize_share_stage.h"

#include "app/game.h"
#include "social/share_log.h"

namespace GamePlay {

SummarizeShareStage::SummarizeShareStage(Game* game) : IStage(game) {}

void SummarizeShareStage::Enter() { backToResult_ = false; }

void SummarizeShareStage::Leave() {}

void SummarizeShareStage::SetResult(int32_t score, int32_t grade, bool newRecord) {
  score_ = score;
  grade_ = grade;
  newRecord_ = newRecord;
  // A refused share (guest, no app, sharing off) leaves no board to close.
  if (!ShareLog::GetInstance()->OpenShareBoard(kShareId, this, -1)) backToResult_ = true;
}

void SummarizeShareStage::OnShareBoardClose() { backToResult_ = true; }

void SummarizeShareStage::Update(int elapsedMs) {
  (void)elapsedMs;
  if (backToResult_ && game) game->ChangeStage(StageId::kSummarize);
}

}  // namespace GamePlay
