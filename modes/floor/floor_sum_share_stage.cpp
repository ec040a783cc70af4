/*
 * Hands a floor result to the share card and goes back to the result stage when the card cannot
 * take it. Enter makes the card if there is none and shows it; SetResult keeps the values and
 * passes them on. SetResult has to follow Enter, which clears the return flag and would wipe out
 * an earlier refusal. A refusal only raises that flag, and the next Update changes the stage.
 */
#include "modes/floor/floor_sum_share_stage.h"

#include "app/game.h"
#include "platform/log.h"
#include "screens/kit/share_port.h"
#include "ui/control.h"

namespace GamePlay {

FloorSumShareStage::FloorSumShareStage(Game* game) : IStage(game) {
  // Tests rebuild the UI tree; a card gone with it is made again.
  destroyedToken_ = MYUI::AddControlDestroyedListener([this](MYUI::Control* c) {
    if (card_ && cardControl_ && c == cardControl_) card_ = nullptr, cardControl_ = nullptr;
  });
}

FloorSumShareStage::~FloorSumShareStage() { MYUI::RemoveControlDestroyedListener(destroyedToken_); }

void FloorSumShareStage::Enter() {
  backToResult_ = false;
  if (card_ == nullptr) {
    card_ = Shares().CreateFloorSumShare();
    cardControl_ = card_ ? card_->CardControl() : nullptr;
  }
  if (card_) card_->Show();
}

void FloorSumShareStage::Leave() {
  backToResult_ = false;
  if (card_) card_->Hide();
}

void FloorSumShareStage::SetResult(int32_t id, int32_t floor, int32_t gained, int32_t total, int32_t songScore,
                                   int32_t songGrade) {
  shareId = id;
  floorNumber = floor;
  points = gained;
  number = total;
  score = songScore;
  grade = songGrade;
  LB_LOG("FloorSumShareStage::SetResult...share %d floor %d points %d number %d score %d grade %d", id, floor, gained,
         total, songScore, songGrade);
  if (card_ == nullptr || !card_->SetResult(id, floor, gained, total, songScore, songGrade)) backToResult_ = true;
}

void FloorSumShareStage::Update(int elapsedMs) {
  (void)elapsedMs;
  if (!backToResult_ || game == nullptr) return;
  // Cleared before the change, so one refusal asks for one stage change.
  backToResult_ = false;
  game->ChangeStage(StageId::kFloorSum);
}

}  // namespace GamePlay
