// What a key of the desktop keyboard does, once text entry has taken its
// own: in a key-mode play a lane's key is a finger (engine/key_fingers.h);
// Escape is the platform's back key: an SDK window in front that answers it
// (the page window) closes, else it presses the back control of what is in
// front (the open popup's or alert's cancel, else the screen's back),
// and nothing where there is none; during a play Escape or P open the
// pause popup through the play screen's pause button. Every other key does
// nothing.
#pragma once

#include "platform/key_input.h"

namespace GamePlay {

class Game;

class KeyboardRouter {
 public:
  explicit KeyboardRouter(Game& game) : game_(game) {}
  void OnKey(const lb::KeyEvent& e);

  // The back key's finger: pressed and lifted at once on the control, so
  // nothing of it stays down past the key.
  static constexpr int kBackTouchId = -2147483647;

 private:
  // Presses the back control in front; with `pauseOnly`, only a play
  // screen's (its pause button).
  void Back(const char* keyName, bool pauseOnly);

  Game& game_;
};

}  // namespace GamePlay
