/*
 * Turns sound ids into sound: the two music ids start SoundPlayer, and the others are looked up in
 * kEffectFiles and played on a SoundEngine channel, with the id also serving as the index in the
 * engine's table. Effects are read ahead by LoadAllEffects or, failing that, by PlaySound when
 * first wanted. A query set from outside says whether sound is on, and currentMusicId_ remembers
 * which music was started last, for RestartTitleMusic.
 */
#include "app/sound/sound_manager.h"

#include "app/sound/sound_engine.h"
#include "app/sound/sound_player.h"
#include "platform/frame_driver.h"
#include "platform/log.h"

namespace {

SoundManager::PlayMusicQuery gPlayMusicQuery = nullptr;

// Index = sound id; null for the two music ids.
constexpr const char* kEffectFiles[SoundManager::kSoundCount] = {
    "song/game_start.wav",         "song/gameover.wav",
    "song/button_01.wav",          "song/button_02.wav",
    "song/mode_select.wav",        "song/mode_select_02.wav",
    "song/music_select_01.wav",    "song/music_select_02.wav",
    "song/music_start.wav",        "song/result_appraisal.wav",
    "song/result_newrecord.wav",   "song/result_score.wav",
    "song/start_time.wav",         "song/music_select_error.wav",
    "song/result_reward.wav",      nullptr,
    nullptr,                       "song/chest_open.wav",
    "song/getitem.wav",            "song/lightning_move.wav",
    "song/shake.wav",              "song/allcombo.wav",
    "song/singlenote.wav",         "song/doublesinglenote.wav",
    "song/longnote.wav",           "song/longslidenote.wav",
    "song/slidenote.wav",          "song/renpin.wav",
    "song/sumstar.wav",            "song/lucky_item.wav",
    "song/youlose.wav",            "song/youwin.wav",
    "song/wheelfortunestart.wav",  "song/wheelfortunerotating.wav",
    "song/pvpelolevelup.wav",      "song/pvpeloleveldown.wav",
    "song/pass.wav",               "song/point.wav",
    "song/shotscreen.wav",         "song/supertime.wav",
};

}  // namespace

SoundManager* SoundManager::GetInstance() {
  static SoundManager manager;
  return &manager;
}

const char* SoundManager::EffectFile(int id) { return id >= 0 && id < kSoundCount ? kEffectFiles[id] : nullptr; }

void SoundManager::SetPlayMusicQuery(PlayMusicQuery query) { gPlayMusicQuery = query; }

// With no query set the answer is yes. PlaySound asks this for effects as well as for the menu
// music.
bool SoundManager::IsPlayMusic() const { return gPlayMusicQuery == nullptr || gPlayMusicQuery(); }

// With onFirstPlay_ set nothing is read or stopped here, and PlaySound reads each file when it is
// first needed.
void SoundManager::LoadSounds() {
  if (onFirstPlay_) return;
  SoundEngine::GetInstance()->StopAll();
  LoadAllEffects();
}

// Entries already in memory are skipped and only new reads are counted, so a repeated call is
// cheap and logs nothing. A file that failed is tried again.
void SoundManager::LoadAllEffects() {
  SoundEngine* engine = SoundEngine::GetInstance();
  const int64_t from = lb::MonotonicMicros();
  int read = 0;
  for (int id = 0; id < kSoundCount; ++id)
    if (const char* file = kEffectFiles[id]; file && !engine->IsLoaded(id) && engine->LoadSound(id, file, 1)) ++read;
  if (read > 0)
    LB_LOG("SoundManager: %d sound effects loaded in %lld ms", read,
           static_cast<long long>((lb::MonotonicMicros() - from) / 1000));
}

namespace {
SoundManager::PlayObserver gPlayObserver = nullptr;
}  // namespace

void SoundManager::SetPlayObserver(PlayObserver observer) { gPlayObserver = observer; }

// Returns the engine's channel for an effect and -1 for music, so -1 alone does not mean failure.
// The observer is told of every id, even one out of range or one that is then not played.
int SoundManager::PlaySound(int id) {
  if (gPlayObserver) gPlayObserver(id);
  // A negative id would index the table from the wrong end.
  if (id < 0 || id >= kSoundCount) return -1;
  if (id == kMenuMusic) {
    if (IsPlayMusic()) {
      SoundPlayer::Instance()->play();
      currentMusicId_ = kMenuMusic;
    }
    return -1;
  }
  // Unlike the menu music and the effects, this one starts without asking IsPlayMusic.
  if (id == kPlayMusic) {
    SoundPlayer::Instance()->play();
    currentMusicId_ = kPlayMusic;
    return -1;
  }
  if (!IsPlayMusic()) return -1;
  SoundEngine* engine = SoundEngine::GetInstance();
  if (!engine->IsLoaded(id) && kEffectFiles[id] != nullptr) {
    const int64_t from = lb::MonotonicMicros();
    if (engine->LoadSound(id, kEffectFiles[id], 1))
      LB_LOG("SoundManager: %s read on its first play in %lld us", kEffectFiles[id],
             static_cast<long long>(lb::MonotonicMicros() - from));
  }
  // If the read above failed, the entry is still not loaded and PlayEffect answers -1.
  return engine->PlayEffect(id, false);
}

void SoundManager::MuteChannel(int channel) {
  if (channel < 0) return;
  // A gain of 0.00000001 is 160 dB down. The source plays on unheard and keeps its channel until
  // it ends; the next effect there gets its gain set afresh.
  SoundEngine::GetInstance()->SetChannelVolume(channel, 0.00000001f);
}

void SoundManager::SetMusicVolume(float gain) { SoundEngine::GetInstance()->SetMusicVolume(gain); }

void SoundManager::SetEffectVolume(float gain) { SoundEngine::GetInstance()->SetEffectVolume(gain); }

// Goes further than the engine's own StopAll: the device is closed too, so effects stay silent
// until Reopen.
void SoundManager::StopAll() {
  SoundEngine* engine = SoundEngine::GetInstance();
  engine->StopEffects();
  engine->Suspend();
}

void SoundManager::Reopen() {
  SoundEngine* engine = SoundEngine::GetInstance();
  // Before the first opening there is nothing to reopen, and going on would open the device here
  // instead of on first use.
  if (engine->FirstOpenPending()) return;
  engine->Reopen();
}

void SoundManager::SetBackgroundMusic(const char* name, int loop, int fullPath, int force, const char* subDir) {
  if (name == nullptr) return;
  ::SetBackSound(name, loop, fullPath, force, subDir);
}

void SoundManager::StopBackgroundMusic() { StopBackSound(); }

void SoundManager::RestartTitleMusic() {
  if (currentMusicId_ != kMenuMusic) return;
  // currentMusicId_ keeps its value on this path, so a later call with music on again can still
  // start the title music.
  if (!IsPlayMusic()) {
    StopBackSound();
    return;
  }
  ::SetBackSound("title_bgm", 1, 0, 0, "song");
  PlayBackSound();
  currentMusicId_ = kMenuMusic;
}

void SoundManager::Update() {
  // The engine goes first, so a device lost or reopened in this frame is dealt with before the
  // player's turn.
  SoundEngine::GetInstance()->Update();
  SoundPlayer::Instance()->Update();
}

void SetBackSound(const char* name, int loop, int fullPath, int force, const char* subDir) {
  if (name == nullptr) return;
  // A null subDir is passed on as an empty string.
  SoundPlayer::Instance()->SetBackSound(name, loop, fullPath, force, subDir ? subDir : "");
}
void PlayBackSound() { SoundPlayer::Instance()->play(); }
void StopBackSound() { SoundPlayer::Instance()->stop(); }
