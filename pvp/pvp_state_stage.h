// The state of a PVP match.
#pragma once

#include <cstdint>

#include "app/stage.h"
#include "gameplay/play/play_context.h"

namespace GamePlay {

// Also the play rules' view of the match (installed at start-up); matching
// is not built yet, so no match runs and no room is held.
class PvpStateStage : public IStage, public VersusMatchView {
 public:
  static constexpr int kStageId = StageId::kPvpState;

  explicit PvpStateStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  // The application came back to the front while this stage is current.
  void OnAppBecomeActive();
  int foregroundCount = 0;

  bool IsMatchRunning() const override { return false; }
  bool HoldsMatchedRoom() const override { return (roomId >> 32) != 0 && (roomId & 0xffffffffu) != 0; }
  // The matched room, as the server names it.
  uint64_t roomId = 0;
};

}  // namespace GamePlay
