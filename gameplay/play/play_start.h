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
struct PapaSongRow;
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

// A play of the song `songId` (the start screen's own choice) on the lanes
// and difficulty the chart holds now, in the game's play mode, started from
// the current stage. Playing the same song again passes the started play's
// song.
PlayIntent SelectedPlay(const Game& game, int32_t songId);

// The key-mode song chosen last (a start, the song information shown, a
// message's song opened), kept by id: after a catalogue reload it is the
// record with the same id, or none when the song is gone. Only the shared
// song selection reads it, for the rank and share screens that are opened
// from several places without a song handed to them; no start and no play
// reads it. -1: none yet.
void ShareChosenSong(int32_t songId);
int32_t ChosenSongId();

// The started play once more, from the current screen in the game's play
// mode: a result's "once more", a retry after a game over, a restart from
// the pause. Its items are chosen anew on its item page.
PlayIntent PlayAgain(const Game& game);

// Tests begin without a started play and without a chosen song.
void ForgetStartedPlay();
// Tests of the stages after the start keep a play as started without
// changing stage.
void SetStartedPlayForTesting(const PlayIntent& play);

// The one way a PaPa play begins, as StartPlay for key mode: keeps `play`
// as the started play, sets the game's play mode to its mode and changes
// to the PaPa loading. A retry of the same song (the pause's restart, the
// game over's retry, "once more") changes to the PaPa loading without a
// new intent and finds this one.
void StartPaPaPlay(Game& game, const PlayIntent& play);

// A PaPa play of that song at that difficulty (1-3), started from
// `fromStage`.
PlayIntent PaPaPlayOf(int32_t songId, int32_t difficulty, int32_t fromStage);

// The PaPa song table's row of the started play's song and difficulty, as
// the song selection view finds it; null without a view or when the
// started play names none (no play yet, a key-mode play, the tutorial).
const PapaSongRow* StartedPaPaSongRow();

}  // namespace GamePlay
