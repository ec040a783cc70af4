// The map (stage 56): shows the map screen, plays the menu music, tells the
// server that the map was opened (490) and applies its answer, the player's
// progress (491), to MapProgress and to the screen. It stays registered
// while other stages are current, so an answer that comes late still
// updates the progress. Alert 52 (too few stars for the current step) is
// answered here: confirming opens the friends' floor invitations.
#pragma once

#include "core/stage.h"

class MapUIImpl;

namespace GamePlay {

class MapStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kMap;
  static constexpr int32_t kMaxSteps = 50;

  explicit MapStage(Game* game);
  ~MapStage() override;
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;
  void OnEvent(int eventId) override;

  // Null until the first entry.
  MapUIImpl* GetWindow() const;
};

}  // namespace GamePlay
