// One play as the screen that starts it chose it: which song, on how many
// lanes, at which difficulty, in which play mode, and from which screen.
// The start screen hands it to the loading, the loading to the play stage,
// and the play stage puts it in the play request: each takes the song of
// its play from here and from nowhere else.
//
// A PaPa play (mode kPlayPaPa or kPlayPaPaTutorial) names a row of the PaPa
// song table: its song id and that row's difficulty, 1 easy, 2 normal,
// 3 hard, as the PaPa table and requests count them; its lane count stays 0
// and it has no level key.
#pragma once

#include <cstdint>

#include "core/play_mode.h"

namespace GamePlay {

struct PlayIntent {
  int32_t songId = -1;
  int32_t keyMode = 0;     // 0, 1, 2: four, five or six lanes; 0 in PaPa
  int32_t difficulty = 0;  // key mode: 0 easy, 1 normal, 2 hard; PaPa: 1-3
  PlayMode mode = kPlayNormal;
  int32_t fromStage = -1;  // the screen that started the play

  bool HasSong() const { return songId >= 0; }
  // How the server names the key-mode chart of the song: lanes and
  // difficulty. Meaningless for a PaPa play, whose requests carry the
  // difficulty itself.
  int32_t LevelKey() const { return keyMode * 5 + difficulty + 1; }
};

}  // namespace GamePlay
