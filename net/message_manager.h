// The connection manager: the one object through which the game reaches
// its server. It is made of two parts with one job each, and keeps the
// player's records that the server's own messages bring:
//
// - the connection and its pumps (GameConnection, game_connection.h):
//   opening, the network thread's tick, the send queue, framing, the
//   session key, and received messages decoded once and queued;
// - the request builders (RequestBuilders, request_builders.h): one
//   operation per request, each filling a body prepared by its type.
//
// What stays here: the messages the manager handles itself (own_messages.cpp),
// the records it keeps for the screens (kept_records.cpp) and the player's
// song records (song_records.cpp).
//
// [SECTION] the manager
//   the records kept for the screens (kept_records.cpp)
//   the manager's own messages (own_messages.cpp)
//   song records (song_records.cpp)
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/msg_hander.h"
#include "core/response_timeout_handler.h"
#include "data/song_catalogue.h"
#include "net/game_connection.h"
#include "net/message_record.h"
#include "net/protocol/bodies_116_160.h"
#include "net/protocol/bodies_161_216.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_391_417.h"
#include "net/request_builders.h"

namespace GamePlay {

// [SECTION] the manager

class MessageManager : public GameConnection,
                       public MsgHander,
                       public ResponseTimeoutHandler,
                       public SongCatalogHost,
                       public RequestBuilders {
 public:
  // The game's manager: constructed and initialised on first use.
  static MessageManager* GetInstance();

  // Tests make their own; the game uses GetInstance.
  MessageManager();
  ~MessageManager() override;
  // Registers with the dispatcher for the manager's own messages, and
  // starts with no owned levels.
  void Init();

  void HanderMessage(const MessageRecord* record) override;
  // A login answer that never came takes the player back to the login
  // stage; a comparison that never came is given up, so a late one moves
  // no one; every other late answer is left to its own owner.
  void OnResponseTimeout(int id, int code) override;

  // The login answer unlocked the PaPa mode whatever the player's level.
  bool IsModeUnlocked() const { return m_bModeUnlocked.load(); }
  std::atomic<bool> m_bModeUnlocked{false};

  // The player's song data: the login screens empty it before a new login.
  void ClearSongList();
  static constexpr size_t kMaxOwnedLevels = 1000;
  const std::vector<SongLevelInfo>& OwnedLevels() const { return m_ownedLevels; }

  // ---- the records kept for the screens (kept_records.cpp)

  // The player's own data the screens show: the user information of
  // message 113 (nickname, head address), the PVP rank level (0: none) and
  // the progress within it.
  void SetUserInfo(const UserInfoNotify& info) { userInfo_ = info; }
  // The body of a 113 record; nothing without one.
  void SetUserInfo(const MessageRecord* record);
  const UserInfoNotify& GetUserInfo() const { return userInfo_; }
  // The nickname of the kept user information, cut at its terminator.
  std::string GetNickname() const;
  // The rank level of the player's versus matches (191, 477) and the
  // progress within it (477). The levels run 1 to kHighestPvpRankLevel; 0
  // before the server named one.
  static constexpr int32_t kHighestPvpRankLevel = 7;
  void SetPvpRankLevel(int32_t level) { pvpRankLevel_ = level; }
  void SetPvpRank(int32_t level, int32_t progress) {
    pvpRankLevel_ = level;
    pvpRankProgress_ = progress;
  }
  int32_t PvpRankLevel() const { return pvpRankLevel_; }
  int32_t PvpRankProgress() const { return pvpRankProgress_; }
  // The key of the running play, from its play-start answer (108).
  void SetPlayKey(int32_t key) { playKey_ = key; }
  int32_t PlayKey() const { return playKey_; }

  // Keeps the first eight fields of a result answer (215); the rest of
  // the kept copy stays 0.
  void SetLastResult(const MessageRecord* record);
  const GameScoreResponse& GetLastResult() const { return lastResult_; }
  // A race's grade takes the kept result's place.
  void SetLastGrade(int grade) { lastResult_.grade = static_cast<uint8_t>(grade); }
  // The song rank position a 216 (or a race answer) brought; the result
  // screen's back button clears it with the kept rank value.
  void SetSongRankPosition(int32_t position) { songRankPosition_ = position; }
  int32_t SongRankPosition() const { return songRankPosition_; }
  // The first-tab own rank the song rank stage last received: its screen
  // shows it when the last play result brought none.
  void SetFirstTabOwnRank(int32_t rank) { firstTabOwnRank_ = rank; }
  int32_t FirstTabOwnRank() const { return firstTabOwnRank_; }
  void ClearRankValues() {
    songRankPosition_ = 0;
    lastResult_.rankValue = 0;
  }
  void SetPaPaRecord(const MessageRecord* record);
  const PaPaResultResponse& GetPaPaRecord() const { return papaRecord_; }
  // Keeps a successful login answer.
  void SetLoginResponse(const MessageRecord& answer);
  const LoginResponse* GetLoginResponse() const { return loginAnswer_.Body<LoginResponse>(); }
  // The login-activity block of the kept login answer: its first byte, and
  // bit 2 of its fourth byte (the popup was shown).
  int GetActiveLoginFlag() const;
  void SetActiveLoginShown();
  // Leaves only bit 2 of the fourth byte and answers it (0 or 1).
  int TakeActiveLoginShown();

  // ---- the manager's own messages (own_messages.cpp)

  // After a successful login: the balances of kind 0, then 1 (351).
  void SendFollowUps();
  // The values of the last successful survival entry (451).
  struct SurvivalEntry {
    int32_t value = 0;
    uint16_t songId = 0;
    uint8_t level = 0;
  };
  const SurvivalEntry& GetSurvivalEntry() const { return survivalEntry_; }

  // ---- song records (song_records.cpp)

  // Room of the lists the records are appended to.
  static constexpr size_t kMaxSongRecords = 300;
  static constexpr size_t kMaxChartRecords = 16;
  static constexpr size_t kMaxHiddenSongs = 1000;
  // From this client version on, the song data answer (168) holds the
  // records; before it, the login answer does.
  static constexpr int32_t kSongDataVersion = 10110003;

  // The records and marked songs in use, or null.
  SongRecordList* GetSongRecordBase();
  SongIdList* GetMarkedSongIds();
  // The chart record of the song for that difficulty in the current key
  // mode; FindSongRecord takes the selected chart's difficulty.
  ChartRecordInfo* FindSongEntry(int songId, int difficulty);
  ChartRecordInfo* FindSongRecord(int songId);
  bool IsSongLevelBought(int songId, int difficulty);
  // Difficulties 1 and 2 of a lock-tagged song stay locked until the
  // grade of the one below reaches the configured grade, unless bought.
  bool IsSongLevelLocked(int songId, int difficulty);
  bool IsSongBought(int songId);
  bool HasOwnedSongLevel(int songId, int level);
  void MarkSongBought(int songId, int modeKey);
  void UpdateSongRecord(int songId, int score, int grade);
  void CountSongPlay(int songId);
  bool IsModeUnlocked();
  void SetModeUnlocked();
  int32_t GetTotalPlayCount() const { return totalPlayCount_; }
  const FetchSongResponse* GetKeptSongs() const { return keptSongs_.get(); }
  // The entries of the kept song list answer (106) at catalogue positions
  // 0 to 4, or null.
  const SongListEntry* GetSongListSlot(int position) const;
  const int32_t* GetVersusValues() const { return versusValues_; }
  void SetSongList(const MessageRecord& answer);
  void SetSongListResponse(const MessageRecord& answer);
  void OnSongRecordUpdate(const ChartStateChangeNotify& update);
  void AddOwnedSongLevels(const OwnedSongLevelsNotify& levels);
  // SongCatalogHost: the catalogue's hidden and limited songs from the
  // kept login answer, and the marked songs in use.
  void ApplyHiddenSongs(SongCatalog& catalog) override;
  bool GetSongRecords(MarkedSongList& out) override;

 protected:
  bool HasKeptSongs() const override { return keptSongs_ != nullptr; }
  bool HasLoggedIn() const override { return GetLoginResponse() != nullptr; }

  // Pairs from message 166 and from the kept song answer.
  std::vector<SongLevelInfo> m_ownedLevels;

 private:
  bool UseKeptSongs();
  SongRecordInfo* FindSong(int songId);
  ChartRecordInfo* FindChart(SongRecordInfo& song, int modeKey);
  SongRecordInfo* AppendSong(SongRecordList& list, int songId, int playCount);
  ChartRecordInfo* AppendChart(SongRecordInfo& song, int modeKey);
  void AppendOwnedLevels(const std::vector<SongLevelInfo>& levels, size_t count);
  void UpdateTotals();
  void HandleLoginAnswer(const MessageRecord& record, const LoginResponse& answer);
  void HandleSubMessage(const MessageRecord& record);

  UserInfoNotify userInfo_;
  int32_t pvpRankLevel_ = 0;
  int32_t pvpRankProgress_ = 0;
  int32_t playKey_ = 0;
  int32_t songRankPosition_ = 0;
  int32_t firstTabOwnRank_ = 0;
  MessageRecord loginAnswer_;
  std::unique_ptr<FetchSongResponse> keptSongs_;
  GameScoreResponse lastResult_;
  SurvivalEntry survivalEntry_;
  int32_t totalPlayCount_ = 0;
  MessageRecord songListAnswer_;
  const SongListEntry* songListSlots_[5] = {};
  int32_t versusValues_[2] = {};
  PaPaResultResponse papaRecord_;
};

}  // namespace GamePlay
