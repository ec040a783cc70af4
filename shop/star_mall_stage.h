// The star mall (stage 67): its window is made on the first entry and kept
// for the next; while the stage is current it follows the star answers the
// star manager has already applied.
#pragma once

#include "core/stage.h"

class StarMallUIImpl;

namespace GamePlay {

class StarMallStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kStarMall;

  explicit StarMallStage(Game* game);
  ~StarMallStage() override;
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;

  StarMallUIImpl* Window() const { return window_; }

 private:
  StarMallUIImpl* window_ = nullptr;
};

}  // namespace GamePlay
