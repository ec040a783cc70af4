// A play started as a start screen starts one, for the tests of the screens
// during and after a play, which show and send the song of the play last
// started. StartPlay changes `game` to the loading (when `game` has one);
// the play is forgotten when the guard goes.
#pragma once

#include "app/game.h"
#include "data/play_intent.h"
#include "gameplay/play/play_start.h"

namespace lbtest {

class ScopedStartedPlay {
 public:
  ScopedStartedPlay(GamePlay::Game& game, const GamePlay::PlayIntent& play) { GamePlay::StartPlay(game, play); }
  ~ScopedStartedPlay() { GamePlay::ForgetStartedPlay(); }
  ScopedStartedPlay(const ScopedStartedPlay&) = delete;
  ScopedStartedPlay& operator=(const ScopedStartedPlay&) = delete;
};

}  // namespace lbtest
