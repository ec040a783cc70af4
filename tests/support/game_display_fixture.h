// The game display every drawing test shares: made once per test binary,
// under the shared GL context, the way the game makes it at start-up.
#pragma once

#include "engine/game_display.h"
#include "support/gl_fixture.h"

namespace lbtest {

// Call only while the shared context is current (inside a GlTest).
inline GameDisplay* SharedGameDisplay() {
  static GameDisplay* display = [] {
    auto* d = new GameDisplay();
    d->InitGL();
    return d;
  }();
  return display;
}

}  // namespace lbtest
