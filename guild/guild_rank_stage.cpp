#include "guild/guild_rank_stage.h"

namespace GamePlay {

GuildRankStage::GuildRankStage(Game* game) : IStage(game) {}

void GuildRankStage::Enter() {}

void GuildRankStage::Leave() {}

void GuildRankStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay
