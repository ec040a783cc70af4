#include "guild/guild_list_stage.h"

namespace GamePlay {

GuildListStage::GuildListStage(Game* game) : IStage(game) {}

void GuildListStage::Enter() {}

void GuildListStage::Leave() {}

void GuildListStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay
