#include "modes/papa/papa_game_stage.h"

#include <algorithm>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "engine/sprite_resource_list.h"
#include "gameplay/papa/note_hold.h"
#include "gameplay/papa/papa_art.h"
#include "gameplay/papa/papa_play_state.h"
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
  playClock = kStartClock;
  musicStarted = false;
  nextSpawnIndex = 0;
  activeNotes.clear();
  SpriteResourceList* sprites = SpriteResourceList::GetInstance();
  for (int uid : PaPaArt::kPlayUids) {
    sprites->LoadItem(uid, "", 0);
    sprites->LoadTextures(uid);
  }
  // The lane slots may still name notes of the chart the load replaces.
  PaPaPlayState::GetInstance()->ResetLanes();
  std::string file;
  LoadChart(file);
  const PaPaGaming::SongData& d = songData;
  LB_LOG("PaPaGameStage: chart %s: %zu notes (taps %d, slides %d, holds %d, hold slides %d), last tick %d, tempo "
         "entries %zu, camera keys %zu",
         file.empty() ? "(none)" : file.c_str(), d.mNotes.size(), d.CountNotes(kNoteSingle), d.CountNotes(kNoteSlide),
         d.CountNotes(kNoteLong), d.CountNotes(kNoteLongSlide), d.lastTick, d.mBPMList.size(), d.mCamList.size());
  NoteLongSlide::ResetFlowClock();
  scene.Init(&songData);
  PaPaPlayState::GetInstance()->BeginSong(static_cast<int32_t>(songData.mNotes.size()));
}

void PaPaGameStage::Leave() {
  playClock = 0;
  nextSpawnIndex = 0;
  activeNotes.clear();
  scene.ClearEffects();
  PaPaPlayState::GetInstance()->ResetLanes();
  songData.ClearNotes();
  SpriteResourceList* sprites = SpriteResourceList::GetInstance();
  for (int uid : PaPaArt::kPlayUids) sprites->ReleaseTextures(uid);
}

void PaPaGameStage::SpawnNotes() {
  const auto& notes = songData.mNotes;
  bool waitingFound = false;
  for (size_t i = nextSpawnIndex; i < notes.size(); ++i) {
    NoteBase* note = notes[i].get();
    if (!note || !note->HasShowTick()) continue;
    if (std::find(activeNotes.begin(), activeNotes.end(), note) != activeNotes.end()) continue;
    if (playClock >= note->mShowNoteTick && int64_t{playClock} <= int64_t{note->mTick} + NoteBase::kLateWindow) {
      activeNotes.push_back(note);
      note->AttachRenderer();
    } else if (!waitingFound) {
      waitingFound = true;
      nextSpawnIndex = i;
    }
  }
  if (!waitingFound) nextSpawnIndex = notes.size();
}

void PaPaGameStage::RetireExpiredNote() {
  for (auto it = activeNotes.begin(); it != activeNotes.end(); ++it) {
    NoteBase* note = *it;
    if (note->mShowNoteTick <= playClock && int64_t{note->GetEndTick()} + NoteBase::kLateWindow < playClock) {
      note->Hide();
      note->touchState = kNoteFinished;
      activeNotes.erase(it);
      return;
    }
  }
}

void PaPaGameStage::Update(int elapsedMs) {
  if (!musicStarted) {
    // The PaPa loading stage set the song as the background music.
    SoundManager::GetInstance()->PlaySound(SoundManager::kPlayMusic);
    musicStarted = true;
    return;
  }
  PaPaPlayState::GetInstance()->ResetFreeLanes();
  SpawnNotes();
  RetireExpiredNote();
  playClock += elapsedMs;
  scene.ShowJudgeEffects();
  scene.Update(playClock);
  for (NoteBase* note : activeNotes) note->Update(playClock + kNoteLead);
}

void PaPaGameStage::Pause(int reason, bool forced) {
  (void)reason;
  (void)forced;
}

void PaPaGameStage::Resume() {}

}  // namespace GamePlay
