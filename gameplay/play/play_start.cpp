/*
 * Begins both kinds of play and remembers two things between stages: the play last started and the
 * song last chosen. The two starts store the intent, set the game's mode and change to their own
 * loading stage. The other functions build intents for those starts or look up the stored play's
 * song. Both kinds share one stored play, so a new start of either replaces it.
 */
#include "gameplay/play/play_start.h"

#include "app/game.h"
#include "core/stage_id.h"
#include "data/song_catalogue.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/play_context.h"
#include "platform/log.h"

namespace GamePlay {

namespace {

PlayIntent& Started() {
  static PlayIntent play;
  return play;
}

int32_t& Chosen() {
  static int32_t songId = -1;
  return songId;
}

// Both kinds of play begin alike; only their loading differs.
void Begin(Game& game, const PlayIntent& play, int loadingStage) {
  // Stored before the stage change, so that whatever the change runs finds the new play and mode.
  Started() = play;
  game.playMode = play.mode;
  game.ChangeStage(loadingStage);
}

}  // namespace

void StartPlay(Game& game, const PlayIntent& play) {
  ShareChosenSong(play.songId);
  LB_LOG("StartPlay...song %d, key mode %d, difficulty %d, mode %d, from stage %d", play.songId, play.keyMode,
         play.difficulty, play.mode, play.fromStage);
  Begin(game, play, StageId::kLoading);
}

const PlayIntent& StartedPlay() { return Started(); }

SongRecord* StartedSong() {
  // Looked up by id at each call, so no record pointer is kept here.
  return Started().HasSong() ? SongCatalog::GetInstance()->FindSong(Started().songId) : nullptr;
}

PlayIntent SelectedPlay(const Game& game, int32_t songId) {
  const SongChart* chart = SongChart::GetInstance();
  PlayIntent play;
  play.songId = songId;
  play.keyMode = chart->keyMode;
  play.difficulty = chart->difficulty;
  play.mode = game.playMode;
  play.fromStage = game.GetCurrentStageId();
  return play;
}

void ShareChosenSong(int32_t songId) { Chosen() = songId; }

int32_t ChosenSongId() { return Chosen(); }

PlayIntent PlayAgain(const Game& game) {
  // A copy: the stored play changes only when this intent is started.
  PlayIntent play = Started();
  play.mode = game.playMode;
  play.fromStage = game.GetCurrentStageId();
  play.TakeItems({});
  return play;
}

void ForgetStartedPlay() {
  Started() = PlayIntent{};
  Chosen() = -1;
}

void SetStartedPlayForTesting(const PlayIntent& play) { Started() = play; }

void StartPaPaPlay(Game& game, const PlayIntent& play) {
  LB_LOG("StartPaPaPlay...song %d, difficulty %d, mode %d, from stage %d", play.songId, play.difficulty, play.mode,
         play.fromStage);
  // Unlike StartPlay, this leaves the chosen song alone.
  Begin(game, play, StageId::kPaPaLoading);
}

PlayIntent PaPaPlayOf(int32_t songId, int32_t difficulty, int32_t fromStage) {
  PlayIntent play;
  play.songId = songId;
  play.difficulty = difficulty;
  play.mode = kPlayPaPa;
  play.fromStage = fromStage;
  return play;
}

const PapaSongRow* StartedPaPaSongRow() {
  const PlayIntent& play = Started();
  // The stored play may be a key-mode one, whose song id must not be looked up among the PaPa
  // rows.
  if (play.mode != kPlayPaPa || !play.HasSong()) return nullptr;
  const SongSelectionView* view = CurrentSelectionView();
  return view ? view->FindPaPaRow(play.songId, play.difficulty) : nullptr;
}

}  // namespace GamePlay
