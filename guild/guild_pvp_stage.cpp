#include "guild/guild_pvp_stage.h"

namespace GamePlay {

GuildPvpStage::GuildPvpStage(Game* game) : IStage(game) {}

void GuildPvpStage::Enter() {}

void GuildPvpStage::Leave() {}

void GuildPvpStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay
