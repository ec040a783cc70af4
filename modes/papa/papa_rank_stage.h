// The PaPa ranking (stage 40): every player's best PaPa result, asked for
// 25 at a time (rank kind 16) as the list is pulled past its end, with the
// player's own place and the player's PaPa rank of the song selection (its
// champion query, 405). The rows stay between visits; a later entry asks
// only for those still missing. A busy server (1191) is asked again, five
// times in a row at most.
#pragma once

#include <cstdint>

#include "core/stage.h"

namespace GamePlay {

class PaPaRankImpl;

class PaPaRankStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kPaPaRank;
  static constexpr int32_t kRankKind = 16;
  // The song information's per-song PaPa ranking: a page of it means a
  // result changed, so this list is fetched anew.
  static constexpr int32_t kSongRankKind = 15;
  static constexpr int32_t kPageSize = 25;
  static constexpr int32_t kRetries = 5;

  explicit PaPaRankStage(Game* game);
  ~PaPaRankStage() override;
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;

  // The next 25 rows unless the list holds all the server reported.
  void RequestNextPage();
  // Empties the list; asks for it again from the start while current.
  void ReloadList();
  // Request 111 of kind 16 from `start`, with the loading indicator, while
  // connected.
  void SendRankPageRequest(int32_t start);

  PaPaRankImpl* GetWindow() const;
  int32_t Total() const { return total_; }

  // What is left of the repeats of a busy answer, for the rank pages and
  // for the champion answer; any other answer sets its counter back.
  static int32_t pageRetries;
  static int32_t championRetries;

 private:
  void OnRankPage(const MessageRecord& record);
  void OnChampionAnswer(const MessageRecord& record);
  void SendChampionQuery();

  // Entries the server reported for the list; -1 until a page told.
  int32_t total_ = -1;
  // A kind-16 page was asked for and not answered: only then is a failed
  // answer of that kind this stage's to retry or to show.
  bool pageAsked_ = false;
};

}  // namespace GamePlay
