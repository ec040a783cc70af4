// The main page.
#pragma once

#include "app/stage.h"

class MainPageUIImpl;

namespace GamePlay {

class MainPageStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kMainPage;

  explicit MainPageStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }

  // The one main page stage (its constructor sets it), or null.
  static MainPageStage* GetInstance();
  // Null until the first entry.
  MainPageUIImpl* GetWindow() const;
  // Setters of other managers; nothing while the window does not exist.
  void SetFeteIcon(bool visible);
  void SetFeteNew(bool visible);
};

}  // namespace GamePlay
