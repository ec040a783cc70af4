#include "platform/key_input.h"

#include <SDL_scancode.h>

#include <algorithm>
#include <bitset>
#include <cctype>
#include <sstream>
#include <utility>

#include "platform/log.h"

namespace lb {
namespace {

KeyHandler gHandler;
std::bitset<SDL_NUM_SCANCODES> gDown;

struct KeyInfo {
  int key;
  const char* name;
  const char* label;
  bool lane;
};

// The keys the game names: lane keys, and the few a script or the back and
// pause keys use. Letters and digits are added by KeyFromName's rule.
constexpr KeyInfo kKeys[] = {
    {SDL_SCANCODE_SPACE, "Space", "Space", true},
    {SDL_SCANCODE_SEMICOLON, "Semicolon", ";", true},
    {SDL_SCANCODE_APOSTROPHE, "Apostrophe", "'", true},
    {SDL_SCANCODE_COMMA, "Comma", ",", true},
    {SDL_SCANCODE_PERIOD, "Period", ".", true},
    {SDL_SCANCODE_SLASH, "Slash", "/", true},
    {SDL_SCANCODE_BACKSLASH, "Backslash", "\\", true},
    {SDL_SCANCODE_LEFTBRACKET, "LeftBracket", "[", true},
    {SDL_SCANCODE_RIGHTBRACKET, "RightBracket", "]", true},
    {SDL_SCANCODE_MINUS, "Minus", "-", true},
    {SDL_SCANCODE_EQUALS, "Equals", "=", true},
    {SDL_SCANCODE_GRAVE, "Grave", "`", true},
    {SDL_SCANCODE_LEFT, "Left", "Left", true},
    {SDL_SCANCODE_RIGHT, "Right", "Right", true},
    {SDL_SCANCODE_UP, "Up", "Up", true},
    {SDL_SCANCODE_DOWN, "Down", "Down", true},
    {SDL_SCANCODE_KP_0, "Keypad0", "Num 0", true},
    {SDL_SCANCODE_KP_1, "Keypad1", "Num 1", true},
    {SDL_SCANCODE_KP_2, "Keypad2", "Num 2", true},
    {SDL_SCANCODE_KP_3, "Keypad3", "Num 3", true},
    {SDL_SCANCODE_KP_4, "Keypad4", "Num 4", true},
    {SDL_SCANCODE_KP_5, "Keypad5", "Num 5", true},
    {SDL_SCANCODE_KP_6, "Keypad6", "Num 6", true},
    {SDL_SCANCODE_KP_7, "Keypad7", "Num 7", true},
    {SDL_SCANCODE_KP_8, "Keypad8", "Num 8", true},
    {SDL_SCANCODE_KP_9, "Keypad9", "Num 9", true},
    {SDL_SCANCODE_ESCAPE, "Escape", "Esc", false},
    {SDL_SCANCODE_RETURN, "Return", "Return", false},
    {SDL_SCANCODE_TAB, "Tab", "Tab", false},
    {SDL_SCANCODE_BACKSPACE, "Backspace", "Backspace", false},
    {SDL_SCANCODE_DELETE, "Delete", "Delete", false},
    {SDL_SCANCODE_HOME, "Home", "Home", false},
    {SDL_SCANCODE_END, "End", "End", false},
};

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

bool InRange(int key) { return key > SDL_SCANCODE_UNKNOWN && key < SDL_NUM_SCANCODES; }

}  // namespace

void SetKeyHandler(KeyHandler handler) { gHandler = std::move(handler); }

void DeliverKeyEvent(int key, bool down, bool repeat, uint32_t atMs) {
  if (!InRange(key)) return;
  const size_t k = static_cast<size_t>(key);
  if (down) {
    // A held key that repeats, or a press whose release was lost, is still
    // the one press.
    if (repeat) return;
    if (gDown.test(k)) {
      LB_LOG("keyboard: key %s pressed while it is down: ignored", KeyName(key).c_str());
      return;
    }
    gDown.set(k);
  } else {
    if (!gDown.test(k)) {
      LB_LOG("keyboard: key %s released while it is up: ignored", KeyName(key).c_str());
      return;
    }
    gDown.reset(k);
  }
  if (gHandler) gHandler(KeyEvent{key, down, atMs});
}

void ReleaseAllKeys(uint32_t atMs) {
  for (int key = 0; key < SDL_NUM_SCANCODES; ++key)
    if (gDown.test(static_cast<size_t>(key))) DeliverKeyEvent(key, false, false, atMs);
}

bool IsKeyDown(int key) { return InRange(key) && gDown.test(static_cast<size_t>(key)); }

int KeyFromName(const std::string& name) {
  if (name.size() == 1) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (c >= 'A' && c <= 'Z') return SDL_SCANCODE_A + (c - 'A');
    if (c >= '1' && c <= '9') return SDL_SCANCODE_1 + (c - '1');
    if (c == '0') return SDL_SCANCODE_0;
  }
  const std::string lower = Lower(name);
  for (const KeyInfo& k : kKeys)
    if (lower == Lower(k.name)) return k.key;
  return 0;
}

std::string KeyName(int key) {
  if (key >= SDL_SCANCODE_A && key <= SDL_SCANCODE_Z) return std::string(1, char('A' + (key - SDL_SCANCODE_A)));
  if (key >= SDL_SCANCODE_1 && key <= SDL_SCANCODE_9) return std::string(1, char('1' + (key - SDL_SCANCODE_1)));
  if (key == SDL_SCANCODE_0) return "0";
  for (const KeyInfo& k : kKeys)
    if (k.key == key) return k.name;
  return std::string();
}

std::string KeyLabel(int key) {
  for (const KeyInfo& k : kKeys)
    if (k.key == key) return k.label;
  return KeyName(key);
}

bool IsLaneKey(int key) {
  if ((key >= SDL_SCANCODE_A && key <= SDL_SCANCODE_Z) || (key >= SDL_SCANCODE_1 && key <= SDL_SCANCODE_0))
    return true;
  for (const KeyInfo& k : kKeys)
    if (k.key == key) return k.lane;
  return false;
}

bool ParseLaneKeys(const std::string& text, int count, std::vector<int>* keys, std::string* why) {
  std::vector<int> parsed;
  std::istringstream words(text);
  auto fail = [why](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  for (std::string word; words >> word;) {
    const int key = KeyFromName(word);
    if (key == 0) return fail("\"" + word + "\" is no key name");
    if (!IsLaneKey(key)) return fail(word + " cannot play a lane");
    if (std::find(parsed.begin(), parsed.end(), key) != parsed.end()) return fail(word + " is named twice");
    parsed.push_back(key);
  }
  if (static_cast<int>(parsed.size()) != count)
    return fail(std::to_string(parsed.size()) + " keys for " + std::to_string(count) + " lanes");
  if (keys) *keys = std::move(parsed);
  return true;
}

}  // namespace lb
