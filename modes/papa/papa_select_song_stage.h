// PaPa song selection (stage 34). The first visit sends the player through
// the PaPa tutorial instead; later visits show the song list, ask the
// server for the player's results of the listed songs (401) and for the
// PaPa champion and the player's own rank (405), and keep the list's items
// up to date from the answers, which only ever raise what is stored. A busy
// server (result 1191) gets the same request again, six sends in a row at
// most.
#pragma once

#include <cstdint>

#include "core/stage.h"

namespace GamePlay {

class PaPaSelectSongUIImpl;

class PaPaSelectSongStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kPaPaSelectSong;
  static constexpr int32_t kMaxRequestedSongs = 20;
  static constexpr int32_t kRetries = 5;
  static constexpr const char* kLearnKey = "PapaIsLearn";

  explicit PaPaSelectSongStage(Game* game);
  ~PaPaSelectSongStage() override;
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;

  // Sub-message 401 for the listed items without results, in list order,
  // at most 20, with the loading indicator; nothing without one, or while
  // not connected. True when it was sent.
  bool RequestSongRecords();
  // Sub-message 405 with the loading indicator, while connected.
  void SendChampionQuery();

  // Null until the first entry after the tutorial was seen.
  PaPaSelectSongUIImpl* GetWindow() const;

  // Set by every accepted login: the next entry rebuilds the song list.
  bool refresh = false;
  // The PaPa message count the server told since the last login (411),
  // shown again after the refresh of the next entry.
  int32_t messageCount = 0;
  // What is left of the repeats of 401 and 405 while the server is busy;
  // any other answer sets its counter back.
  static int32_t songRanksRetries;
  static int32_t championRetries;

 private:
  void OnRecordsAnswer(const MessageRecord& record);
  void OnChampionAnswer(const MessageRecord& record);
  void OnPlayResult(const MessageRecord& record);
  void OnChampionChange(const MessageRecord& record);
  void OnRankPage(const MessageRecord& record);
  void OnBadge(const MessageRecord& record);
};

}  // namespace GamePlay
