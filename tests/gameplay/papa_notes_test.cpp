// The PaPa notes: timing windows and grades (widened by the role's
// judgement skill), the approach, the swipe sectors, the hit test through
// the scene's projection, and the holds' judge index and the timings a
// chart cannot be trusted with.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/papa/note_base.h"
#include "gameplay/papa/note_hold.h"
#include "gameplay/papa/note_scene.h"
#include "gameplay/play/play_context.h"
#include "play_rules_fixture.h"
#include "support/scoped_state.h"

namespace {

using GamePlay::NoteBase;
using GamePlay::NoteLong;
using GamePlay::NoteLongSlide;
using GamePlay::NoteSingle;
using GamePlay::NoteSlide;
using GamePlay::Vector2;

// Scene units are screen pixels, with the notes listed for GetNote.
class FlatScene : public GamePlay::NoteScene {
 public:
  // Constructing the scene makes it the current one, so a note finds it from that declaration on.
  // HitTestThroughTheSceneProjection relies on this: it makes one hit test before the declaration
  // and expects nothing to be hit.
  FlatScene() { SetCurrent(this); }
  void ProjectToScreen(float x, float y, float& sx, float& sy) const override {
    // Returning without writing leaves sx and sy as the caller set them, which is how this scene
    // says that a point has no place on the screen.
    if (!projects) return;
    sx = x;
    sy = y;
  }
  NoteBase* GetNote(int index) const override {
    // The sign is tested before the cast, because a negative index turned into size_t would become
    // huge. An index outside the list gives null.
    return index >= 0 && index < static_cast<int>(notes.size()) ? notes[static_cast<size_t>(index)] : nullptr;
  }
  std::vector<NoteBase*> notes;
  bool projects = true;
};

class PaPaNoteTest : public lbtest::PlayRulesTest {};

TEST_F(PaPaNoteTest, WindowsAroundTheTick) {
  NoteSingle n;
  n.mTick = 5000;
  n.mShowNoteTick = 4000;
  // With the tick at 5000 the early window runs from 4790 to 4990 and the centre window from 4991
  // to 5009. The note stays judgeable up to 5200 and is missed from 5201. At 3999 it is not yet
  // shown, so it is neither judgeable nor missed.
  struct Case {
    int32_t t;
    bool centre, early, judgeable, missed;
  } cases[] = {{4789, false, false, true, false}, {4790, false, true, true, false}, {4990, false, true, true, false},
               {4991, true, false, true, false},  {5009, true, false, true, false},  {5010, false, false, true, false},
               {5200, false, false, true, false}, {5201, false, false, false, true}, {3999, false, false, false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(n.InCentreWindow(c.t), c.centre) << c.t;
    EXPECT_EQ(n.InEarlyWindow(c.t), c.early) << c.t;
    EXPECT_EQ(n.IsJudgeable(c.t), c.judgeable) << c.t;
    EXPECT_EQ(n.IsMissed(c.t), c.missed) << c.t;
  }
  // The time alone says missed at 5201. The touch state then decides: a held note has been taken
  // by a finger and no longer counts as missed unjudged.
  EXPECT_TRUE(n.IsMissedUnjudged(5201));
  n.touchState = GamePlay::kNoteHeld;
  EXPECT_FALSE(n.IsMissedUnjudged(5201));

  // A hold is judgeable to its end and missed after it.
  NoteLong h;
  h.mShowNoteTick = 4000;
  h.mTick = 5000;
  // A single note with the same tick would be missed from 5201, so at 6000 only the end tick can
  // keep the hold judgeable.
  h.mEndTick = 6000;
  EXPECT_TRUE(h.IsJudgeable(6000));
  EXPECT_FALSE(h.IsMissed(6000));
  EXPECT_TRUE(h.IsMissed(6001));
}

TEST_F(PaPaNoteTest, GradesStrictAndWidenedByTheJudgementSkill) {
  NoteSingle n;
  n.mTick = 5000;
  // Without the skill the limits lie 10, 100 and 200 from the tick, for grades 0, 1 and 2; later
  // gives 3, and earlier gives -1. A skill of 100 moves each limit out by 19: 5029 is still grade
  // 0, 4881 still 1 and 5219 still 2. The fraction is dropped, so a skill of 50 adds 9 and 5020 is
  // already grade 1.
  struct Case {
    int32_t skill, t, widened, strict;
  } cases[] = {
      {0, 5010, 0, 0},    {0, 4900, 1, 1},    {0, 5200, 2, 2},    {0, 5201, 3, 3},   {0, 4799, -1, -1},
      {0, 4800, 2, 2},    {100, 5029, 0, 1},  {100, 5030, 1, 1},  {100, 4881, 1, 2}, {100, 5219, 2, 3},
      {100, 5220, 3, 3},  {100, 4781, 2, -1}, {100, 4780, -1, -1},
      // 50 x 0.19 = 9.5 widens by 9.
      {50, 5019, 0, 1},   {50, 5020, 1, 1},   {50, 5209, 2, 3},   {50, 5210, 3, 3},
  };
  for (const Case& c : cases) {
    // Every case begins a play of its own, the cases without a skill too, so that the widening of
    // one case cannot carry over into the next.
    if (c.skill) {
      Begin(GamePlay::kPlayPaPa, {{GamePlay::kSkillWindow, c.skill}});
    } else {
      Begin(GamePlay::kPlayPaPa);
    }
    EXPECT_EQ(n.JudgeWidened(c.t), c.widened) << "skill " << c.skill << " at " << c.t;
    // The strict grade ignores the skill: 4781 is 219 early and gives -1 here even where the
    // widened limit of 219 still gives 2.
    EXPECT_EQ(n.JudgeStrict(c.t), c.strict) << "skill " << c.skill << " at " << c.t;
  }
}

TEST_F(PaPaNoteTest, ApproachScaleMarkerAndTheBow) {
  FlatScene scene;
  NoteSingle n;
  n.mShowNoteTick = 1000;
  n.mTick = 2000;
  n.mStartPos = {100.0f, 200.0f};
  n.mPos = {500.0f, 500.0f};  // D = (400, 300), |D| = 500
  n.mNoteInCurve = false;
  // The scale climbs from 0.2 to 0.6 over the first 0.8 of the approach and from 0.6 to 1 over the
  // rest, so 1300 gives 0.2 + 0.4 x 0.375 = 0.35 and 1900 gives 0.8. The marker is still clear at
  // 1300, full by 1334 and gone once the tick has passed. A scale of -1 means that the case checks
  // the marker only.
  struct Case {
    int32_t t;
    float scale, marker;
  } cases[] = {{1000, 0.2f, 0.0f}, {1300, 0.2f + 0.4f * 0.3f / 0.8f, 0.0f}, {1317, -1, 0.5f}, {1334, -1, 1.0f},
               {1800, 0.6f, 1.0f}, {1900, 0.8f, 1.0f}, {2000, 1.0f, 1.0f}, {2001, 1.0f, 0.0f}};
  for (const Case& c : cases) {
    n.Update(c.t);
    if (c.scale >= 0) {
      EXPECT_NEAR(n.scale, c.scale, 1e-4) << c.t;
    }
    EXPECT_NEAR(n.markerAlpha, c.marker, 1e-6) << c.t;
  }
  n.Update(1000);
  EXPECT_EQ(n.alpha, 0.0f);
  EXPECT_EQ(n.curPos.x, 100.0f);
  EXPECT_EQ(n.curPos.y, 200.0f);
  n.Update(2000);
  EXPECT_EQ(n.alpha, 1.0f);
  EXPECT_EQ(n.curPos.x, 500.0f);
  EXPECT_EQ(n.curPos.y, 500.0f);

  // m = 0.375: on the line, or pushed a tenth of |D| to the side.
  n.Update(1375);
  const Vector2 straight = n.curPos;
  EXPECT_NEAR(straight.x, 250.0f, 1e-3);
  EXPECT_NEAR(straight.y, 312.5f, 1e-3);
  n.mNoteInCurve = true;
  n.Update(1375);
  // The push is at right angles to D: (300, -400) / 500 is the unit vector, and a tenth of |D| is
  // 50, which gives (30, -40).
  EXPECT_NEAR(n.curPos.x - straight.x, 30.0f, 1e-3);
  EXPECT_NEAR(n.curPos.y - straight.y, -40.0f, 1e-3);

  // Held, it fades; a note shown after its tick never moves.
  n.touchState = GamePlay::kNoteHeld;
  n.Update(1500);
  EXPECT_EQ(n.alpha, 0.0f);
  NoteSingle odd;
  odd.mShowNoteTick = 3000;
  odd.mTick = 2000;
  // A value planted by hand: finding it unchanged after Update shows that nothing was written,
  // where dividing by the span of -1000 would have changed it.
  odd.scale = 0.5f;
  odd.Update(2500);
  EXPECT_EQ(odd.scale, 0.5f);
}

TEST_F(PaPaNoteTest, ALaterNoteAtTheSamePlaceTakesTheMarkerOver) {
  FlatScene scene;
  NoteSingle first, second;
  scene.notes = {&first, &second};
  first.mShowNoteTick = 0;
  first.mTick = 2000;
  second.mShowNoteTick = 1000;
  second.mTick = 3000;
  // The index points into scene.notes, where 0 is `first`. It is `second` that hides the other's
  // marker, during its own Update.
  second.mSamePosPreNoteIdx = 0;
  // The takeover comes more than 300 after the later note's show tick: 1300 is still too early,
  // 1301 is enough.
  second.Update(1300);
  EXPECT_FALSE(first.markerHidden);
  second.Update(1301);
  EXPECT_TRUE(first.markerHidden);
  // By its own times `first` would show a full marker at 1500, so the 0 can only come from
  // markerHidden.
  first.Update(1500);
  EXPECT_EQ(first.markerAlpha, 0.0f);
  // -1 and an index outside the list hide nothing.
  NoteSingle only, stray;
  scene.notes = {&only};
  stray.mShowNoteTick = 0;
  stray.mTick = 1000;
  for (int32_t idx : {-1, 1, 7, -5}) {
    stray.mSamePosPreNoteIdx = idx;
    // 500 is past the 300 at which a marker is taken over, so only the bad index keeps `only` from
    // being hidden.
    stray.Update(500);
  }
  EXPECT_FALSE(only.markerHidden);
}

TEST_F(PaPaNoteTest, SwipeSectors) {
  using D = GamePlay::ChartDirection;
  // Angles grow downwards, as y does on the screen, so 90 is down. A diagonal sector is about 30
  // degrees wide and a straight one about 60, and the edges tested at 30, 120 and 150 belong to
  // the diagonals, on the negative side as well.
  struct Case {
    float degrees;
    int32_t direction;
  } cases[] = {{0, D::kDirRight},        {30, D::kDirDownRight},  {45, D::kDirDownRight}, {59, D::kDirDownRight},
               {61, D::kDirDown},        {90, D::kDirDown},       {119, D::kDirDown},     {120, D::kDirDownLeft},
               {150, D::kDirDownLeft},   {151, D::kDirLeft},      {180, D::kDirLeft},     {-180, D::kDirLeft},
               {-150, D::kDirUpLeft},    {-120, D::kDirUpLeft},   {-119, D::kDirUp},      {-90, D::kDirUp},
               {-60, D::kDirUpRight},    {-30, D::kDirUpRight},   {-29, D::kDirRight}};
  for (const Case& c : cases) EXPECT_EQ(NoteSlide::SwipeDirection(c.degrees), c.direction) << c.degrees;

  NoteSlide slide;
  const short grab[2] = {400, 300};
  // Under 30 px a swipe passes whatever the note wants.
  const std::pair<int, int> shortMoves[] = {{29, 0}, {0, -29}, {-20, 20}, {20, -20}};
  // The longest of these moves, 20 by 20, is about 28.3 px, so all of them stay under the limit
  // and the direction is not looked at.
  for (int32_t want = 0; want < 8; ++want) {
    slide.mSlideDirection = want;
    for (const auto& move : shortMoves) {
      const short at[2] = {static_cast<short>(grab[0] + move.first), static_cast<short>(grab[1] + move.second)};
      EXPECT_TRUE(slide.CheckSwipe(at, grab)) << want;
    }
  }
  // A move of (100, 100) is about 141 px long at 45 degrees, so here the sector decides.
  const short downRight[2] = {500, 400};
  slide.mSlideDirection = D::kDirDownRight;
  EXPECT_TRUE(slide.CheckSwipe(downRight, grab));
  slide.mSlideDirection = D::kDirRight;
  EXPECT_FALSE(slide.CheckSwipe(downRight, grab));
  // A direction no sector has is never swiped.
  slide.mSlideDirection = 9;
  EXPECT_FALSE(slide.CheckSwipe(downRight, grab));
  // A plain tap note has no swipe to pass, however far the finger went.
  EXPECT_FALSE(NoteSingle().CheckSwipe(downRight, grab));
}

TEST_F(PaPaNoteTest, HitTestThroughTheSceneProjection) {
  NoteSlide slide;
  NoteSingle tap;
  slide.mPos = tap.mPos = {400.0f, 300.0f};
  // Each name gives the distance from the notes at (400, 300). A slide is hit within 300 px and a
  // tap within 150, and the limit itself is already outside.
  const short at299[2] = {699, 300}, at300[2] = {400, 600}, at149[2] = {400, 449}, at150[2] = {550, 300};
  EXPECT_FALSE(slide.HitTest(at299)) << "no scene, nothing is hit";
  FlatScene scene;
  EXPECT_TRUE(slide.HitTest(at299));
  EXPECT_FALSE(slide.HitTest(at300));
  EXPECT_TRUE(tap.HitTest(at149));
  EXPECT_FALSE(tap.HitTest(at150));
  // A scene that cannot project leaves nothing to hit.
  scene.projects = false;
  EXPECT_FALSE(tap.HitTest(at149));
  scene.projects = true;
  // A hold is hit at its head.
  NoteLong hold;
  // mPos is left about 600 px from the finger, so a test against it would miss and only headPos
  // can give the hit.
  hold.mPos = {0.0f, 0.0f};
  hold.headPos = {400.0f, 300.0f};
  EXPECT_TRUE(hold.HitTest(at149));
}

TEST_F(PaPaNoteTest, HitSoundsAndHoldingTouches) {
  NoteSingle tap;
  NoteSlide slide;
  NoteLong hold;
  NoteLongSlide holdSlide;
  EXPECT_EQ(tap.GetHitSoundId(0), 22);
  tap.isLinkTarget = true;
  EXPECT_EQ(tap.GetHitSoundId(0), 23);
  EXPECT_EQ(slide.GetHitSoundId(0), 26);
  EXPECT_EQ(hold.GetHitSoundId(0), 24);
  EXPECT_EQ(holdSlide.GetHitSoundId(0), 25);
  hold.AddHoldingTouch(3);
  hold.AddHoldingTouch(3);
  hold.AddHoldingTouch(5);
  EXPECT_EQ(hold.holdingTouches, (std::vector<int32_t>{3, 5}));
  // The duplicate is pushed past AddHoldingTouch, which refuses one, to show that removing a touch
  // takes out every copy: 3, 5, 3 leaves 5.
  hold.holdingTouches.push_back(3);
  hold.RemoveHoldingTouch(3);
  EXPECT_EQ(hold.holdingTouches, (std::vector<int32_t>{5}));
}

TEST_F(PaPaNoteTest, JudgeIndexOfAHold) {
  NoteLong h;
  h.mTick = 1000;
  h.mEndTick = 2000;
  // Five judge points cut the 1000 ms into four steps of 250, and the index counts the points
  // reached. At 1999 three full steps are over, which gives 4; only the end tick itself gives 5.
  h.mJudgeCnt = 5;
  EXPECT_EQ(h.GetJudgeIndex(1000), 1);
  EXPECT_EQ(h.GetJudgeIndex(1250), 2);
  EXPECT_EQ(h.GetJudgeIndex(1999), 4);
  EXPECT_EQ(h.GetJudgeIndex(2000), 5);
}

}  // namespace
