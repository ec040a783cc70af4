// The keyboard's fingers on a real touch screen: a lane key is a finger at
// its lane with the key's moment, held while the key is, several keys
// several fingers; a slide moves the held finger and hands it to the new
// key; the UI never hears them; nothing stays down.
#include "engine/key_fingers.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/touch_screen.h"
#include "fakes/recording_touch.h"
#include "platform/clock.h"

namespace {

constexpr int D = SDL_SCANCODE_D, F = SDL_SCANCODE_F, J = SDL_SCANCODE_J, K = SDL_SCANCODE_K;

// Each touch the listeners hear, with the moment it carried.
class StampedListener : public ITouchEventHandler {
 public:
  explicit StampedListener(TouchScreen& s) : screen_(s) {}
  void OnTouchBegan(int slot, const short p[2]) override { Add("began", slot, p); }
  void OnTouchMoved(int slot, const short p[2]) override { Add("moved", slot, p); }
  void OnTouchEnded(int slot, const short p[2]) override { Add("ended", slot, p); }
  std::vector<std::string> calls;
  std::vector<uint32_t> stamps;

 private:
  void Add(const char* what, int slot, const short p[2]) {
    calls.push_back(std::string(what) + " " + std::to_string(slot) + " x" + std::to_string(p[0]));
    uint32_t at = 0;
    stamps.push_back(screen_.InputTime(&at) ? at : 0);
  }
  TouchScreen& screen_;
};

class KeyFingersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen_.AddListener(&listener_);
    screen_.SetTouchProcessor(&ui_);
    fingers_.SetTouchScreen(&screen_);
    fingers_.SetLanes({{D, 137, 558}, {F, 372, 558}, {J, 605, 558}, {K, 834, 558}},
                      [this](int lane, uint32_t) { return slideTo_ == lane ? slideSlot_ : -1; });
  }
  void TearDown() override {
    fingers_.Clear();
    fingers_.SetTouchScreen(nullptr);
  }
  bool Key(int key, bool down, uint32_t at) { return fingers_.HandleKey({key, down, at}); }

  TouchScreen screen_;
  StampedListener listener_{screen_};
  lbtest::RecordingTouchProcessor ui_;
  KeyFingers fingers_;
  int slideTo_ = -1, slideSlot_ = -1;
};

TEST_F(KeyFingersTest, EachLaneKeyIsAFingerAtItsLaneWithTheKeysMoment) {
  const uint32_t now = GetTimeMs();
  EXPECT_TRUE(Key(D, true, now - 30));
  EXPECT_TRUE(Key(K, true, now - 20));  // a chord: two fingers
  EXPECT_TRUE(Key(D, false, now - 10));
  EXPECT_FALSE(Key(SDL_SCANCODE_P, true, now)) << "not a lane's key";
  EXPECT_EQ(listener_.calls, (std::vector<std::string>{"began 0 x137", "began 1 x834", "ended 0 x137"}));
  EXPECT_EQ(listener_.stamps, (std::vector<uint32_t>{now - 30, now - 20, now - 10}));
  EXPECT_EQ(fingers_.FingersDown(), 1);
  screen_.DispatchPending();
  EXPECT_TRUE(ui_.calls.empty()) << "a lane key presses no button where its lane lies";
}

TEST_F(KeyFingersTest, ASlideMovesTheHeldFingerAndTheNewKeyOwnsIt) {
  const uint32_t now = GetTimeMs();
  Key(D, true, now - 40);
  slideTo_ = 1;  // the judge: D's finger slides into lane 1
  slideSlot_ = 0;
  Key(F, true, now - 30);
  slideTo_ = -1;
  Key(D, false, now - 20);  // its finger went on with F: nothing to lift
  Key(D, true, now - 15);   // D again: a finger of its own
  Key(F, false, now - 10);
  Key(D, false, now - 5);
  EXPECT_EQ(listener_.calls, (std::vector<std::string>{"began 0 x137", "moved 0 x372", "began 1 x137",
                                                       "ended 0 x372", "ended 1 x137"}));
  EXPECT_EQ(listener_.stamps[1], now - 30u);
  EXPECT_EQ(fingers_.FingersDown(), 0);
}

TEST_F(KeyFingersTest, DozensOfKeysLiftedByAStageChangeOrClearedLeaveNothingDown) {
  const uint32_t now = GetTimeMs();
  // Every letter and digit at once: the four lane keys are fingers, the
  // rest nothing; a seventh finger would find no slot, and its release is
  // harmless.
  for (int k = SDL_SCANCODE_A; k <= SDL_SCANCODE_0; ++k) Key(k, true, now);
  EXPECT_EQ(fingers_.FingersDown(), 4);
  EXPECT_EQ(listener_.calls.size(), 4u);
  // The stage goes: the touch screen lifts every finger itself.
  screen_.ReleaseAll();
  EXPECT_EQ(screen_.HasActiveTouch(), 0);
  const size_t heard = listener_.calls.size();
  for (int k = SDL_SCANCODE_A; k <= SDL_SCANCODE_0; ++k) Key(k, false, now);
  EXPECT_EQ(listener_.calls.size(), heard) << "no finger is lifted twice";
  EXPECT_EQ(fingers_.FingersDown(), 0);

  Key(J, true, now);
  fingers_.Clear();
  EXPECT_EQ(listener_.calls.back(), "ended 0 x605");
  EXPECT_FALSE(Key(J, false, now)) << "without lanes a key is a key";
  EXPECT_FALSE(fingers_.HasLanes());
}

TEST_F(KeyFingersTest, ASeventhFingerFindsNoSlotAndItsReleaseLiftsNoOther) {
  for (int id = 1; id <= 5; ++id) screen_.HandleTouch(10 * id, 100, 0, id);  // five other fingers
  const uint32_t now = GetTimeMs();
  Key(D, true, now);
  Key(F, true, now);  // no slot left
  Key(F, false, now);
  EXPECT_EQ(listener_.calls.back(), "began 5 x137");
  std::vector<int> active;
  screen_.GetActiveSlots(active);
  EXPECT_EQ(active.size(), 6u);
}

}  // namespace
