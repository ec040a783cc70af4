#include "guild/guild_list_stage.h"

#include "screens/kit/not_built_screen.h"

namespace GamePlay {

GuildListStage::GuildListStage(Game* game) : IStage(game) {}

void GuildListStage::Enter() { ScreenKit::EnterNotBuilt("Guilds"); }

void GuildListStage::Leave() { ScreenKit::LeaveNotBuilt(); }

void GuildListStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay
