// Keys from the window to the one key handler: each press and release
// heard once, the desktop's repeat never a second press, a lost focus
// releasing what is held; and the lane key lists of the settings.
#include "platform/key_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_input.h"
#include "platform/touch_phase.h"
#include "platform/window.h"

namespace {

// Feeds hand-made SDL events to a window and records what the key handler hears as text such as "D
// down". The set of held keys lives outside the window and the fixture, so teardown must clear it
// for the next test. The last test needs no window: it parses lane key lists and checks the reason
// given for each refusal.
class KeyInput : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handler captures the fixture, so it must be taken out before the fixture is destroyed.
    lb::SetKeyHandler([this](const lb::KeyEvent& e) {
      heard.push_back(lb::KeyName(e.key) + (e.down ? " down" : " up"));
    });
  }
  void TearDown() override {
    // Releases come first, while the handler and the list it writes to still exist. The first test
    // leaves F down, which would otherwise swallow the next test's press of F.
    lb::ReleaseAllKeys(0);
    lb::SetKeyHandler(nullptr);
  }
  static SDL_Event Key(Uint32 type, SDL_Scancode code, bool repeat = false) {
    // Zeroed, so that fields not set below hold no stray values.
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    // The key as the layout names it; text entry reads that.
    e.key.keysym.sym = code == SDL_SCANCODE_ESCAPE ? SDLK_ESCAPE : SDL_SCANCODE_TO_KEYCODE(code);
    e.key.repeat = repeat ? 1 : 0;
    e.key.timestamp = SDL_GetTicks();
    return e;
  }

  std::vector<std::string> heard;
};

TEST_F(KeyInput, EachPressAndReleaseIsHeardOnceWhateverTheDesktopRepeats) {
  lb::Window window;
  window.HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_D));
  window.HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_D, true));
  window.HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_D));  // a press whose release was lost
  window.HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_F));
  window.HandleEvent(Key(SDL_KEYUP, SDL_SCANCODE_D));
  window.HandleEvent(Key(SDL_KEYUP, SDL_SCANCODE_D));  // not down any more
  window.HandleEvent(Key(SDL_KEYUP, SDL_SCANCODE_J));  // never went down here
  // Seven events, three heard: the repeat, the second press of D, its second release and the
  // release of J change nothing.
  EXPECT_EQ(heard, (std::vector<std::string>{"D down", "F down", "D up"}));
  EXPECT_TRUE(lb::IsKeyDown(SDL_SCANCODE_F));
}

TEST_F(KeyInput, LosingFocusReleasesTheKeysAndTheMouseButtonHeld) {
  lb::Window window;
  std::vector<int> touches;
  window.SetTouchCallback([&](lb::TouchPhase phase, long, float, float, uint32_t) { touches.push_back(phase); });
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  window.HandleEvent(press);
  // The mouse button is already down here, so one loss of focus has to end both the touch and the
  // three keys.
  for (SDL_Scancode k : {SDL_SCANCODE_S, SDL_SCANCODE_D, SDL_SCANCODE_SPACE}) window.HandleEvent(Key(SDL_KEYDOWN, k));
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  window.HandleEvent(lost);
  // Releases come in scancode order, not in the order of the presses: D is 7, S is 22 and Space is
  // 44.
  EXPECT_EQ(heard, (std::vector<std::string>{"S down", "D down", "Space down", "D up", "S up", "Space up"}));
  EXPECT_EQ(touches, (std::vector<int>{lb::kPhaseBegan, lb::kPhaseEnded}));
  // The releases the desktop sends after the focus went find nothing down.
  window.HandleEvent(Key(SDL_KEYUP, SDL_SCANCODE_D));
  // Copied from the press, so it names the same left button.
  SDL_Event release = press;
  release.type = SDL_MOUSEBUTTONUP;
  window.HandleEvent(release);
  // Three presses and three releases, with nothing added by the late key release.
  EXPECT_EQ(heard.size(), 6u);
  EXPECT_EQ(touches.size(), 2u);
}

TEST_F(KeyInput, AnOpenTextBoxKeepsItsEditingKeys) {
  lb::Window window;
  lb::StartTextInput();
  window.HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
  window.HandleEvent(Key(SDL_KEYUP, SDL_SCANCODE_ESCAPE));
  // Text entry is global state; left open, it would keep Escape from the tests that follow.
  lb::StopTextInput();
  EXPECT_TRUE(heard.empty()) << "Escape closed the text box, and only that";
}

TEST(LaneKeys, ListsOfNamesReadOrAreRefusedWithTheReason) {
  const struct {
    const char* text;
    int count;
    bool reads;
    const char* why;
  } cases[] = {
      {"D F J K", 4, true, ""},
      {"d  f space j k", 5, true, ""},
      {"S D F J K L", 6, true, ""},
      {"Semicolon Left Keypad5 1", 4, true, ""},
      {"D F D K", 4, false, "D is named twice"},
      {"D F J Kay", 4, false, "\"Kay\" is no key name"},
      {"D F J Escape", 4, false, "Escape cannot play a lane"},
      {"D F J", 4, false, "3 keys for 4 lanes"},
      {"", 4, false, "0 keys for 4 lanes"},
  };
  // Names match in any case and across extra spaces, so "d  f space j k" gives five keys. The
  // number of keys must equal the lane count, and a repeated name is refused even when the count
  // is right, as in "D F D K".
  for (const auto& c : cases) {
    std::vector<int> keys;
    std::string why;
    EXPECT_EQ(lb::ParseLaneKeys(c.text, c.count, &keys, &why), c.reads) << c.text;
    // On success the reason stays empty.
    EXPECT_EQ(why, c.why) << c.text;
    if (c.reads) {
      EXPECT_EQ(static_cast<int>(keys.size()), c.count) << c.text;
    }
  }
  std::vector<int> keys;
  // The reason is optional: a null pointer may be passed for it.
  ASSERT_TRUE(lb::ParseLaneKeys("D Space Semicolon Up", 4, &keys, nullptr));
  std::vector<std::string> labels;
  for (int k : keys) labels.push_back(lb::KeyLabel(k));
  // A label is what the player sees and can differ from the name in the settings: Semicolon shows
  // as ";".
  EXPECT_EQ(labels, (std::vector<std::string>{"D", "Space", ";", "Up"}));
}

}  // namespace
