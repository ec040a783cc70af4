/*
 * Makes the screen on the first entry, opens it on Enter and closes it on Leave; if creation
 * fails, the next Enter tries again.
 */
#include "guild/guild_song_rank_stage.h"

#include "guild/guild_song_rank_ui.h"

namespace GamePlay {

GuildSongRankStage::GuildSongRankStage(Game* game) : IStage(game) {}

void GuildSongRankStage::Enter() {
  if (screen_ == nullptr) {
    screen_ = GuildSongRankUI::Create();
    if (screen_ == nullptr) return;
    screen_->Init();
  }
  window = screen_;
  screen_->Open();
}

void GuildSongRankStage::Leave() {
  if (screen_) screen_->Close();
}

void GuildSongRankStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay
