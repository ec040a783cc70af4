// The PaPa tutorial's pointing hands: how each operation moves a hand
// through pressing, holding and releasing, and what it refuses.
#include <gtest/gtest.h>

#include "engine/flash_display.h"
#include "gameplay/game_board.h"
#include "gameplay/papa/papa_guide_pointer.h"

namespace {

using GamePlay::PaPaGuidePointer;

// The values are the flags the pointer takes, not an order: the first hand is 1 and the second 0.
constexpr int kFirst = 1, kSecond = 0;

class GuidePointer : public ::testing::Test {
 protected:
  void SetUp() override {
    // Counted before Load, so the first test can tell the pointer's own layers from those already
    // there.
    layersBefore_ = FlashLayerManager::GetInstance()->LayerCount();
    p_.Load();
  }
  void TearDown() override {}

  const PaPaGuidePointer::Slot& S(int flag = kFirst) const { return p_.GetSlot(flag); }
  bool Visible(int flag = kFirst) const { return S(flag).board->visible != 0; }
  float Scale(int flag = kFirst) const { return S(flag).board->scaleX; }
  // The scale a frame shows `ms` after the phase began (Update reads the
  // clock before it advances it).
  void After(int ms) {
    p_.Update(ms);
    p_.Update(0);
  }
  // A hand shown and holding at (x, y).
  void Holding(int flag, float x, float y) {
    // Two steps are needed because a hidden hand cannot be followed: the press shows it, and the
    // first follow turns the press into a hold. The slot's own clock is passed as the time, so the
    // new phase begins now.
    p_.Press(x, y, S(flag).clock, flag);
    p_.Follow(x, y, S(flag).clock, 500, flag);
    ASSERT_EQ(S(flag).state, PaPaGuidePointer::kHolding);
  }

  PaPaGuidePointer p_;
  size_t layersBefore_ = 0;
};

TEST_F(GuidePointer, LoadGivesEachSlotAHiddenOverlayBoardOfItsHand) {
  EXPECT_EQ(FlashLayerManager::GetInstance()->LayerCount(), layersBefore_ + 2);
  for (int flag : {kFirst, kSecond}) {
    ASSERT_NE(S(flag).board, nullptr);
    EXPECT_FALSE(Visible(flag));
    EXPECT_EQ(S(flag).board->overlay, 1);
    // The clock starts at 20 rather than 0, which is why the tests pass 20 as the time of a first
    // press.
    EXPECT_EQ(S(flag).clock, 20);
    EXPECT_EQ(S(flag).duration, 200);
    EXPECT_EQ(S(flag).state, PaPaGuidePointer::kIdle);
    EXPECT_FLOAT_EQ(Scale(flag), 1.0f);
  }
  EXPECT_NE(S(kFirst).board, S(kSecond).board);
}

TEST_F(GuidePointer, PressShowsFullSizeAndShrinksOverTwoHundredMs) {
  p_.Press(300, 200, 20, kFirst);
  EXPECT_TRUE(Visible());
  EXPECT_FALSE(Visible(kSecond)) << "the flag picks one slot";
  EXPECT_EQ(S().x, 300);
  EXPECT_EQ(S().y, 200);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  After(100);
  // The press takes 0.2 off the scale over 200 ms: after 100 ms it is 1 - 0.2 * 100 / 200 = 0.9.
  EXPECT_NEAR(Scale(), 0.9f, 1e-5);
  After(100);
  EXPECT_NEAR(Scale(), 0.8f, 1e-5);
  After(100);
  EXPECT_NEAR(Scale(), 0.8f, 1e-5) << "past its duration the press leaves the scale";

  // A second press while the hand is shown changes nothing.
  p_.Press(50, 60, S().clock, kFirst);
  EXPECT_EQ(S().x, 300);
  // The clock has reached 320 by now, so a press that was accepted would have moved the start of
  // the phase.
  EXPECT_EQ(S().phaseStart, 20);
}

TEST_F(GuidePointer, PressIsRefusedWhileTheSlotIsBusyOrHasNoBoard) {
  PaPaGuidePointer bare;
  // Without Load the slot has no board to show, so the press is dropped and the state stays idle.
  bare.Press(10, 10, 0, kFirst);
  EXPECT_EQ(bare.GetSlot(kFirst).state, PaPaGuidePointer::kIdle);
  bare.Update(16);  // nothing to draw, nothing breaks

  p_.Press(100, 100, 20, kSecond);
  p_.Release(20, kSecond);
  // Hiding the board by hand separates the two conditions: the hand no longer shows, so only the
  // releasing state can turn the press away.
  S(kSecond).board->SetVisible(0);  // hidden, yet still releasing
  p_.Press(10, 10, 40, kSecond);
  EXPECT_EQ(S(kSecond).state, PaPaGuidePointer::kReleasing);
  EXPECT_FALSE(Visible(kSecond));
}

TEST_F(GuidePointer, FollowStartsHoldingSmallAndThenTracksNonZeroPoints) {
  p_.Follow(10, 10, 20, 500, kFirst);
  EXPECT_EQ(S().state, PaPaGuidePointer::kIdle) << "a hidden hand follows nothing";

  p_.Press(300, 200, 20, kFirst);
  p_.Follow(999, 999, 40, 500, kFirst);
  EXPECT_EQ(S().state, PaPaGuidePointer::kHolding);
  EXPECT_EQ(S().duration, 500);
  EXPECT_EQ(S().phaseStart, 40);
  EXPECT_EQ(S().x, 300) << "starting to hold keeps the point";
  EXPECT_FLOAT_EQ(Scale(), 0.8f);

  // The fraction is cut off, so 410.7 becomes 410. A point with a 0 in either coordinate is
  // ignored whole, and the hand stays at 410, 220.
  const struct {
    float x, y;
    int16_t wantX, wantY;
  } cases[] = {{410.7f, 220.2f, 410, 220}, {0, 250, 410, 220}, {250, 0, 410, 220}, {0, 0, 410, 220}};
  for (const auto& c : cases) {
    p_.Follow(c.x, c.y, 60, 500, kFirst);
    EXPECT_EQ(S().x, c.wantX) << c.x << "," << c.y;
    EXPECT_EQ(S().y, c.wantY) << c.x << "," << c.y;
  }
  // Time alone does not change the scale of a holding hand.
  After(300);
  EXPECT_FLOAT_EQ(Scale(), 0.8f);
  EXPECT_TRUE(Visible());
}

TEST_F(GuidePointer, StepMovesByItsDirectionThenFollows) {
  // Straight steps move 30 along one axis, diagonal ones 20 along both. A direction outside 0 to 7
  // moves nothing but still goes through the follow.
  const struct {
    int direction;
    int dx, dy;
  } cases[] = {{0, 0, -30}, {1, 0, 30},   {2, -30, 0}, {3, 30, 0},  {4, -20, -20},
               {5, 20, -20}, {6, -20, 20}, {7, 20, 20},  {8, 0, 0},   {-1, 0, 0}};
  for (const auto& c : cases) {
    // A new pointer for each direction, so each step starts from 400, 300 and the moves do not add
    // up.
    PaPaGuidePointer p;
    p.Load();
    p.Press(400, 300, 20, kSecond);
    p.Follow(400, 300, 20, 100, kSecond);
    p.Step(c.direction, 40, 100, kSecond);
    EXPECT_EQ(p.GetSlot(kSecond).x, 400 + c.dx) << "direction " << c.direction;
    EXPECT_EQ(p.GetSlot(kSecond).y, 300 + c.dy) << "direction " << c.direction;
    EXPECT_EQ(p.GetSlot(kSecond).state, PaPaGuidePointer::kHolding);
  }
  // From pressing, a step only starts the hold: the hand stays put.
  p_.Press(400, 300, 20, kFirst);
  p_.Step(3, 40, 100, kFirst);
  EXPECT_EQ(S().state, PaPaGuidePointer::kHolding);
  EXPECT_EQ(S().phaseStart, 40);
  EXPECT_EQ(S().duration, 100);
  // The step's 30 is added to the slot's stored x even though the slot was still pressing: 400 +
  // 30.
  EXPECT_EQ(S().x, 430) << "the slot's point moved";
}

TEST_F(GuidePointer, ReleaseGrowsBackAndHidesAfterTwoHundredMs) {
  p_.Release(20, kFirst);
  EXPECT_EQ(S().state, PaPaGuidePointer::kIdle) << "a hidden hand is not released";

  Holding(kFirst, 300, 200);
  p_.Release(S().clock, kFirst);
  EXPECT_EQ(S().state, PaPaGuidePointer::kReleasing);
  // The release starts from the small size of the hold and gains 0.2 over 200 ms, so it reads 0.9
  // at 100 ms.
  EXPECT_FLOAT_EQ(Scale(), 0.8f);
  After(100);
  EXPECT_NEAR(Scale(), 0.9f, 1e-5);
  After(100);
  EXPECT_NEAR(Scale(), 1.0f, 1e-5);
  EXPECT_TRUE(Visible()) << "at exactly its duration it still shows";
  // 201 ms have now passed, one more than the duration, and that is what hides the hand and resets
  // the slot.
  After(1);
  EXPECT_FALSE(Visible());
  EXPECT_EQ(S().state, PaPaGuidePointer::kIdle);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);

  // The slot takes a new press once it is idle again.
  p_.Press(10, 20, S().clock, kFirst);
  EXPECT_TRUE(Visible());
}

TEST_F(GuidePointer, DestroyingReleasesBothBoards) {
  // The fixture's own pointer already holds two layers, so the count is taken afresh here.
  const size_t before = FlashLayerManager::GetInstance()->LayerCount();
  {
    PaPaGuidePointer p;
    p.Load();
    p.Load();  // loading again replaces, never adds
    EXPECT_EQ(FlashLayerManager::GetInstance()->LayerCount(), before + 2);
  }
  EXPECT_EQ(FlashLayerManager::GetInstance()->LayerCount(), before);
}

}  // namespace
