// The guild song start (stage 64): the guild's current song (a row of the
// guild song table: song, key mode, difficulty, target) with its cover,
// how the members rank on it (547 of the song-rank kind -> 548, 20 rows a
// page), and the start button whose energy flight ends in a play of mode 9
// through the loading stage.
//
// Answer 548 carries two lists told apart by the kind byte the request
// echoed: this stage takes the song-rank kind while it is current and
// hands every answer of the week-rank kind to the hook the guild match
// installs, whichever stage is current, never to its own list.
#pragma once

#include <cstdint>
#include <string>

#include "core/stage.h"
#include "screens/kit/start_lock_port.h"

class GuildSongStartUIImpl;

namespace GamePlay {

struct GuildSongRow;
struct SongRecord;

class GuildSongStartStage : public IStage, public LockingStart {
 public:
  static constexpr int kStageId = StageId::kGuildSongStart;
  // The kinds of 547 and 548.
  static constexpr uint8_t kWeekRankKind = 0;
  static constexpr uint8_t kSongRankKind = 1;
  static constexpr int32_t kPageSize = 20;

  explicit GuildSongStartStage(Game* game);
  ~GuildSongStartStage() override;
  // The one stage (the registry makes it), or null.
  static GuildSongStartStage* GetInstance();

  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;
  void OnEvent(int eventId) override;
  void OnEventParam(int eventId, int param) override;
  void OnFinish(const std::string& name) override;
  void OnError(const std::string& name) override;

  // Reads the guild song row and its song; fills the screen.
  void OnSongInited();
  // Asks for the next page of member ranks unless all are shown.
  void RequestNextPage();
  void StartGame();
  void ShowSongInfo();
  void LoadCover();
  // The row's target as text; empty without a row.
  std::wstring GetTargetText() const;

  GuildSongStartUIImpl* GetScreen() const { return screen_; }
  // A start can lead to play: a playable row and its song.
  bool CanStart() const;
  // The start animation runs: the screen and the top bar's back ignore
  // touches.
  bool IsStarting() const;
  bool IsStartLocked() const override { return IsStarting(); }

  bool coverReady = false;
  bool coverDownloadStarted = false;
  // Rank rows the server holds; -1 until the first answer.
  int32_t total = -1;
  SongRecord* song = nullptr;  // the catalogue's, not owned
  std::string pendingCover;    // the cover file being downloaded
  const GuildSongRow* row = nullptr;  // the table's, not owned

 private:
  // The row when its key mode and difficulty can be played, else null
  // (logged).
  const GuildSongRow* PlayableRow() const;
  void OnSongRanks(const MessageRecord& record);
  // A spent unit whose play never started goes back.
  void GiveBackEnergy();

  GuildSongStartUIImpl* screen_ = nullptr;  // made on the first entry, kept
  int nextStage_ = -1;
};

}  // namespace GamePlay
