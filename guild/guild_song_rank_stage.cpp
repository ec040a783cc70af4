#include "guild/guild_song_rank_stage.h"

namespace GamePlay {

GuildSongRankStage::GuildSongRankStage(Game* game) : IStage(game) {}

void GuildSongRankStage::Enter() {}

void GuildSongRankStage::Leave() {}

void GuildSongRankStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay
