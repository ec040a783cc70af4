/*
 * Drives stage sprites and movie clips directly: a test sets their public fields, makes the calls
 * a frame would make, and reads the fields back. Tests that need artwork write a small container
 * into the fixture's folder and load it through the container manager; the others run on bare
 * sprites. The drag source, the touch screen pointer, the event queue and the matrix stack are
 * global, so a test that changes one has to leave it clean for the next.
 */
#include <gtest/gtest.h>

#include "engine/flash_event.h"
#include "engine/matrix_stack.h"
#include "engine/sprite_animation_obj.h"
#include "engine/sprite_container.h"
#include "engine/stage_sprite.h"
#include "engine/touch_screen.h"
#include "sprite_fixture.h"

namespace {

using spritetest::SpriteTest;

// Six key frames and six animations (animation i shows key frame i for
// `duration` frames).
SpriteContainer* SixOfEach(const lbtest::TempDir& dir, uint8_t duration = 2) {
  bsprite::File f = spritetest::OneFrame(40, 20);
  // The key frame and module reference that OneFrame supplies stay as number 0, which is why the
  // loop adds those two only from 1 on. Frame references and animations are rebuilt from nothing.
  f.frameRefs.clear();
  f.animations.clear();
  for (uint16_t i = 0; i < 6; ++i) {
    if (i > 0) {
      f.moduleRefs.push_back({0, 0, 0, 0});
      f.keyFrames.push_back({1, i, 0, {0, 0, 40, 20}});
    }
    f.frameRefs.push_back({uint8_t(i), duration, 0, 0, 0});
    f.animations.push_back({1, i});
  }
  spritetest::WriteContainer(dir, "six.bsprite", f);
  return SpriteContainerMgr::GetInstance()->GetContainer("six", 1, "", "", 0);
}

struct Recorder : Flash::EventListener {
  void HandleEvent(Flash::Event* e) override { types.push_back(e->type); }
  std::vector<int> types;
};

TEST_F(SpriteTest, SpriteWordsChooseAFrameOrAnAnimation) {
  SpriteContainer* c = SixOfEach(dir);
  Flash::MovieClip clip(0, 0, 10, 10);
  EXPECT_EQ(clip.SetSprite(nullptr, 5), 0);
  EXPECT_EQ(clip.SetSprite(c, -1), 0);
  EXPECT_EQ(clip.container, nullptr);

  EXPECT_EQ(clip.SetSprite(c, 5), 1);
  EXPECT_FALSE(clip.animationMode);
  EXPECT_EQ(clip.frameIndex, 5);
  EXPECT_EQ(clip.GetWidth(), 40);

  // The 0x400 bit marks an animation word and the low bits are the index: 0x405 is animation 5,
  // while a plain 5 is key frame 5.
  EXPECT_EQ(clip.SetSprite(c, 0x405), 1);
  EXPECT_TRUE(clip.animationMode);
  ASSERT_NE(clip.player, nullptr);
  EXPECT_EQ(clip.player->animation, c->GetAnimation(5));
  // The loop flag sits on the container's own animation, which the player merely points to, so
  // changing it reaches whatever else plays that animation.
  EXPECT_TRUE(clip.player->animation->loop);
  EXPECT_TRUE(clip.player->playing);
  EXPECT_EQ(clip.frameIndex, 5);  // unchanged by an animation word

  SpriteAnimationObj* before = clip.player.get();
  clip.SetAnimation(6, 0);  // invalid: the player stays
  EXPECT_EQ(clip.player.get(), before);

  Flash::StageSprite still(0, 0, 10, 10);
  EXPECT_EQ(still.SetSprite(c, 0x403), 1);
  EXPECT_EQ(still.frameIndex, -1);
  still.SetFrame(6);
  EXPECT_EQ(still.frameIndex, -1);
  still.SetFrame(2);
  EXPECT_EQ(still.frameIndex, 2);
}

TEST(StageSprite, RotationAndCornerPoints) {
  Flash::StageSprite s(0, 0, 10, 10);
  const struct {
    float in, out;
  } angles[] = {{-30, 330}, {725, 5}, {360, 360}, {90, 90}};
  // Angles are brought into range by whole turns: -30 + 360 = 330 and 725 - 720 = 5. A full 360 is
  // kept and does not become 0.
  for (const auto& a : angles) {
    s.SetRotation(a.in, 1, 2);
    EXPECT_FLOAT_EQ(s.rotation, a.out) << a.in;
  }
  const float p[3] = {1, 2, 3};
  // A write to corner 7 lands in the last corner, 3, whereas a read past the end gives null.
  s.SetCornerPoint(7, p);
  EXPECT_EQ(s.GetCornerPoint(3)[2], 3.0f);
  EXPECT_EQ(s.GetCornerPoint(4), nullptr);
}

TEST(StageSprite, DraggingStaysInsideItsBounds) {
  int touchX = 10, touchY = 10;
  Flash::StageSprite::DragPointSource() = [&](int* x, int* y) {
    *x = touchX;
    *y = touchY;
    return true;
  };
  Flash::StageSprite s(90, 50, 10, 10);
  const Flash::SpriteBounds bounds{0, 0, 100, 100};
  s.bounds = &bounds;
  s.dragging = 1;
  s.dragAnchorX = touchX;
  s.dragAnchorY = touchY;
  touchX += 60;  // 50 beyond the right edge
  touchY += 5;
  // The bounds limit the local position: 90 + 60 = 150 is cut to 100, and 50 + 5 = 55 fits. The
  // global position is the one passed in plus the local one, 20 + 100 and 30 + 55.
  s.SetGlobalPosition(20, 30);
  EXPECT_EQ(s.localX, 100);
  EXPECT_EQ(s.localY, 55);
  EXPECT_EQ(s.globalX, 120);
  EXPECT_EQ(s.globalY, 85);
  // The source captures this test's locals by reference, so it must be gone before they are.
  Flash::StageSprite::DragPointSource() = nullptr;
}

TEST(StageSprite, DraggedByTheTouchScreensDispatchedPoint) {
  ASSERT_EQ(gTouchScreen, nullptr);
  TouchScreen ts;
  ASSERT_EQ(gTouchScreen, &ts);
  const short press[2] = {10, 10}, move[2] = {40, 25};
  ts.TouchBegan(press, 7);
  ts.DispatchPending();
  Flash::StageSprite s(100, 50, 10, 10);
  s.dragging = 1;
  s.dragAnchorX = ts.GetLastDispatchedPoint().x;
  s.dragAnchorY = ts.GetLastDispatchedPoint().y;
  ts.TouchMoved(move, 7);
  s.SetGlobalPosition(0, 0);
  EXPECT_EQ(s.localX, 100) << "a move not handed out yet does not drag";
  ts.DispatchPending();
  // The dispatched move is (30, 15) from the anchor, giving 100 + 30 and 50 + 15.
  for (int frame = 0; frame < 2; ++frame) {  // the anchor follows: no second step
    s.SetGlobalPosition(5, 5);
    EXPECT_EQ(s.localX, 130);
    EXPECT_EQ(s.localY, 65);
    EXPECT_EQ(s.globalX, 135);
    EXPECT_EQ(s.globalY, 70);
  }
  ts.TouchEnded(move, 7);
  ts.DispatchPending();
  Flash::EventQueue::GetInstance()->Clear();
}

TEST(StageSprite, FadeInAndOutWithAHoldThatIsUsedUpOnce) {
  Flash::StageSprite s(0, 0, 10, 10);
  s.fadeState = Flash::StageSprite::kFadeIn;
  s.fadeMode = 3;
  s.fadeMin = 0.5f;
  s.fadeFactor = 0.5f;
  s.fadeStep = 0.25f;
  s.holdTime = 30;
  std::vector<int> alphas;
  // Alpha is the factor times 255, cut to a whole number: 0.75 gives 191 and the minimum 0.5 gives
  // 127.
  for (int i = 0; i < 10; ++i) {
    s.Update(20);
    alphas.push_back(int(s.tint >> 24));
  }
  // in to the maximum, held 30 ms (two updates of 20), out to the minimum,
  // in again, then out at once: the hold time is spent.
  EXPECT_EQ(alphas, (std::vector<int>{191, 255, 255, 191, 127, 191, 255, 191, 127, 191}));
  EXPECT_EQ(s.IsVisible(), 1);
  s.SetAlphaTree(0);
  EXPECT_EQ(s.IsVisible(), 0);
}

TEST_F(SpriteTest, MovieClipHidesWhenItsAnimationEnds) {
  SpriteContainer* c = SixOfEach(dir, 2);  // two frames: last frame 1
  Flash::MovieClip clip(0, 0, 10, 10);
  Recorder recorder;
  clip.AddEventListener(Flash::kEventAnimationEnd, &recorder);
  clip.SetSprite(c, 0x402);
  clip.hideWhenFinished = 1;
  // Looping is turned off here, as a looping animation would never reach its end.
  EXPECT_EQ(clip.GotoAndPlay(0, 2, 0), 1);
  EXPECT_FALSE(clip.player->animation->loop);
  int hiddenAt = -1;
  for (int i = 0; i < 5; ++i) {
    clip.Update(30);
    // The end event is queued, so the recorder hears of it only through this call. The later
    // passes show that it is sent once.
    Flash::EventQueue::GetInstance()->DispatchAll();
    if (hiddenAt < 0 && !clip.visible) hiddenAt = i;
  }
  EXPECT_EQ(hiddenAt, 1);  // frame 2 is past the last frame 1
  EXPECT_EQ(recorder.types, (std::vector<int>{Flash::kEventAnimationEnd}));
  EXPECT_EQ(clip.IsAnimationFinished(), 1);
  clip.RemoveEventListener(Flash::kEventAnimationEnd, &recorder);

  // A stopped clip does not advance.
  Flash::MovieClip stopped(0, 0, 10, 10);
  stopped.SetSprite(c, 0x401);
  stopped.GotoAndStop(0, 1, 0);
  stopped.Update(300);
  EXPECT_EQ(stopped.player->time, 0u);
  EXPECT_EQ(stopped.IsAnimationFinished(), 0);
}

TEST_F(SpriteTest, HitTestsAgainstTheKeyFrameShape) {
  SpriteContainer* c = SixOfEach(dir);
  Flash::StageSprite s(0, 0, 10, 10);
  s.SetGlobalPosition(100, 50);
  s.scaleX = s.scaleY = 2;
  EXPECT_EQ(s.HitTestPoint(100, 50), 1);  // no container: its rectangle
  // The plain rectangle ignores the scale: doubled, it would reach 120 and contain 111.
  EXPECT_EQ(s.HitTestPoint(111, 50), 0);
  s.SetSprite(c, 0);
  // The 40 by 20 key frame does scale, to 80 by 40, so from (100, 50) the last point inside is
  // (179, 89).
  EXPECT_EQ(s.HitTestPoint(179, 89), 1);
  EXPECT_EQ(s.HitTestPoint(180, 50), 0);

  Flash::MovieClip clip(0, 0, 10, 10);
  clip.SetGlobalPosition(100, 50);
  clip.SetSprite(c, 0x400);
  EXPECT_EQ(clip.HitTestPoint(139, 69), 1);
  EXPECT_EQ(clip.HitTestPoint(140, 69), 0);
  EXPECT_EQ(clip.GetWidth(), 40);
  // Hit tests must pop every matrix they push, or later drawing would start from a leftover
  // transform.
  EXPECT_EQ(ZRGL::GetMatrixStack().TopIndex(), -1);
}

}  // namespace
