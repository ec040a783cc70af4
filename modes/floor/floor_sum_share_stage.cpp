#include "modes/floor/floor_sum_share_stage.h"

#include "app/game.h"
#include "platform/gaps.h"
#include "platform/log.h"
#include "screens/kit/screen_links.h"

namespace GamePlay {

FloorSumShareStage::FloorSumShareStage(Game* game) : IStage(game) {}

void FloorSumShareStage::Enter() { boardOpen_ = backToResult_ = false; }

void FloorSumShareStage::Leave() {}

void FloorSumShareStage::SetResult(int32_t id, int32_t floor, int32_t gained, int32_t rolled, int32_t songScore,
                                   int32_t songGrade) {
  shareId = id;
  floorNumber = floor;
  points = gained;
  number = rolled;
  score = songScore;
  grade = songGrade;
  LB_LOG("FloorSumShareStage::SetResult...share %d floor %d points %d number %d score %d grade %d", id, floor, gained,
         rolled, songScore, songGrade);
  lb::LogNotBuilt("FloorSumShareStage::SetResult", "the floor result's share screen");
  boardOpen_ = false;
  Links().OpenShareBoard(id, this, -1);
  // A refused share (guest, no app, sharing off) leaves no board to close.
  if (!boardOpen_) backToResult_ = true;
}

void FloorSumShareStage::Update(int elapsedMs) {
  (void)elapsedMs;
  if (backToResult_ && game) game->ChangeStage(StageId::kFloorSum);
}

}  // namespace GamePlay
