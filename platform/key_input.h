// Keys from the desktop keyboard, by position: the window hands every press
// and release here (after text entry has taken what is its own), and one
// handler above decides what a key does (a lane's finger in a play, the
// back key, the pause key). The script's `key` command takes the same
// road, so a run without a window presses keys as a player does.
//
// A key is an SDL scancode: the key's place on the keyboard, named as on a
// US layout, so "D F J K" lie under the same fingers on every layout.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lb {

struct KeyEvent {
  int key = 0;  // scancode
  bool down = false;
  uint32_t atMs = 0;  // when it happened, on the game's clock (GetTimeMs)
};

// Not owned; null stops delivery. Hears each press once and its release
// once: a key that repeats while held, a second press of a key already
// down, and a release of a key not down never reach it.
using KeyHandler = std::function<void(const KeyEvent&)>;
void SetKeyHandler(KeyHandler handler);

// A press or release as the window saw it; `repeat` is the desktop's own
// key repeat.
void DeliverKeyEvent(int key, bool down, bool repeat, uint32_t atMs);
// Every key still down is released at `atMs`: the window lost the
// keyboard, and its releases will never come.
void ReleaseAllKeys(uint32_t atMs);
bool IsKeyDown(int key);

// The scancode of a name ("D", "Space", "Semicolon", "Escape", any case);
// 0 for a name the game does not know.
int KeyFromName(const std::string& name);
// The name KeyFromName reads back; empty for an unknown key.
std::string KeyName(int key);
// What a player sees on the key: "D", "Space", ";".
std::string KeyLabel(int key);
// Whether a key may play a lane: the letters, digits, Space and the
// punctuation, arrow and keypad digit keys; never Escape, Return, Tab or
// the editing keys.
bool IsLaneKey(int key);

// `count` lane keys from a text of names separated by spaces ("D F J K").
// False with `why` when a name is unknown or not a lane key, a key is
// named twice, or the count differs.
bool ParseLaneKeys(const std::string& text, int count, std::vector<int>* keys, std::string* why);

}  // namespace lb
