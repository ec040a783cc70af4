#include "screens/level_up_stage.h"

#include "app/game.h"
#include "platform/gaps.h"

namespace GamePlay {

namespace {
LevelUpStage* gInstance = nullptr;
}

LevelUpStage::LevelUpStage(Game* game) : IStage(game) { gInstance = this; }

LevelUpStage::~LevelUpStage() {
  if (gInstance == this) gInstance = nullptr;
}

LevelUpStage* LevelUpStage::GetInstance() { return gInstance; }

void LevelUpStage::Enter() {
  nextStage_ = 0;
  values_ = Values{};
}

void LevelUpStage::Leave() {}

void LevelUpStage::ShowLevelUp(const uint16_t values[5]) {
  if (values == nullptr) return;
  values_.level = values[0];
  values_.signedAmount = static_cast<int16_t>(values[1]);
  values_.amount = values[2];
  values_.songId = values[3];
  values_.rate = values[4];
}

// Without the popup there is nothing to continue from: back to the caller
// on the first frame, once it has said where that is.
void LevelUpStage::Update(int elapsedMs) {
  (void)elapsedMs;
  if (nextStage_ <= 0 || game == nullptr) return;
  lb::LogNotBuilt("LevelUpStage::Update", "the level-up popup");
  game->ChangeStage(nextStage_);
}

}  // namespace GamePlay
