// The keyboard's fingers in a key-mode play: each lane has a key, and
// while a play sets its lanes a key press is a finger down at that lane's
// judging point with the key's own moment, a held key a held finger, the
// release the finger's lift. Several keys are several fingers, so chords
// and holds play as on a touch screen.
//
// A slide is the finger moving sideways into the next lane. On keys, the
// next lane's key pressed while the sliding key is held moves that
// finger: the play answers which finger (if any) a press on a lane would
// slide, and that finger then belongs to the new key. Its old key's
// release lifts nothing.
//
// The fingers are the touch screen's listener touches: the lane judge
// hears them, the UI never does. A finger the touch screen lifted on its
// own (a stage change, a pause) is forgotten by its id; the key's release
// then finds nothing to lift.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/key_input.h"

class TouchScreen;

class KeyFingers {
 public:
  struct Lane {
    int key = 0;
    short x = 0, y = 0;
  };
  // The touch screen's slot of the finger that a press on `lane` at `atMs`
  // (the game's clock) would slide there, or -1: a new finger goes down
  // instead.
  using SlideFinder = std::function<int(int lane, uint32_t atMs)>;

  // The game's one set of key fingers.
  static KeyFingers& Get();

  // A play's lanes, in lane order; fingers down are lifted first.
  void SetLanes(std::vector<Lane> lanes, SlideFinder slideFinder);
  // Every finger lifted, and keys are keys again.
  void Clear();
  bool HasLanes() const { return !lanes_.empty(); }
  const std::vector<Lane>& Lanes() const { return lanes_; }
  // True when the key is a lane's: its press or release was a finger's
  // (also a release whose finger went elsewhere or was lifted already).
  bool HandleKey(const lb::KeyEvent& e);
  // Fingers down now (tests, the log).
  int FingersDown() const { return static_cast<int>(fingers_.size()); }

  // The touch screen the fingers go to; the game's (gTouchScreen) unless
  // set (tests).
  void SetTouchScreen(TouchScreen* screen) { screen_ = screen; }

  // Touch ids of key fingers lie in [kFirstTouchId, kFirstTouchId +
  // kTouchIds): no finger of the desktop, the mouse or the game's own
  // players is given one.
  static constexpr int kFirstTouchId = -2000000000;
  static constexpr int kTouchIds = 4096;

 private:
  struct Finger {
    int key = 0;
    int touchId = 0;
    int lane = 0;
  };
  TouchScreen* Screen() const;
  int LaneOf(int key) const;
  void Touch(int lane, int phase, int touchId, uint32_t atMs);
  void Press(int lane, int key, uint32_t atMs);

  std::vector<Lane> lanes_;
  std::vector<Finger> fingers_;
  SlideFinder slideFinder_;
  TouchScreen* screen_ = nullptr;
  int nextId_ = 0;
};
