// The PVP comparison's stage (47). A comparison answer (443) brings the
// player here from wherever the request was made and fills the screen;
// the state screen changes here after a match and hands over the match
// result it keeps. Back returns to whichever stage came before.
#pragma once

#include "core/stage.h"

struct PvpMatchResultNotify;
class PvpCompareUIImpl;

namespace GamePlay {

class PvpCompareStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kPvpCompare;

  explicit PvpCompareStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;

  // Fills the shown screen from the state screen's match result.
  void ShowMatchResult(const PvpMatchResultNotify& result);
  PvpCompareUIImpl* Screen() const;
};

}  // namespace GamePlay
