// What a key of the desktop keyboard does, once text entry has taken its
// own: in a key-mode play a lane's key is a finger (engine/key_fingers.h);
// Escape is the platform's back key: an SDK window in front that answers it
// (the page window) closes, else it presses the back control of what is in
// front (what closes an open drop-down, the open popup's or alert's cancel,
// else the screen's back or way on), and nothing where there is none;
// during a play Escape or P open the pause popup through the play screen's
// pause button; Return presses the default button of the alert in front (a
// one-button alert's OK). Every other key does nothing.
#pragma once

#include "platform/key_input.h"

namespace MYUI {
class Control;
}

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
  void Confirm();
  // A finger down and up at once at the control's centre.
  void Press(MYUI::Control* target, const char* keyName);

  Game& game_;
};

}  // namespace GamePlay
