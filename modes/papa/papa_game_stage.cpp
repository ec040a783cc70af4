#include "modes/papa/papa_game_stage.h"

#include "app/game.h"
#include "gameplay/papa/note_base.h"
#include "modes/papa/papa_song_files.h"
#include "platform/log.h"

namespace GamePlay {

PaPaGameStage::PaPaGameStage(Game* game) : IStage(game) {}

bool PaPaGameStage::LoadChart(std::string& file) {
  if (game->tutorialRunning) {
    file = "xinshoujiaoxue_Papa_Easy.mde";
    return songData.Load(kTutorialChart);
  }
  const std::string res = PaPaGaming::SelectedResName("PaPaGameStage::Enter");
  if (res.empty()) {
    songData.Reset();
    return false;
  }
  file = PaPaGaming::ChartStem(res) + ".mde";
  return songData.Load(PaPaGaming::SongFolderPath(res) + file);
}

void PaPaGameStage::Enter() {
  std::string file;
  LoadChart(file);
  const PaPaGaming::SongData& d = songData;
  LB_LOG("PaPaGameStage: chart %s: %zu notes (taps %d, slides %d, holds %d, hold slides %d), last tick %d, tempo "
         "entries %zu, camera keys %zu",
         file.empty() ? "(none)" : file.c_str(), d.mNotes.size(), d.CountNotes(kNoteSingle), d.CountNotes(kNoteSlide),
         d.CountNotes(kNoteLong), d.CountNotes(kNoteLongSlide), d.lastTick, d.mBPMList.size(), d.mCamList.size());
}

void PaPaGameStage::Leave() {}

void PaPaGameStage::Update(int elapsedMs) { (void)elapsedMs; }

void PaPaGameStage::Pause(int reason, bool forced) {
  (void)reason;
  (void)forced;
}

void PaPaGameStage::Resume() {}

}  // namespace GamePlay
