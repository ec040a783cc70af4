// Stage 59: a floor result as a card for the share board. The floor result
// changes here and hands over the result; the card (a sharing screen,
// reached through the share port) opens the board, whose close leads back to
// the result. A board that does not open leads back as well.
#pragma once

#include <cstdint>

#include "core/stage.h"

namespace MYUI {
class Control;
}

namespace GamePlay {

class FloorSumShareView;

class FloorSumShareStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kFloorSumShare;

  explicit FloorSumShareStage(Game* game);
  ~FloorSumShareStage() override;
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }

  // A floor score or song score of -1 hides that line.
  void SetResult(int32_t shareId, int32_t floorNumber, int32_t points, int32_t number, int32_t score, int32_t grade);

  // The last result handed over.
  int32_t shareId = 0, floorNumber = 0, points = -1, number = 0, score = -1, grade = 0;
  FloorSumShareView* card() const { return card_; }

 private:
  FloorSumShareView* card_ = nullptr;  // its window belongs to the UI tree
  MYUI::Control* cardControl_ = nullptr;
  int32_t destroyedToken_ = 0;
  bool backToResult_ = false;
};

}  // namespace GamePlay
