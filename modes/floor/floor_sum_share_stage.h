// Stage 59: a floor result on the share screen. The share screen belongs
// to the sharing feature; until it exists the stage keeps the result it
// is handed, opens the share board for it and goes back to the result
// once the board is closed (or could not open).
#pragma once

#include <cstdint>

#include "app/share_handler.h"
#include "app/stage.h"

namespace GamePlay {

class FloorSumShareStage : public IStage, public IShareHandler {
 public:
  static constexpr int kStageId = StageId::kFloorSumShare;

  explicit FloorSumShareStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }

  // A points value or score of -1 hides that line.
  void SetResult(int32_t shareId, int32_t floorNumber, int32_t points, int32_t number, int32_t score, int32_t grade);
  void OnShareBoardOpen() override { boardOpen_ = true; }
  void OnShareBoardClose() override { backToResult_ = true; }
  void OnShareEnd() override { backToResult_ = true; }

  int32_t shareId = 0, floorNumber = 0, points = -1, number = 0, score = -1, grade = 0;

 private:
  bool boardOpen_ = false;
  bool backToResult_ = false;
};

}  // namespace GamePlay
