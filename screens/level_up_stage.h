// The level-up stage. Its popup is not built yet: the stage keeps what the
// result screens hand it and goes on to the stage that called it, so a
// level gained never strands the player.
#pragma once

#include <cstdint>

#include "app/stage.h"

namespace GamePlay {

class LevelUpStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kLevelUp;

  // The values of a level-up notice, in its order.
  struct Values {
    uint16_t level = 0;
    int16_t signedAmount = 0;
    uint16_t amount = 0;
    uint16_t songId = 0;
    uint16_t rate = 0;
  };

  explicit LevelUpStage(Game* game);
  ~LevelUpStage() override;
  // The stage built last (the registry builds one).
  static LevelUpStage* GetInstance();

  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }

  // Callers change to this stage first: entering clears the next stage.
  void SetNextStage(int id) { nextStage_ = id; }
  // The five values as the notice carries them.
  void ShowLevelUp(const uint16_t values[5]);

  int nextStage() const { return nextStage_; }
  const Values& values() const { return values_; }

 private:
  int nextStage_ = 0;
  Values values_;
};

}  // namespace GamePlay
