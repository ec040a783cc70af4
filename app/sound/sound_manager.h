// Every sound of the game goes through SoundManager::PlaySound with an id
// from 0 to 39: effects from the table below, read into the sound engine
// (all at once, or each on its first play: see LoadOnFirstPlay), and two ids
// for music played by the music player (15 the
// menu music, 16 the song of a play). The player's "PlayMusic" switch
// silences the effects and the menu music, never the song of a play.
#pragma once

#include <cstdint>
#include <string>

class SoundManager {
 public:
  static constexpr int kSoundCount = 40;
  static constexpr int kMenuMusic = 15;
  static constexpr int kPlayMusic = 16;
  static constexpr int kButtonClick = 2;

  static SoundManager* GetInstance();

  // The effect file of `id` ("song/....wav"), or null for the music ids
  // and ids outside the table.
  static const char* EffectFile(int id);

  // The switch lives in the configuration, above this layer: bootstrap
  // installs the question. Without one the switch counts as on.
  using PlayMusicQuery = bool (*)();
  static void SetPlayMusicQuery(PlayMusicQuery query);

  // Sees every PlaySound request, played or not (tests hear which sound a
  // screen asked for); null removes it.
  using PlayObserver = void (*)(int id);
  static void SetPlayObserver(PlayObserver observer);

  // Reads the effects into memory (entries already read are kept); nothing
  // once LoadOnFirstPlay was called.
  void LoadSounds();
  // The game's start: each effect is read on its first play, logged with
  // its cost, and not before: most are never heard on the pages a player
  // sees first, and together they are most of a megabyte.
  void LoadOnFirstPlay() { onFirstPlay_ = true; }
  // Every effect not read yet, in either mode: a play reads them on entry,
  // so no file is read while its song runs.
  void LoadAllEffects();
  // The effect channel (0-15) or -1.
  int PlaySound(int id);
  void MuteChannel(int channel);
  void SetMusicVolume(float gain);
  void SetEffectVolume(float gain);
  void StopAll();
  // Opens the device again after StopAll; a device never opened yet waits
  // for its first use.
  void Reopen();
  void SetBackgroundMusic(const char* name, int loop, int fullPath, int force, const char* subDir);
  void StopBackgroundMusic();
  // After the switch changed: the menu music follows it.
  void RestartTitleMusic();
  // The per-frame sound step: effect channels, then the music stream.
  void Update();

  int currentMusicId() const { return currentMusicId_; }
  void ResetForTesting() {
    currentMusicId_ = 0;
    onFirstPlay_ = false;
  }

 private:
  SoundManager() = default;
  bool IsPlayMusic() const;

  // Neither 15 nor 16 until music was started: the configuration load
  // calls RestartTitleMusic before any.
  int currentMusicId_ = 0;
  bool onFirstPlay_ = false;
};

// Bridges to the music player (Vibrate is the platform's, platform/services.h).
void SetBackSound(const char* name, int loop, int fullPath, int force, const char* subDir);
void PlayBackSound();
void StopBackSound();
