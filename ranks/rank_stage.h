// The song ranks (stage 9): the ranked players of one song in two tabs (a
// first tab and a global tab, of a key-mode song or of a PaPa song),
// fetched 25 at a time up to 100 as the list is pulled near its end and
// kept per rank kind while the stage is current, with the player's own rank;
// and the detail view that sets another player's record on the song beside
// the player's own (118/119 for a key-mode song, 407/408 for a PaPa song).
//
// The screen that opens it fills CurrentRankOpen() first; the message
// stages open it straight into another player's detail.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/stage.h"
#include "net/protocol/shared_structs.h"

struct FetchRankResponse;
class RankUIImpl;

namespace GamePlay {

// One ranked player as message 112 brings it.
using RankEntry = RankPlayerInfo;
using RankList = std::vector<RankEntry>;

class RankStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kRank;
  // Rank kinds the stage keeps a list of (0 to 22), and the four its
  // screen shows.
  static constexpr int32_t kKinds = 23;
  static constexpr int32_t kGlobalKind = 0;
  static constexpr int32_t kFirstKind = 2;
  static constexpr int32_t kPaPaGlobalKind = 14;
  static constexpr int32_t kPaPaFirstKind = 15;
  static constexpr int32_t kPageSize = 25;
  // A list grows no further than this.
  static constexpr int32_t kMostHeld = 100;

  explicit RankStage(Game* game);
  ~RankStage() override;
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;

  // The paging step of the shown kind: the next page while one is due,
  // else the tab's own rank drawn again.
  void RequestNextPage();
  // Shows `kind`'s list (its held rows at once, then a page when due).
  void SelectTab(int32_t kind);
  // The detail of the shown kind's entry at `index`; nothing for the
  // player's own entry or an index past the list.
  void OnEntryClicked(uint32_t index);
  // The shown kind's entry at `index`, or null.
  const RankEntry* GetRankEntry(uint32_t index) const;
  // Index of the player's own entry in the shown kind; 0 when absent.
  int32_t FindOwnEntry() const;
  // The application is active again: a page that never came is asked for
  // again (not while the detail view shows).
  void RetryRequest();
  static void AppendEntry(RankList& list, const RankEntry& entry);
  static RankList CopyEntries(const RankList& list);
  // Queues 407 for the selected PaPa song; false when not connected.
  bool SendPaPaDetailRequest(const char* playerId, uint8_t flag);

  RankUIImpl* GetWindow() const;
  int32_t CurrentKind() const { return currentKind_; }
  // The selection is a PaPa song (anything but a key-mode song).
  static bool IsPaPaSong();
  // The first tab's kinds (2 and 15); every other kind is a global one.
  static bool IsFirstTabKind(int32_t kind) { return kind == kFirstKind || kind == kPaPaFirstKind; }
  // Kinds whose rows open a detail.
  static bool RowsOpenDetail(int32_t kind) {
    return kind == kFirstKind || kind == kPaPaGlobalKind || kind == kPaPaFirstKind;
  }
  const RankList& Entries(int32_t kind) const;
  int32_t RequestMark(int32_t kind) const;
  int32_t GlobalOwnRank() const { return globalOwnRank_; }
  int32_t FirstTabOwnRank() const { return firstTabOwnRank_; }
  // The own rank of the shown kind's tab.
  int32_t TabOwnRank() const { return IsFirstTabKind(currentKind_) ? firstTabOwnRank_ : globalOwnRank_; }
  // Opened from the PaPa message stage's challenge (caller 39).
  bool IsFromPaPaMessage() const { return papaMessage_; }
  // The replay button: the song is played again once its cover is there.
  void RequestReplay() { replay_ = true; }
  bool IsReplayPending() const { return replay_; }
  // The window lacks a control it drives: the stage shows nothing and goes
  // back.
  bool IsRefused() const { return refused_; }

 private:
  void OnRankPage(const FetchRankResponse& page);
  void OnSongRankDetail(const MessageRecord& record);
  void OnPaPaDetail(const MessageRecord& record);
  // A page that does not continue its list where the list ends (a repeat,
  // or one after a page that never came).
  bool IsPageKnown(int32_t kind, int32_t firstPosition) const;
  void ShowTabOwnRank();
  void StoreOwnRank(int32_t kind, int32_t rank);
  // The entry's picture into the caches unless it is there.
  void PrefetchPicture(const RankEntry& entry);
  // 111 for the shown kind from `first`; false when not connected.
  bool SendPageRequest(int32_t first);
  void ClearLists();

  int32_t currentKind_ = kFirstKind;
  bool hideLoading_ = false;
  int32_t globalOwnRank_ = 0;
  int32_t firstTabOwnRank_ = 0;
  std::array<int32_t, kKinds> marks_{};
  std::array<RankList, kKinds> lists_;
  bool replay_ = false;
  bool papaMessage_ = false;
  bool refused_ = false;
};

}  // namespace GamePlay
