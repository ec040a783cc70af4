// The guild match (stage 66): the guild's week rank, the start of a match
// of the guild room, and the list of the player's own guild matches. The
// two windows call back through the two small interfaces below.
//
// The match itself is the versus flow: the stage only asks to enter the
// guild room, and the versus screens come back here while the room is the
// guild's. Whether the result list or the week rank was open survives a
// visit elsewhere, so a player back from a match comparison finds the list.
#pragma once

#include <cstdint>

#include "core/stage.h"

class GuildPvpUIImpl;
class GuildPvpListUIImpl;

// What the week rank window asks of its stage.
class GuildPvpUIImplEvent {
 public:
  virtual void OnLoadMore() = 0;
  virtual void OnStartMatch() = 0;
  virtual void OnShowResultList() = 0;

 protected:
  ~GuildPvpUIImplEvent() = default;
};

// What the result list asks of its stage.
class GuildPvpListUIImplEvent {
 public:
  virtual void OnClose() = 0;

 protected:
  ~GuildPvpListUIImplEvent() = default;
};

namespace GamePlay {

class GuildPvpStage : public IStage, public GuildPvpUIImplEvent, public GuildPvpListUIImplEvent {
 public:
  static constexpr int kStageId = StageId::kGuildPvp;
  // The confirmation asked before a match while the server wants one.
  static constexpr int32_t kMatchNoticeAlert = 59;
  static constexpr int32_t kGuildRoom = 10;
  // 547/548 serve two lists; 440/441 the own and the guild's matches.
  static constexpr int32_t kWeekRankKind = 0;
  static constexpr int32_t kGuildMatchList = 1;
  static constexpr int32_t kPageSize = 20;

  explicit GuildPvpStage(Game* game);
  ~GuildPvpStage() override;
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;
  void OnEvent(int eventId) override;

  // Asks for 20 week rank rows from `start` unless the list is complete.
  void RequestWeekRankPage(int32_t start);

  void OnLoadMore() override;
  void OnStartMatch() override;
  void OnShowResultList() override;
  void OnClose() override;

  int32_t NextStart() const { return nextStart_; }
  int32_t Total() const { return total_; }
  bool ShowingResults() const { return showingResults_; }
  bool MatchNotice() const { return matchNotice_; }
  GuildPvpUIImpl* WeekRank() const { return weekRank_; }
  GuildPvpListUIImpl* ResultList() const { return resultList_; }

 private:
  void OnWeekRankPage(const MessageRecord* record);

  int32_t nextStart_ = 0;
  // 1 until an answer tells, so that the first page is always asked for.
  int32_t total_ = 1;
  // The start of the page on its way; -1 when none is.
  int32_t pendingStart_ = -1;
  bool showingResults_ = false;
  bool matchNotice_ = false;
  // Both windows belong to the UI tree; made on the first entry.
  GuildPvpUIImpl* weekRank_ = nullptr;
  GuildPvpListUIImpl* resultList_ = nullptr;
};

}  // namespace GamePlay
