// The one way a key-mode play begins. A start screen makes the play's
// intent and hands it here; the loading takes it on entering and hands it
// on to the play stage, which puts it in the play request. Playing the
// same song again (a restart, "once more", the loading entered anew after
// the application comes back) changes to the loading without a new intent
// and finds the one it had.
#pragma once

#include "data/play_intent.h"

namespace GamePlay {

class Game;
struct SongRecord;

// Keeps `play` as the started play, sets the game's play mode to its mode
// and changes to the loading.
void StartPlay(Game& game, const PlayIntent& play);

// The play last started; no song before the first start.
const PlayIntent& StartedPlay();
// The catalogue's record of that play's song: what the screens during and
// after the play show and send; null before the first start or when the
// catalogue has no such song.
SongRecord* StartedSong();

// The play the song selections hold now: the catalogue's current song, the
// chart's lanes and difficulty and the game's play mode, started from the
// current stage. The start screens that choose through those make their
// intent with it.
PlayIntent SelectedPlay(const Game& game);

// The started play once more, from the current screen in the game's play
// mode: a result's "once more", a retry after a game over, a restart from
// the pause. Its items are chosen anew on its item page.
PlayIntent PlayAgain(const Game& game);

// Tests begin without a started play.
void ForgetStartedPlay();

}  // namespace GamePlay
