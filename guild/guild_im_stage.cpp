#include "guild/guild_im_stage.h"

namespace GamePlay {

GuildIMStage::GuildIMStage(Game* game) : IStage(game) {}

void GuildIMStage::Enter() {}

void GuildIMStage::Leave() {}

void GuildIMStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay
