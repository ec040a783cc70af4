// The one way a key-mode play begins. A start screen makes the play's
// intent and hands it here; the loading takes it on entering and hands it
// on to the play stage, which puts it in the play request. Playing the
// same song again (a restart, "once more", the loading entered anew after
// the application comes back) changes to the loading without a new intent
// and finds the one it had.
#pragma once

#include <cstdint>

#include "data/play_intent.h"

namespace GamePlay {

class Game;

// Keeps `play` as the started play, sets the game's play mode to its mode
// and changes to the loading.
void StartPlay(Game& game, const PlayIntent& play);

// The play last started; no song before the first start.
const PlayIntent& StartedPlay();

// A play of the song `songId` (the start screen's own choice) on the lanes
// and difficulty the chart holds now, in the game's play mode, started from
// the current stage. Playing the same song again passes the started play's
// song.
PlayIntent SelectedPlay(const Game& game, int32_t songId);

// The screens that still look the chosen song up in the catalogue (the rank
// pages, the race best, the play's requests and result screens) find it
// there while they have no other way to it. A start and every hand-over of
// a chosen song from one screen to the next go through here.
void ShareChosenSong(int32_t songId);

// Tests begin without a started play.
void ForgetStartedPlay();

}  // namespace GamePlay
