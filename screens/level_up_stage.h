// The level-up stage (29): the level-up popup over the result that brought
// it. A result screen changes here, then names the stage to return to and
// hands over the values of the server's level-up notice; the popup's
// continue button returns there. It also answers sub-message 362 (a notice
// to a friend) with alert 16 while it is current.
#pragma once

#include <cstdint>

#include "core/stage.h"

class LevelUpImpl;

namespace GamePlay {

class LevelUpStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kLevelUp;
  static constexpr int32_t kFriendNoticeAlert = 16;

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
  void HanderMessage(const MessageRecord* record) override;

  // Callers change to this stage first: entering clears the next stage.
  void SetNextStage(int id);
  // The five values as the notice carries them; the popup shows them.
  void ShowLevelUp(const uint16_t values[5]);

  // Null until the first entry.
  LevelUpImpl* GetWindow() const;
  int nextStage() const;
  const Values& values() const { return values_; }

 private:
  Values values_;
};

}  // namespace GamePlay
