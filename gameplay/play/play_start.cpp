#include "gameplay/play/play_start.h"

#include "app/game.h"
#include "core/stage_id.h"
#include "data/song_catalogue.h"
#include "gameplay/chart/song_chart.h"
#include "platform/log.h"

namespace GamePlay {

namespace {

PlayIntent& Started() {
  static PlayIntent play;
  return play;
}

}  // namespace

void StartPlay(Game& game, const PlayIntent& play) {
  Started() = play;
  LB_LOG("StartPlay...song %d, key mode %d, difficulty %d, mode %d, from stage %d", play.songId, play.keyMode,
         play.difficulty, play.mode, play.fromStage);
  game.playMode = play.mode;
  game.ChangeStage(StageId::kLoading);
}

const PlayIntent& StartedPlay() { return Started(); }

SongRecord* StartedSong() {
  return Started().HasSong() ? SongCatalog::GetInstance()->FindSong(Started().songId) : nullptr;
}

PlayIntent SelectedPlay(const Game& game) {
  const SongChart* chart = SongChart::GetInstance();
  PlayIntent play;
  play.songId = SongCatalog::GetInstance()->GetCurrentSongId();
  play.keyMode = chart->keyMode;
  play.difficulty = chart->difficulty;
  play.mode = game.playMode;
  play.fromStage = game.GetCurrentStageId();
  return play;
}

PlayIntent PlayAgain(const Game& game) {
  PlayIntent play = Started();
  play.mode = game.playMode;
  play.fromStage = game.GetCurrentStageId();
  play.TakeItems({});
  return play;
}

void ForgetStartedPlay() { Started() = PlayIntent{}; }

}  // namespace GamePlay
