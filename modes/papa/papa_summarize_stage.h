// Stage 37, the result of a finished PaPa song: the result screen filled
// from the kept PaPa result (392) with the score standing at once after the
// play, or rolled again on any other entry. After a play (or a match) it
// moves on by itself, once the score stands, to one follow-up: the
// level-up, a rank change, or the winner notice, from the level-up (384)
// and rank (414) answers it keeps for the play. Each play start makes the
// result shareable again.
#pragma once

#include <cstdint>

#include "core/response_timeout_handler.h"
#include "core/stage.h"
#include "gameplay/screens/scroll_score_manager.h"
#include "net/protocol/subs_391_417.h"

class PaPaSummarizeUIImpl;

namespace GamePlay {

class PaPaSummarizeStage : public IStage, public ResponseTimeoutHandler, public IScrollScoreHandler {
 public:
  static constexpr int kStageId = StageId::kPaPaSummarize;
  static constexpr float kScoreX = 583, kScoreY = 306;
  static constexpr int kShareId = 103;
  static constexpr int kNewBestSound = 10;
  // The rank answer's kinds: 0 nothing to show, 1 the rank rose.
  static constexpr int kRankUnchanged = 0, kRankRose = 1;

  explicit PaPaSummarizeStage(Game* game);
  ~PaPaSummarizeStage() override;
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;
  void OnEvent(int id) override;
  void OnScrollScoreFinished() override { scrollFinished = true; }

  // 0: a reconnect box opened (the digits go); 1: it closed (they come
  // back, final when the roll had ended).
  void OnReconnectPopup(int flag) override;
  void ClearNewBest() { newBest = false; }

  // The stage when it is the current one, else null.
  static PaPaSummarizeStage* Current();
  PaPaSummarizeUIImpl* GetWindow() const;

  int32_t score = 0;
  int32_t stars = 0;
  // 1 while no rank answer waits for its follow-up.
  bool rankHandled = true;
  // A rank answer of this play is kept in rankRecord.
  bool rankKept = false;
  PaPaPlayerInfoNotify rankRecord{};
  bool levelUpPending = false;
  uint16_t levelUpValues[5] = {};
  bool scrollFinished = false;
  bool newBest = false;

 private:
  void StartFollowUp();
};

}  // namespace GamePlay
