/*
 * Turns key presses and releases into listener touches at the points of the current lanes. A press
 * either moves a finger already down, when slideFinder_ names its slot, or puts a new one down; a
 * release lifts the finger the key owns by then. fingers_ ties key, touch id and lane together,
 * and each path ends in Touch, which takes the position from lanes_.
 */
#include "engine/key_fingers.h"

#include <algorithm>
#include <utility>

#include "engine/touch_screen.h"
#include "platform/clock.h"
#include "platform/touch_phase.h"

KeyFingers& KeyFingers::Get() {
  static KeyFingers fingers;
  return fingers;
}

TouchScreen* KeyFingers::Screen() const { return screen_ ? screen_ : gTouchScreen; }

void KeyFingers::SetLanes(std::vector<Lane> lanes, SlideFinder slideFinder) {
  Clear();
  lanes_ = std::move(lanes);
  slideFinder_ = std::move(slideFinder);
}

void KeyFingers::Clear() {
  const uint32_t now = GetTimeMs();
  // The lifts go out before lanes_ is emptied: Touch drops a lane index outside the list, so the
  // screen would never hear them.
  for (const Finger& f : fingers_) Touch(f.lane, lb::kPhaseEnded, f.touchId, now);
  fingers_.clear();
  lanes_.clear();
  slideFinder_ = nullptr;
}

int KeyFingers::LaneOf(int key) const {
  for (size_t i = 0; i < lanes_.size(); ++i)
    if (lanes_[i].key == key) return static_cast<int>(i);
  return -1;
}

void KeyFingers::Touch(int lane, int phase, int touchId, uint32_t atMs) {
  TouchScreen* screen = Screen();
  if (!screen || lane < 0 || lane >= static_cast<int>(lanes_.size())) return;
  const Lane& l = lanes_[static_cast<size_t>(lane)];
  screen->HandleListenerTouch(l.x, l.y, phase, touchId, atMs);
}

bool KeyFingers::HandleKey(const lb::KeyEvent& e) {
  const int lane = LaneOf(e.key);
  if (lane < 0) return false;
  if (e.down) {
    Press(lane, e.key, e.atMs);
    return true;
  }
  auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.key == e.key; });
  if (it == fingers_.end()) return true;
  const Finger f = *it;
  // The erase invalidates the iterator, so the lift works from the copy.
  fingers_.erase(it);
  Touch(f.lane, lb::kPhaseEnded, f.touchId, e.atMs);
  return true;
}

void KeyFingers::Press(int lane, int key, uint32_t atMs) {
  TouchScreen* screen = Screen();
  if (!screen) return;
  const int slot = slideFinder_ ? slideFinder_(lane, atMs) : -1;
  if (slot >= 0 && slot < TouchScreen::kSlots && screen->GetSlot(slot).active) {
    const int touchId = screen->GetSlot(slot).touchId;
    // The slot must hold one of the key fingers; otherwise the press puts down a finger of its
    // own.
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.touchId == touchId; });
    if (it != fingers_.end()) {
      it->key = key;
      it->lane = lane;
      Touch(lane, lb::kPhaseMoved, touchId, atMs);
      return;
    }
  }
  // A fresh id for every press: the finger a slide took away from a key
  // keeps its id while that key goes down again.
  const int touchId = kFirstTouchId + nextId_;
  // Ids are reused after 4096 new fingers: 4095 is followed by 0.
  nextId_ = (nextId_ + 1) % kTouchIds;
  fingers_.push_back({key, touchId, lane});
  Touch(lane, lb::kPhaseBegan, touchId, atMs);
}
