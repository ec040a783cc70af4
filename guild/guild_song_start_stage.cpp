#include "guild/guild_song_start_stage.h"

namespace GamePlay {

GuildSongStartStage::GuildSongStartStage(Game* game) : IStage(game) {}

void GuildSongStartStage::Enter() {}

void GuildSongStartStage::Leave() {}

void GuildSongStartStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay
