// The rank-change stage (28): after a play that passed another player, a
// result screen changes here and hands over the server's notice with the
// stage to return to. The stage shows the popup (ranks/rank_change_ui.h),
// keeps the share screen filled with the same record, and answers the
// challenge the popup sends.
#pragma once

#include "core/stage.h"
#include "gameplay/play/rank_change_records.h"

class RankChangeImpl;

namespace GamePlay {

class RankChangeStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kRankChange;
  // The challenge answer's alert.
  static constexpr int kChallengeAlertId = 16;

  explicit RankChangeStage(Game* game);
  ~RankChangeStage() override;
  // The one rank-change stage; null before it is made.
  static RankChangeStage* GetInstance();

  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;
  void OnFinish(const std::string& name) override;
  void OnEvent(int eventId) override;

  // The result screens' entries, called right after changing here. Each
  // fills the popup and the share screen; before the first entry (no
  // popup yet) they do nothing.
  void ShowSongRankChange(const SongRankChangeNotify& notice, int returnStage);
  void ShowFloorRankChange(const FloorPlayerInfoNotify& change, int returnStage);
  void ShowSurviveRankChange(const SurviveRecordNotify& change, int returnStage);
  // A PaPa rank answer (414's body); the flagged form is the first place
  // taken from a named player.
  void ShowPaPaRankChange(const PaPaPlayerInfoNotify& change, int returnStage);
  void ShowPaPaFlaggedRankChange(const PaPaPlayerInfoNotify& change, int returnStage);
  // The popup's share button: the share screen shows itself and opens the
  // share board.
  void ShowShareScreen();
  // Set by the PaPa result after the flagged call; cleared on entering and
  // leaving.
  void SetPaPaMark() { papaMark_ = true; }
  bool papaMark() const { return papaMark_; }

  RankChangeImpl* popup() const { return popup_; }
  RankChangeShareView* shareScreen() const { return share_; }

 private:
  RankChangeImpl* popup_ = nullptr;  // owned by the UI tree
  RankChangeShareView* share_ = nullptr;  // its window is owned by the UI tree
  bool papaMark_ = false;
};

}  // namespace GamePlay
