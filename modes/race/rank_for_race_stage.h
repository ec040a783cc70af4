// The race ranking (stage 23): one division's ranking, asked for in pages
// of 25 with the common rank request (111, tab 4) as the list is scrolled,
// until 100 entries are held; the player's own rank, the players' heads and
// the race song's title picture. Races with two sign-up options switch
// between the two ranking kinds; division-popup races may look at another
// division's ranking.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/stage.h"
#include "net/protocol/shared_structs.h"

class RankForRaceUIImpl;

namespace GamePlay {

struct SongRecord;

class RankForRaceStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kRankForRace;
  static constexpr int32_t kTabs = 23;
  static constexpr int32_t kRaceTab = 4;
  static constexpr int32_t kPageSize = 25;
  // No page is asked for once a tab holds this many.
  static constexpr int32_t kMaxHeld = 100;

  explicit RankForRaceStage(Game* game);
  ~RankForRaceStage() override;
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;
  void OnFinish(const std::string& name) override;

  // The race song whose ranks and title the screen shows, handed over by
  // the race's song list when it goes on with a chosen song; the stage
  // keeps it for every later visit of the race.
  void ShowSong(int32_t songId) { songId_ = songId; }
  int32_t SongId() const { return songId_; }
  // The song's record; null before a song is handed over or once the
  // catalogue no longer has it.
  const SongRecord* Song() const;

  void RequestPage();
  void SelectDivision(int32_t tab, int32_t kind, int32_t division);
  void ResetRankCaches();
  void ShowDivisionTitle();
  // The player's first row in the current tab; -1 when the player is not
  // on it.
  int32_t FindOwnIndex() const;
  // A page whose first player is already held, while the tab holds one
  // page at most: the same page answered twice.
  bool IsRepeatPage(int32_t tab, const RankPlayerInfo& first) const;

  RankForRaceUIImpl* Screen() const;
  const std::vector<RankPlayerInfo>& Cache(int32_t tab) const { return caches_[Clamp(tab)]; }
  int32_t Requested(int32_t tab) const { return requested_[Clamp(tab)]; }

  int32_t rankTab = kRaceTab;
  int32_t divisionId = 0;
  int32_t rankingKind = 1;
  int32_t ownRank = 0;
  bool answerSeen = false;

 private:
  static int32_t Clamp(int32_t t) { return t < 0 ? 0 : t >= kTabs ? kTabs - 1 : t; }
  void OnRankAnswer(const MessageRecord* record);
  void OnHeadAddresses(const MessageRecord* record);
  void FetchHead(const std::string& openId, const std::string& address);
  void FetchSongTitle();
  void ShowOwnRank();

  std::vector<RankPlayerInfo> caches_[kTabs];
  int32_t requested_[kTabs];
  int32_t songId_ = -1;
};

}  // namespace GamePlay
