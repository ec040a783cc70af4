// The PVP state stage (46): the owner of a match from the server's
// acceptance into a room (435) until its result has been shown. It keeps
// the match state the rest of the game reads through VersusMatchView (the
// play requests, the role skills, the loading, play and result stages),
// turns the match messages (435, 436, 437) into stage changes and drives
// the state screen (PvpStateUIImpl).
//
// A match: 435 → waiting (state 1) on this stage; 436 names the opponent,
// room, song and difficulty (state 2); after at least 5,000 ms and once the
// song cover is on disk (or its download ended) the loading stage of the
// key-mode or PaPa game (state 3); the song's end comes back here; 437
// brings both results (state 4).
#pragma once

#include <cstdint>
#include <string>

#include "core/response_timeout_handler.h"
#include "core/stage.h"
#include "gameplay/play/play_context.h"
#include "net/protocol/shared_structs.h"
#include "net/versus_wait.h"

struct PvpMatchPlayerInfo;

class PvpStateUIImpl;

namespace GamePlay {

struct SongRecord;

struct RoomRow;

class PvpStateStage : public IStage, public VersusMatchView, public ResponseTimeoutHandler {
 public:
  static constexpr int kStageId = StageId::kPvpState;
  // The server's search for an opponent ends a margin before this.
  static constexpr int32_t kWaitMs = kVersusWaitMs;
  // The wait for the match's result after the song, with the reconnect
  // procedure.
  static constexpr int kResultTimeoutId = 12;
  static constexpr int32_t kMinMatchedMs = 5000;
  static constexpr int32_t kGuildRoom = 10;

  enum State : int32_t { kIdle = 0, kWaiting = 1, kMatched = 2, kPlaying = 3, kFinished = 4 };

  explicit PvpStateStage(Game* game);
  ~PvpStateStage() override;
  // The one stage (the registry makes it), or null.
  static PvpStateStage* GetInstance();

  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;
  // The result's wait ran out, or went with a lost line: the reconnect
  // prompt, whose Retry logs in again and sends the key-mode play's reports
  // and result again with their serial (the server answers a result it
  // scored with its first answer, the match's result included). A result
  // late on a standing line a second time, or a PaPa room's, ends the match
  // without one.
  void OnResponseTimeout(int id, int code) override;
  void StartReconnect() override;
  void OnReconnectResult(int result) override;
  void OnFinish(const std::string& name) override;
  void OnError(const std::string& name) override;
  void OnFileError(const std::string& name) override;

  // The application came back to the front while this stage is current:
  // a wait for an opponent starts its 25,000 ms again.
  void OnAppBecomeActive();
  // The opponent's head-picture key as the screen keeps it; empty without
  // a screen.
  std::string GetOpponentIconName() const;
  void ClearRoomIdWords() {
    RoomId[0] = 0;
    RoomId[1] = 0;
  }

  // VersusMatchView
  bool IsMatchRunning() const override { return RoomId[0] != 0 && RoomId[1] != 0; }
  bool IsRoomFlagSet() const override { return MatchState == kWaiting; }
  int32_t GetRoomId() const override { return RoomType; }
  int32_t GetMatchKind() const override { return RoomType; }
  void MarkSongEnded() const override { const_cast<PvpStateStage*>(this)->BackFromGame = 1; }
  void ClearRoomId() const override { const_cast<PvpStateStage*>(this)->ClearRoomIdWords(); }
  void ShowOpponentHead(MYUI::Picture* picture) const override;
  bool HoldsMatchedRoom() const override { return IsMatchRunning(); }
  bool HoldsRoomId() const override { return RoomId[0] != 0 || RoomId[1] != 0; }

  // The room table's row of RoomType, or null.
  const RoomRow* FindRoomRow() const;
  // Where every way out of a match leads: the guild match screen for the
  // guild room, else the PVP main screen.
  int32_t HomeStage() const { return RoomType == kGuildRoom ? StageId::kGuildPvp : StageId::kPvpMain; }
  // Ends the match where nothing can go on: the one-button box of text
  // 871, the state and room cleared, back to 44 (66 for the guild room).
  void EndMatchWithError(const char* why);
  PvpStateUIImpl* Screen() const;
  bool IsSongCoverReady();

  // [SECTION] match state, read and written by the play, loading and
  // result stages
  int32_t StartRankLevel = 0;
  int32_t WaitTimer = 0;
  int32_t RoomType = 0;
  int32_t SongId = 0;
  int32_t SongDifficulty = 0;
  uint32_t RoomId[2] = {0, 0};
  int32_t MatchState = kIdle;
  int32_t MatchElapsed = 0;
  uint8_t CoverReady = 0;
  uint8_t BackFromGame = 0;
  // The key-mode match's song in the catalogue; null for a PaPa match or
  // once the catalogue no longer has it.
  const SongRecord* KeyModeSong() const;

 private:
  void OnEntryAnswer(const MessageRecord& record);
  void OnMatchFound(const MessageRecord& record);
  void OnMatchResult(const MessageRecord& record);
  void OnWaitTimeout();
  // The match's result did not come, and will not.
  void EndWithoutResult();
  // The wait for the result, from now.
  void AwaitResult();
  // The key-mode play's reports (all of them when `all` or when a report's
  // answer was late) and its result.
  void SendPlayResult(bool all);
  // The song was played and its result is awaited on this stage.
  bool AwaitsResult() const { return MatchState == kPlaying && BackFromGame != 0; }
  // The match's song and its chart become the selection; false (the match
  // ended) when the room or its song cannot be found.
  bool SelectMatchSong(const RoomRow& row);
  // The song's resource name for the cover: the PaPa row's or the
  // catalogue song's; empty when there is none.
  std::string CoverName(const RoomRow& row) const;
  void PrepareSongCover(const RoomRow& row);
  void ResetForEntry(int32_t roomType);
  void FinishReporting();
  void OnCoverEnded();

  std::string coverFile_;
  // The result was late once on a standing line.
  bool resultLate_ = false;
  // The wait for an opponent ended with "No opponent was found" when the
  // message manager had sent this many entries: a match found for that
  // entry comes too late and is not taken.
  bool gaveUp_ = false;
  uint32_t gaveUpAfterEntries_ = 0;
};

}  // namespace GamePlay
