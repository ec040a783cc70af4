// Tweens: stepping, completion and its event, stopping, the easing curves'
// end points, and tweens of a control that goes away.
#include "ui/tween.h"

#include <gtest/gtest.h>

#include "platform/log.h"
#include "support/scoped_state.h"
#include "ui/control.h"

namespace {

using MYUI::Control;

// The manager is one shared object, while the control and the list of posted events live for one
// test. The poster captures the fixture, so TearDown must stop the control's tweens and clear the
// poster before either goes away.
class Tweens : public ::testing::Test {
 protected:
  void SetUp() override {
    tm->SetEventPoster([this](int32_t id) { posted.push_back(id); });
  }
  void TearDown() override {
    tm->StopTweens(&c, 0);
    tm->SetEventPoster(nullptr);
  }
  TweenManager* tm = TweenManager::GetInstance();
  Control c;
  std::vector<int32_t> posted;
};

TEST_F(Tweens, FirstStepShowsTheStartAndTheDurationCompletesWithItsEvent) {
  c.Position = {10, 20};
  tm->TweenPosition(kTweenLinear, kEaseIn, &c, 300, 310, 620, 77);
  const std::vector<MYUI::Point> seen = {{10, 20}, {110, 220}, {210, 420}, {310, 620}};
  for (size_t step = 0; step < seen.size(); ++step) {
    EXPECT_TRUE(posted.empty()) << step;
    // A step shows the time elapsed before it and then adds its own, so four steps of 100 are
    // needed for 300. The second shows a third of the way: 10 + 300 / 3 = 110 and 20 + 600 / 3 =
    // 220.
    tm->Update(100);
    EXPECT_EQ(c.Position, seen[step]) << "step " << step;
  }
  EXPECT_EQ(posted, (std::vector<int32_t>{77}));
  EXPECT_EQ(tm->Count(), 0u);
  tm->Update(100);
  EXPECT_EQ(posted.size(), 1u);

  // A zero duration completes on its first step; event 0 posts nothing.
  tm->TweenPosition(kTweenQuad, kEaseOut, &c, 0, 5, 6, 0);
  tm->Update(16);
  EXPECT_EQ(c.Position, (MYUI::Point{5, 6}));
  EXPECT_EQ(tm->Count(), 0u);
  EXPECT_EQ(posted.size(), 1u);
}

TEST_F(Tweens, StopPutsTargetStartOrCurrentWithoutAnEvent) {
  struct Case {
    int32_t mode;
    MYUI::Point at;
  } cases[] = {{1, {100, 0}}, {-1, {0, 0}}, {0, {50, 0}}};
  for (const auto& k : cases) {
    c.Position = {0, 0};
    tm->TweenPosition(kTweenLinear, kEaseIn, &c, 200, 100, 0, 5);
    tm->Update(100);
    tm->Update(100);  // shows elapsed 100: halfway
    // Mode 1 jumps to the target, -1 returns to the start and 0 leaves the control where it is;
    // each removes the tween.
    tm->StopTweens(&c, k.mode);
    EXPECT_EQ(c.Position, k.at) << "mode " << k.mode;
    EXPECT_EQ(tm->Count(), 0u);
  }
  EXPECT_TRUE(posted.empty());
}

TEST_F(Tweens, AlphaStartsFromTheTotalAlpha) {
  Control parent;
  parent.Alpha = 0.5f;
  auto* child = new Control();
  parent.AddChild(child, 1);
  tm->TweenAlpha(kTweenLinear, kEaseIn, child, 100, 1.0f, 0);
  tm->Update(50);
  EXPECT_FLOAT_EQ(child->Alpha, 0.5f);
  tm->Update(50);
  // Halfway from the start of 0.5, the child's alpha multiplied by its parent's, to the target of
  // 1.
  EXPECT_FLOAT_EQ(child->Alpha, 0.75f);
  tm->Update(50);
  EXPECT_FLOAT_EQ(child->Alpha, 1.0f);
  EXPECT_FLOAT_EQ(GetControlTotalAlpha(child), 0.5f);
}

TEST_F(Tweens, EveryCurveStartsAndEndsOnItsValues) {
  CCTween t;
  // Start, change and duration. The change is negative so that falling values are covered too: the
  // end is 40 - 25 = 15.
  const float b = 40, ch = -25, d = 300;
  for (int type = kTweenLinear; type <= kTweenBounce; ++type)
    for (int ease = kEaseIn; ease <= kEaseInOut; ++ease) {
      t.type = type;
      t.m_easeType = ease;
      EXPECT_NEAR(t.Tween(0, b, ch, d), b, 1e-4) << type << "/" << ease;
      EXPECT_NEAR(t.Tween(d, b, ch, d), b + ch, 1e-4) << type << "/" << ease;
    }
  // Exact where the curves say so.
  t.type = kTweenExpo;
  t.m_easeType = kEaseInOut;
  // By its usual formula an exponential curve only comes close to its ends, so exact equality
  // needs them treated separately.
  EXPECT_EQ(t.Tween(0, b, ch, d), b);
  EXPECT_EQ(t.Tween(d, b, ch, d), b + ch);
  // Overshooting curves leave the range between the ends.
  t.type = kTweenBack;
  t.m_easeType = kEaseIn;
  EXPECT_GT(t.Tween(d * 0.2f, 0, 100, d), -100);
  EXPECT_LT(t.Tween(d * 0.2f, 0, 100, d), 0);
  t.type = kTweenBounce;
  t.m_easeType = kEaseOut;
  // The first arc of the usual bounce curve is 7.5625 * x * x, which is 1 at x = 1 / 2.75.
  EXPECT_NEAR(t.Tween(d / 2.75f, 0, 100, d), 100, 1e-3) << "the first bounce touches the end";
}

TEST_F(Tweens, BadTypesGiveZero) {
  struct Case {
    int32_t type, ease;
    float value;
    bool logs;
  } cases[] = {
      {kTweenLinear, 5, 70, false},  // linear ignores the ease
      {kTweenQuad, 5, 0, false},
      {kTweenCubic, -1, 0, true},
      {11, kEaseIn, 0, true},
      {-1, kEaseOut, 0, true},
  };
  lbtest::ScopedLogMute mute;
  for (const auto& k : cases) {
    CCTween t;
    t.type = k.type;
    t.m_easeType = k.ease;
    unsigned before = lb::LogLineCount();
    // Linear gives 20 + 100 * 50 / 100 = 70. A bad type or ease gives plain 0, not the start
    // value, and the quad curve does so without logging.
    EXPECT_FLOAT_EQ(t.Tween(50, 20, 100, 100), k.value) << k.type << "/" << k.ease;
    EXPECT_EQ(lb::LogLineCount() > before, k.logs) << k.type << "/" << k.ease;
  }
}

TEST_F(Tweens, DestroyedControlTakesItsTweensAlong) {
  auto* doomed = new Control();
  doomed->Position = {0, 0};
  tm->TweenPosition(kTweenLinear, kEaseIn, doomed, 100, 50, 50, 9);
  tm->TweenAlpha(kTweenLinear, kEaseIn, doomed, 100, 0.0f, 9);
  tm->TweenPosition(kTweenLinear, kEaseIn, &c, 100, 10, 10, 0);
  tm->Update(50);
  doomed->Release();
  // Both tweens of the released control are gone; the one left belongs to the fixture's control
  // and posts nothing, having event 0.
  EXPECT_EQ(tm->Count(), 1u);
  tm->Update(50);
  tm->Update(50);
  EXPECT_TRUE(posted.empty()) << "nothing completes for a control that is gone";
  EXPECT_EQ(c.Position, (MYUI::Point{10, 10}));
}

// Starts a burst of tweens on another control whenever it moves, so the
// running list grows while one of its tweens is being applied.
class Spawner : public Control {
 public:
  void OnMoved(MYUI::UIEventArgs*) override {
    // Runs inside Update, so a reference into the running list held across a move could be left
    // dangling by these additions.
    for (int i = 0; i < 64; ++i) TweenManager::GetInstance()->TweenAlpha(kTweenLinear, kEaseIn, other, 1000, 0.5f, 0);
  }
  Control* other = nullptr;
};

TEST_F(Tweens, MoveHandlerStartingTweensDoesNotDisturbTheOneApplied) {
  Spawner s;
  s.other = &c;
  tm->TweenPosition(kTweenLinear, kEaseIn, &s, 100, 40, 80, 3);
  tm->Update(50);
  tm->Update(50);  // x and y both change: two moves, each growing the list
  EXPECT_EQ(s.Position, (MYUI::Point{20, 40}));
  // The first step shows the start and moves nothing. The second changes x and y, each starting 64
  // tweens: 1 + 128 = 129.
  EXPECT_EQ(tm->Count(), 1u + 2 * 64) << "the tweens started by the handler run too";
  tm->Update(50);
  EXPECT_EQ(s.Position, (MYUI::Point{40, 80}));
  // The spawned tweens last 1000 and carry event 0, so the only event is that of the position
  // tween. They run on the fixture's control, and TearDown stops them.
  EXPECT_EQ(posted, (std::vector<int32_t>{3}));
  tm->StopTweens(&s, 0);
}

}  // namespace
