#include "guild/guild_song_start_stage.h"

#include "screens/kit/not_built_screen.h"

namespace GamePlay {

GuildSongStartStage::GuildSongStartStage(Game* game) : IStage(game) {}

void GuildSongStartStage::Enter() { ScreenKit::EnterNotBuilt("Guild song"); }

void GuildSongStartStage::Leave() { ScreenKit::LeaveNotBuilt(); }

void GuildSongStartStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay
