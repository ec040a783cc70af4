// The floor ranks (stage 18): the rank lists of the floor modes, reached
// from the floor result's rank button, which sets the tab and the kind
// first. The lists come from the server 25 entries at a time while the
// player scrolls (324 for tabs 0 to 2, 499 for a friends' floor's tab 3);
// every page received is kept per tab, so going back to a tab shows it at
// once, and the players' icons are fetched into the head picture cache.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/stage.h"

class FloorRankImpl;

namespace GamePlay {


// What a rank row shows of an entry, from either answer.
struct FloorRankEntry {
  int64_t score = 0;
  std::string openId;
  std::string nickname;
};

class FloorRank : public IStage {
 public:
  static constexpr int kStageId = StageId::kFloorRank;
  static constexpr int32_t kTabs = 4;
  static constexpr int32_t kFriendsFloorTab = 3;
  static constexpr int32_t kPageSize = 25;
  // Tabs 0 to 2 stop asking once they hold more than this; the friends'
  // floor's tab holds one more (its list has the player on it too).
  static constexpr int32_t kMaxHeld = 99;
  static constexpr int32_t kMaxHeldFriendsFloor = 100;

  explicit FloorRank(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;

  void RequestNextPage();
  void SelectTab(int32_t t);
  // The kind byte a tab's requests carry and its answers must carry.
  static int32_t TabKind(int32_t t);

  FloorRankImpl* GetWindow() const;
  const std::vector<FloorRankEntry>& Entries(int32_t t) const { return entries_[Clamp(t)]; }
  int32_t Requested(int32_t t) const { return requested_[Clamp(t)]; }

  // Set by the floor result before it opens the ranks; Enter keeps them.
  // tab 0 to 3; kind 0 floor ranks, 1 short-floor ranks, 3 friends' floor.
  int32_t tab = 0;
  int32_t kind = 0;
  int32_t ownRank[kTabs] = {};
  bool answerSeen = false;

 private:
  static int32_t Clamp(int32_t t) { return t < 0 ? 0 : t >= kTabs ? kTabs - 1 : t; }
  template <class Answer>
  void TakeAnswer(const Answer& answer, int32_t answerTab, int32_t first, const std::vector<FloorRankEntry>& page);
  bool IsDuplicatePage(int32_t t, const std::string& firstNewOpenId) const;
  void FetchIcon(const std::string& openId, const std::string& address);
  void ShowOwnRank();

  int32_t requested_[kTabs] = {-1, -1, -1, -1};
  std::vector<FloorRankEntry> entries_[kTabs];
};

}  // namespace GamePlay
