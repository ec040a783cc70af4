// The guild song rank (stage 65): laid out like the guild rank, with the
// area drop-down working and the guild list left empty, since no request
// is settled for it yet. Only the guild song start leads here.
#pragma once

#include "core/stage.h"

namespace GamePlay {

class GuildSongRankUIImpl;

class GuildSongRankStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kGuildSongRank;

  explicit GuildSongRankStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }

  GuildSongRankUIImpl* GetScreen() const { return screen_; }

 private:
  // Belongs to the UI tree; made on the first entry.
  GuildSongRankUIImpl* screen_ = nullptr;
};

}  // namespace GamePlay
