// The guild rank (stage 62): the guilds of one area as the server ranks
// them, 20 a page, the next page pulled in when the list is dragged past
// its end. The screen picks the area; the stage asks for pages and takes
// the answers.
#pragma once

#include <cstdint>

#include "core/stage.h"

class GuildRankUIImpl;

namespace GamePlay {

class GuildRankStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kGuildRank;
  static constexpr int32_t kPageSize = 20;

  explicit GuildRankStage(Game* game);
  ~GuildRankStage() override;
  // The one stage (the registry makes it), or null.
  static GuildRankStage* GetInstance();

  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;

  // Asks for `kPageSize` guilds of `area` from `start`, unless every guild
  // of the last answer's total is shown already.
  void RequestPage(int32_t area, int32_t start);

  GuildRankUIImpl* GetScreen() const { return screen_; }
  int32_t GetTotal() const { return total_; }

 private:
  GuildRankUIImpl* screen_ = nullptr;  // made on the first entry, kept
  // Guilds ranked in the area of the last answer; kept across visits.
  int32_t total_ = 0;
};

}  // namespace GamePlay
