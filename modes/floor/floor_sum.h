// Stage 17, the end of a finished floor, friends' floor or guild song:
// the result is reported, the answer's number rolls up in digit pictures,
// the grade follows, then the level-up and rank-change popups, each in
// turn and each coming back here.
#pragma once

#include <cstdint>

#include "core/response_timeout_handler.h"
#include "core/stage.h"
#include "gameplay/screens/scroll_score_manager.h"
#include "net/protocol/bodies_161_216.h"
#include "net/protocol/subs_308_348.h"

class FloorSumImpl;

namespace GamePlay {

class GameBoard;

class FloorSum : public IStage, public ResponseTimeoutHandler {
 public:
  static constexpr int kStageId = StageId::kFloorSum;
  static constexpr float kRollX = 573, kRollY = 296, kDigitWidth = 48;
  static constexpr float kGradeX = 296, kGradeY = 300;
  // A result answered with "reports missing" is sent again this often,
  // then the error is shown and the player goes on.
  static constexpr int kMaxResends = 3;

  explicit FloorSum(Game* game);
  ~FloorSum() override;
  static FloorSum* GetInstance();

  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;
  void OnEvent(int eventId) override;

  void OnResponseTimeout(int requestId, int code) override;
  void OnReconnectResult(int result) override;
  void StartReconnect() override;
  void OnReconnectPopup(int state) override;
  // The screen's share button: the result on the share screen.
  void OpenShare();

  // The number rolled: the floor score on a floor, the score otherwise;
  // never below 0.
  int32_t RolledNumber() const;
  // The song score of the result; never below 0.
  int32_t RolledScore() const;
  FloorSumImpl* GetWindow() const { return window_; }

  FloorResultResponse lastResult{};
  bool hasResult = false;
  FloorPlayerInfoNotify lastFloorRankChange{};
  bool hasFloorRank = false;
  bool floorRankChangeDone = true;
  SongRankChangeNotify lastSongRankChange{};
  bool songRankChangeDone = true;
  uint16_t lastLevelUp[5] = {};
  bool levelUpPending = false;
  RollingScore rolling;
  GameBoard* gradeBoard = nullptr;
  int32_t gradeTime = 0;
  bool rolling_ = false;
  bool gradeShown = false;
  bool newRecord = false;
  bool extraBox = false;
  int resends = 0;

 private:
  void SendResult(bool resendReports);
  void OnFloorResult(const FloorResultResponse& answer);
  void ClearBoards();
  void BuildDigits();
  // Opens the next owed popup; true when one opened.
  bool OpenNextPopup();
  void ShowResultOnScreen();
  // Stage changes of the popups keep the screen's friends' floor box.
  void ChangeStageKeepingBox(int stageId);
  int previousStage_ = 0;
  FloorSumImpl* window_ = nullptr;
};

}  // namespace GamePlay
