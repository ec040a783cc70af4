#include "guild/guild_pvp_stage.h"

#include "screens/kit/not_built_screen.h"

namespace GamePlay {

GuildPvpStage::GuildPvpStage(Game* game) : IStage(game) {}

void GuildPvpStage::Enter() { ScreenKit::EnterNotBuilt("Guild match"); }

void GuildPvpStage::Leave() { ScreenKit::LeaveNotBuilt(); }

void GuildPvpStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay
