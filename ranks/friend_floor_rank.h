// The friends' floor rank (stage 55), reached from the map's ranking
// button: the floor ranking in two tabs, the player's friends (tab 0: 499
// of kind 18 -> 500) and every player (tab 1: 111 of kind 20 -> 112),
// fetched 25 at a time as the list nears its end, up to a little over 100
// friends and 1000 players. Guests ask for nothing and are told why.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/stage.h"
#include "ranks/last_week_rank_ui.h"
#include "ranks/rank_stage.h"

class FriendFloorRankUIImpl;

namespace GamePlay {

class FriendFloorRank : public IStage {
 public:
  static constexpr int kStageId = StageId::kFriendFloorRank;
  static constexpr int32_t kTabs = 2;
  static constexpr int32_t kPageSize = 25;
  static constexpr int32_t kFriendsKind = 18;
  static constexpr int32_t kGlobalKind = 20;

  explicit FriendFloorRank(Game* game);
  ~FriendFloorRank() override;
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;

  // The next page of the current tab when one is due.
  void RequestNextPage();
  void SelectTab(int32_t tab);
  // A page whose first entry is already held: a repetition.
  bool IsFriendPageHeld(const FriendFloorRankEntry& entry) const;
  bool IsGlobalPageHeld(const RankEntry& entry) const;

  FriendFloorRankUIImpl* GetWindow() const;
  int32_t CurrentTab() const { return tab_; }
  int32_t OwnRank(int32_t tab) const { return ownRank_[tab == 1 ? 1 : 0]; }
  int32_t RequestMark(int32_t tab) const { return marks_[tab == 1 ? 1 : 0]; }
  const std::vector<FriendFloorRankEntry>& FriendEntries() const { return friends_; }
  const std::vector<RankEntry>& GlobalEntries() const { return global_; }
  static int32_t TabKind(int32_t tab) { return tab == 1 ? kGlobalKind : kFriendsKind; }
  // A tab asks no further once it holds more than this.
  static int32_t TabLimit(int32_t tab) { return tab == 1 ? 1000 : 100; }

 private:
  void OnFriendPage(const MessageRecord& record);
  void OnGlobalPage(const MessageRecord& record);
  void ShowOwnRank(int32_t tab);
  int32_t Held(int32_t tab) const;

  int32_t tab_ = 0;
  std::array<int32_t, kTabs> ownRank_{};
  std::array<int32_t, kTabs> marks_{-1, -1};
  std::vector<FriendFloorRankEntry> friends_;
  std::vector<RankEntry> global_;
};

}  // namespace GamePlay
