// What the screens ask of the shared song selection: which kind of song
// the next play takes, the selected song and difficulty with their texts,
// the PaPa best score and entering the PaPa loading. The PaPa mode's
// selection record answers; bootstrap wires it. Every default logs once
// that it is not wired and answers "no song", so a screen runs without it
// and a test installs a double (tests/fakes/).
#pragma once

#include <cstdint>
#include <string>

namespace GamePlay {

class SongSelectionPort {
 public:
  virtual ~SongSelectionPort() = default;

  // Which kind of song the next play takes (kGameKeyMode, kGamePaPa of
  // gameplay/play/play_context.h).
  virtual void SetSongSelectionKind(int32_t kind);

  // The selection's song id and difficulty (a key-mode song: the song
  // chosen last and its chart key), its difficulty's words and
  // its song name cut short.
  virtual int32_t GetSelectedSongId();
  virtual int32_t GetSelectedDifficulty();
  virtual std::string GetSelectedDifficultyText();
  virtual std::string GetSelectedShortSongName();
  // Starts a PaPa play of that song (its id and difficulty 1-3, as the
  // caller shows it) once its cover is stored, fetching it first; false
  // while it is not.
  virtual bool TryEnterPaPaLoading(int32_t songId, int32_t difficulty);

  // The selection's source (1 a key-mode song, 2 a PaPa song), its song's
  // name, singer line and resource name (empty without a song).
  virtual int32_t GetSelectedSongSource();
  virtual std::wstring GetSelectedSongNameW();
  virtual std::wstring GetSelectedSingerNameW();
  virtual std::string GetSelectedSongResName();
  // The player's best score on that PaPa song and difficulty; 0 when the
  // list holds no such item or no score yet.
  virtual int32_t GetPaPaBestScore(int32_t songId, int32_t difficulty);
};

// Not owned; null restores the defaults.
void SetSongSelectionPort(SongSelectionPort* port);
SongSelectionPort& SongSelection();

}  // namespace GamePlay
