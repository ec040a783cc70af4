/*
 * Checks how key frames and their references are placed, coloured, hit-tested and read from XML.
 * Placement tests map points through a transform and compare where they land; hit tests go the
 * other way and take a screen point back into the frame's own coordinates. The matrix stack is
 * shared by the whole program, so a test that pushes must pop. The XML test writes a container
 * first, because a SpriteFrame element is resolved through the container manager.
 */
#include <gtest/gtest.h>

#include <tinyxml.h>

#include "engine/key_frame_ref.h"
#include "engine/matrix_stack.h"
#include "engine/sprite_container.h"
#include "sprite_fixture.h"

namespace {

using spritetest::SpriteTest;

std::pair<float, float> Land(const ZRGL::Transform& t, float x, float y) {
  const float in[3] = {x, y, 0};
  float out[3];
  t.Apply(in, out);
  return {out[0], out[1]};
}

// Two opposite corners are needed to tell a mirror from a shift: with flag 1 on a 30 by 40 module,
// x becomes 30 - x, so 0 lands on 30 and 30 on 0. Flag 2 does the same to y, and 3 does both.
TEST(SpriteModuleRef, MirrorFlagsKeepTheModuleInPlace) {
  const struct {
    uint8_t flags;
    std::pair<float, float> origin, corner;
  } cases[] = {
      {0, {0, 0}, {30, 40}},
      {1, {30, 0}, {0, 40}},
      {2, {0, 40}, {30, 0}},
      {3, {30, 40}, {0, 0}},
  };
  for (const auto& c : cases) {
    const ZRGL::Transform t = SpriteModuleRef(nullptr, 0, c.flags, 0, 0).Placement(30, 40);
    EXPECT_EQ(Land(t, 0, 0), c.origin) << int(c.flags);
    EXPECT_EQ(Land(t, 30, 40), c.corner) << int(c.flags);
  }
}

TEST(SpriteModuleRef, TranslationInsideAScaledOwner) {
  ZRGL::Transform owner = ZRGL::Transform::Translation(100, 50, 0);
  owner.Compose(ZRGL::Transform::Scaling(2, 2, 1));
  owner.Compose(SpriteModuleRef(nullptr, 0, 0, 5, 7).Placement(10, 10));
  // The module's offset is scaled along with its owner: 100 + 2 * 5 = 110 and 50 + 2 * 7 = 64.
  EXPECT_EQ(Land(owner, 0, 0), std::make_pair(110.0f, 64.0f));
}

TEST(SpriteKFrameIns, HitTestUndoesTheOwnersTranslationAndScale) {
  SpriteKFrameIns frame(nullptr);
  frame.hitRects = {{0, 0, 10, 10}};
  ZRGL::MatrixStack& stack = ZRGL::GetMatrixStack();
  ASSERT_TRUE(stack.Push());
  *stack.Top() = ZRGL::Transform::Translation(100, 50, 0);
  stack.Top()->Compose(ZRGL::Transform::Scaling(2, 2, 1));
  // Points are undone as (x - 100) / 2 and (y - 50) / 2. 119 gives 9.5, inside; 120 gives 10,
  // outside, as the far edge is excluded. 99 gives -0.5 and still hits, as it would when cut
  // toward zero.
  const struct {
    int x, y, hit;
  } cases[] = {{119, 69, 1}, {120, 50, 0}, {99, 50, 1}, {100, 70, 0}, {100, 49, 1}};
  for (const auto& c : cases) EXPECT_EQ(frame.HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
  stack.Pop();
  frame.hitRects.clear();
  EXPECT_EQ(frame.HitTest(0, 0), 0);
}

TEST(SpriteKFrameRef, BoundsColourAndHitTest) {
  SpriteKFrameIns frame(nullptr);
  frame.bounds = {0, 0, 40, 20};
  frame.hitRects = {{0, 0, 40, 20}};
  SpriteKFrameRef ref(2, 1, 10, 5);
  EXPECT_EQ(ref.GetBounds(), SpriteRect());  // no key frame yet
  EXPECT_FALSE(ref.HitTest(0, 0));
  ref.keyFrame = &frame;
  // A reference mirrors about its origin before translating, not in place as a module does: x from
  // 0 to 40 becomes -40 to 0, and adding 10 gives -30 to 10.
  EXPECT_EQ(ref.GetBounds(), (SpriteRect{-30, 5, 10, 25}));
  ref.flags = 2;
  EXPECT_EQ(ref.GetBounds(), (SpriteRect{10, -15, 50, 5}));

  ref.colour = 0xFF336699;
  ref.alpha = 0.5f;
  // Half of 255 is 127.5, cut to 0x7F. In the next case exact arithmetic would give 64; 0x3F is
  // 63, so a fraction is dropped on the way.
  EXPECT_EQ(ref.EffectiveColour(0xFFFFFFFF), 0x7F336699u);
  EXPECT_EQ(ref.EffectiveColour(0x80FF0000), 0x3F330000u);

  // Turning does not change what is hit; scale and translation do.
  ref.scale[0] = ref.scale[1] = 2;
  for (float angle : {0.0f, 45.0f}) {
    ref.angle = angle;
    EXPECT_TRUE(ref.HitTest(10 + 79, 5 + 39)) << angle;
    EXPECT_FALSE(ref.HitTest(10 + 80, 5)) << angle;
  }
  // HitTest must leave the shared stack as it found it, here empty.
  EXPECT_EQ(ZRGL::GetMatrixStack().TopIndex(), -1);
}

TEST_F(SpriteTest, SpriteFrameNamesAContainerAndKeyFrame) {
  bsprite::File f = spritetest::OneFrame();
  for (int i = 0; i < 3; ++i) {
    f.moduleRefs.push_back({0, 0, 0, 0});
    f.keyFrames.push_back({1, uint16_t(i + 1), 0, {0, 0, 1, 1}});
  }
  spritetest::WriteContainer(dir, "fx.bsprite", f);
  // The text is container, a field that is ignored, then the key frame index. All three fields
  // must be present, so "fx,3" finds nothing, and neither does an index past the end.
  const struct {
    const char* xml;
    bool found;
  } cases[] = {
      {"<Key><SpriteFrame>fx,whatever,3</SpriteFrame><Time>4</Time><Smooth>true</Smooth>"
       "<Event>hit</Event><Sound>ding</Sound><Trans>1.5,-2</Trans><Color>-16711936</Color></Key>",
       true},
      {"<Key><SpriteFrame>fx.bsprite,,3</SpriteFrame></Key>", true},
      {"<Key><SpriteFrame>fx,3</SpriteFrame></Key>", false},
      {"<Key><SpriteFrame>fx,,9</SpriteFrame></Key>", false},
      {"<Key><SpriteFrame></SpriteFrame></Key>", false},
      {"<Key/>", false},
  };
  for (const auto& c : cases) {
    TiXmlDocument doc;
    doc.Parse(c.xml);
    SpriteKFrameRef ref;
    ref.ReadXml(doc.RootElement());
    SpriteContainer* fx = SpriteContainerMgr::GetInstance()->GetContainer("fx", 0, "", "", 0);
    ASSERT_NE(fx, nullptr) << c.xml;  // loaded by the first case
    EXPECT_EQ(ref.keyFrame, c.found ? fx->GetKeyFrame(3) : nullptr) << c.xml;
  }
  // A name that climbs out of the sprite root is refused even when it leads
  // back to a real container.
  const std::string leaf = dir.path().substr(dir.path().rfind('/') + 1);
  for (const std::string& name : {"../" + leaf + "/fx", dir.path() + "/fx"}) {
    TiXmlDocument doc;
    doc.Parse(("<Key><SpriteFrame>" + name + ",,3</SpriteFrame></Key>").c_str());
    SpriteKFrameRef ref;
    ref.ReadXml(doc.RootElement());
    EXPECT_EQ(ref.keyFrame, nullptr) << name;
  }
  TiXmlDocument doc;
  doc.Parse(cases[0].xml);
  SpriteKFrameRef ref;
  ref.ReadXml(doc.RootElement());
  EXPECT_EQ(ref.time, 4);
  EXPECT_TRUE(ref.smooth);
  EXPECT_EQ(ref.event, "hit");
  EXPECT_EQ(ref.sound, "ding");
  EXPECT_EQ(ref.trans[0], 1.5f);
  EXPECT_EQ(ref.trans[1], -2.0f);
  // -16711936 read as 32 unsigned bits is 0xFF00FF00. Scale is absent from the XML and keeps its
  // default of 1.
  EXPECT_EQ(ref.colour, 0xFF00FF00u);
  EXPECT_EQ(ref.scale[0], 1.0f);
}

}  // namespace
