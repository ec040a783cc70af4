/*
 * Checks how animation XML becomes layers of timed keys, how the manager caches parsed files by
 * name, and how a player steps through an animation. Most tests build a small XML text in memory,
 * parse it, look the animation up by name and hand the raw pointer to a player, so the parsed file
 * has to stay in scope as long as the player is used. Playback tests go through Start and then
 * Update with seconds and a loop mode. Tests of what is shown set the frame directly and skip the
 * clock.
 */
#include <gtest/gtest.h>

#include <tinyxml.h>

#include "engine/sprite_animation.h"
#include "engine/sprite_animation_obj.h"
#include "platform/log.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

// The document is destroyed on return, so the result can only be used if Load keeps nothing that
// points into it. A failed Load is recorded without ending the test, and the file is still
// returned.
std::unique_ptr<SpriteAnimationFile> ParseFile(const std::string& xml) {
  TiXmlDocument doc;
  doc.Parse(xml.c_str());
  auto file = std::make_unique<SpriteAnimationFile>();
  EXPECT_TRUE(file->Load(doc));
  return file;
}

// One animation "a" with keys given as "<Key>...</Key>" texts in one layer.
std::unique_ptr<SpriteAnimationFile> OneLayer(const std::string& keys, const std::string& extra = "") {
  // Both texts are pasted in unescaped. The extra elements land beside LayerList, as settings of
  // the animation and not of the layer.
  return ParseFile("<AnimList><Anim Name=\"a\">" + extra + "<LayerList><Layer Name=\"l\">" + keys +
                   "</Layer></LayerList></Anim></AnimList>");
}

TEST(SpriteAnimation, ReadFromXml) {
  auto file = ParseFile(R"(<AnimList Sprite="ignored">
    <Anim Name="twice"><LayerList/></Anim>
    <Anim Name="walk"><Loop>1</Loop><LoopStartTime>10</LoopStartTime><LayerList>
      <Layer Name="body"><Key><Time>0</Time></Key><Key><Time>20</Time></Key></Layer>
      <Layer><A><Time>5</Time></A><B><Time>35</Time></B><C><Time>12</Time></C></Layer>
    </LayerList></Anim>
    <Anim Name="idle"><LayerList><Layer Name="empty"/></LayerList></Anim>
    <Anim Name="twice"><Loop>true</Loop><LayerList/></Anim>
    <Anim><LayerList/></Anim>
  </AnimList>)");
  // Both animations named "twice" are kept, so a duplicate name counts towards the size even
  // though Find returns one of them.
  ASSERT_EQ(file->animations.size(), 4u);  // the one without a name is skipped
  const SpriteAnimation* walk = file->Find("walk");
  ASSERT_NE(walk, nullptr);
  EXPECT_TRUE(walk->loop);
  EXPECT_EQ(walk->loopStart, 10);
  ASSERT_EQ(walk->layers.size(), 2u);
  EXPECT_EQ(walk->layers[0]->name, "body");
  EXPECT_EQ(walk->layers[1]->name, "");
  EXPECT_EQ(walk->layers[1]->keys.size(), 3u);  // any element names, document order
  // The key at 35 does not count, because it stands in the middle of its layer and the key at 12
  // comes last.
  EXPECT_EQ(walk->GetLastFrame(), 20);  // the largest of the layers' last keys (20, 12)
  EXPECT_EQ(file->Find("idle")->GetLastFrame(), 0);
  EXPECT_TRUE(file->Find("twice")->loop);       // the later one of a name wins
  EXPECT_EQ(file->Find("nothing"), nullptr);
}

TEST(SpriteAnimation, LastFrameIsTheLatestLastKey) {
  auto file = ParseFile(R"(<AnimList><Anim Name="a"><LayerList>
      <Layer><Key><Time>0</Time></Key><Key><Time>20</Time></Key></Layer>
      <Layer><Key><Time>35</Time></Key></Layer></LayerList></Anim></AnimList>)");
  EXPECT_EQ(file->Find("a")->GetLastFrame(), 35);
}

TEST(SpriteAnimationMgr, LoadsAFileOnceAndNeverRegistersAFailure) {
  lbtest::TempDir dir;
  SpriteAnimationMgr* mgr = SpriteAnimationMgr::GetInstance();
  // The manager is a shared instance, so its root path is changed just for this scope and then put
  // back.
  lbtest::ScopedValue<std::string> root(mgr->rootPath, dir.path() + "/");
  // With 0 as second argument the call is a lookup; with 1 it also tries to load a file that is
  // not registered yet.
  EXPECT_EQ(mgr->GetAnimationFile("fx.xml", 0), nullptr);
  lbtest::ScopedLogMute mute;
  EXPECT_EQ(mgr->GetAnimationFile("fx.xml", 1), nullptr);  // missing
  dir.Write("fx.xml", "<AnimList><Anim Name=\"a\"><LayerList/>");  // unparsable
  EXPECT_EQ(mgr->GetAnimationFile("fx.xml", 1), nullptr);
  dir.Write("none.xml", "<Other/>");
  EXPECT_EQ(mgr->GetAnimationFile("none.xml", 1), nullptr);
  // A plain lookup after the failed loads shows that they left no entry behind, which is what lets
  // the repaired file load below.
  EXPECT_EQ(mgr->GetAnimationFile("fx.xml", 0), nullptr);
  dir.Write("fx.xml", "<AnimList><Anim Name=\"a\"><LayerList/></Anim></AnimList>");
  SpriteAnimationFile* file = mgr->GetAnimationFile("fx.xml", 1);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->name, "fx.xml");
  // Spoiling the file on disk proves the point: reading it again would fail, so getting the same
  // pointer means the registered object was reused.
  dir.Write("fx.xml", "broken");
  EXPECT_EQ(mgr->GetAnimationFile("fx.xml", 0), file);
  EXPECT_EQ(mgr->GetAnimationFile("fx.xml", 1), file);
  EXPECT_EQ(mgr->LoadAnimationFile("fx.xml"), file);
}

TEST(SpriteAnimationObj, FramesOf30Milliseconds) {
  auto file = OneLayer("<Key><Time>0</Time></Key><Key><Time>100</Time></Key>");
  SpriteAnimationObj player(file->Find("a"), 1);
  player.Update(0.5f, 0);  // not playing: nothing moves
  EXPECT_EQ(player.time, 0u);
  player.Start();
  player.Update(0.5f, 0);
  EXPECT_EQ(player.time, 500u);
  // 500 ms / 30 ms is 16.67, and the fraction is dropped.
  EXPECT_EQ(player.frame, 16);
  player.Update(0.25f, 0);
  EXPECT_EQ(player.previousTime, 500u);
  EXPECT_EQ(player.time, 750u);
  EXPECT_EQ(player.frame, 25);
  // A negative step leaves the clock where it was.
  player.Update(-1.0f, 0);
  EXPECT_EQ(player.time, 750u);
}

TEST(SpriteAnimationObj, EndOfTheAnimationByLoopMode) {
  // Mode -1 follows the animation's own loop flag, 0 stops at the end whatever the flag says, and
  // a positive mode plays on.
  const struct {
    bool animLoops;
    int loopMode;
    bool playsOn;
  } cases[] = {{false, -1, false}, {true, -1, true}, {false, 1, true},
               {true, 0, false},   {false, 0, false}, {true, 7, true}};
  for (const auto& c : cases) {
    auto file = OneLayer("<Key><Time>0</Time></Key><Key><Time>10</Time></Key>",
                         "<LoopStartTime>2</LoopStartTime>");
    SpriteAnimation* anim = file->Find("a");
    anim->loop = c.animLoops;
    SpriteAnimationObj player(anim, 1);
    player.Start();
    player.Update(0.3f, c.loopMode);  // frame 10 still plays
    EXPECT_TRUE(player.playing);
    EXPECT_EQ(player.frame, 10);
    EXPECT_FALSE(player.IsFinished());
    player.Update(0.03f, c.loopMode);  // frame 11 is past the end
    EXPECT_EQ(player.playing, c.playsOn) << c.animLoops << " " << c.loopMode;
    EXPECT_EQ(player.IsFinished(), !c.playsOn);
    if (c.playsOn) {
      // Playing on returns to the loop start, not to frame 0: LoopStartTime 2 gives frame 2 and 2
      // * 30 = 60 ms. The 30 ms of overshoot is not carried over.
      EXPECT_EQ(player.frame, 2);
      EXPECT_EQ(player.time, 60u);
      EXPECT_EQ(player.previousTime, 60u);
    } else {
      // A stopped player keeps the frame past the end; it is not set back to the last key.
      EXPECT_EQ(player.frame, 11);
    }
  }
}

TEST(SpriteAnimationObj, NeverStartedPlayerOfAnEmptyAnimationIsFinished) {
  auto file = OneLayer("");
  SpriteAnimationObj player(file->Find("a"), 1);
  EXPECT_TRUE(player.IsFinished());
  player.frame = 5;
  player.Rewind();
  EXPECT_EQ(player.frame, 0);
}

TEST(SpriteAnimationObj, EventsAndSoundsOfPassedKeys) {
  auto file = ParseFile(R"(<AnimList><Anim Name="a"><LayerList>
      <Layer><Key><Time>0</Time><Sound>start</Sound></Key>
             <Key><Time>3</Time><Event>hit</Event><Sound>ding</Sound></Key>
             <Key><Time>50</Time></Key></Layer>
      <Layer><Key><Time>3</Time><Event>other</Event></Key></Layer>
    </LayerList></Anim></AnimList>)");
  SpriteAnimationObj player(file->Find("a"), 1);
  player.Start();
  player.Update(0.08f, 0);  // 0 -> 80: the key at frame 0
  EXPECT_EQ(player.passedSounds, (std::vector<std::string>{"start"}));
  EXPECT_TRUE(player.passedEvents.empty());
  // The second layer has a key at the same frame, so its "other" would show up below if disabled
  // layers still reported.
  player.layerEnabled[1] = false;
  player.Update(0.02f, 0);  // 80 -> 100 passes frame 3 (90 ms)
  EXPECT_EQ(player.passedEvents, (std::vector<std::string>{"hit"}));
  EXPECT_EQ(player.passedSounds, (std::vector<std::string>{"ding"}));
  // The lists hold the passes of the latest Update. From 100 to 120 ms no key is crossed, so they
  // come back empty.
  player.Update(0.02f, 0);
  EXPECT_TRUE(player.passedEvents.empty());
  EXPECT_TRUE(player.passedSounds.empty());
}

TEST(SpriteAnimationObj, SmoothKeysEase) {
  const struct {
    const char* smooth;
    int frame;
    float x;
    uint32_t colour;
  } cases[] = {
      {"true", 0, 0, 0xFF000000},   {"true", 5, 50, 0xFF7F7F7F}, {"true", 10, 100, 0xFFFFFFFF},
      {"false", 5, 0, 0xFF000000},  {"false", 9, 0, 0xFF000000}, {"false", 10, 100, 0xFFFFFFFF},
  };
  for (const auto& c : cases) {
    // -16777216 is 0xFF000000 as a signed 32-bit number. The second key gives no colour and so
    // ends at white: halfway, each rising channel is 127.5, cut to 0x7F.
    auto file = OneLayer(std::string("<Key><Time>0</Time><Smooth>") + c.smooth +
                         "</Smooth><Color>-16777216</Color><Event>e</Event></Key>"
                         "<Key><Time>10</Time><Trans>100,20</Trans></Key>");
    SpriteAnimationObj player(file->Find("a"), 1);
    player.frame = uint16_t(c.frame);
    SpriteKFrameRef shown;
    player.MakeLayerFrame(&shown, 0);
    EXPECT_EQ(shown.trans[0], c.x) << c.smooth << " " << c.frame;
    EXPECT_EQ(shown.colour, c.colour) << c.smooth << " " << c.frame;
  }
  // Falling channels hold until the next key.
  auto file = OneLayer("<Key><Time>0</Time><Smooth>1</Smooth></Key>"
                       "<Key><Time>10</Time><Color>-16777216</Color><Alpha>0</Alpha></Key>");
  SpriteAnimationObj player(file->Find("a"), 1);
  player.frame = 5;
  SpriteKFrameRef shown;
  player.MakeLayerFrame(&shown, 0);
  EXPECT_EQ(shown.colour, 0xFFFFFFFFu);
  // Alpha does ease downwards, from 1 to 0, while the colour channels hold.
  EXPECT_EQ(shown.alpha, 0.5f);
  EXPECT_EQ(shown.time, 5);
  EXPECT_TRUE(shown.event.empty());
}

TEST(SpriteAnimationObj, BoundsFollowTheShownKeyAndThePlayersMirror) {
  auto file = OneLayer("<Key><Time>0</Time></Key><Key><Time>4</Time><Trans>5,0</Trans></Key>");
  SpriteAnimation* anim = file->Find("a");
  SpriteKFrameIns frame(nullptr);
  frame.bounds = {0, 0, 40, 20};
  frame.hitRects = {{0, 0, 40, 20}};
  // The keys point at a local object, which has to outlive the calls on the player below.
  for (auto& key : anim->layers[0]->keys) key->keyFrame = &frame;
  SpriteAnimationObj player(anim, 1);
  player.local.trans[0] = 100;
  // The mirror applies after the key's offset and before the player's position. In the last case
  // 0..40 moves to 5..45, flips to -45..-5, and adding 100 gives 55..95.
  const struct {
    uint8_t mirror;
    int frame;
    SpriteRect bounds;
  } cases[] = {{0, 0, {100, 0, 140, 20}}, {1, 0, {60, 0, 100, 20}},
               {2, 0, {100, -20, 140, 0}}, {1, 4, {55, 0, 95, 20}}};
  for (const auto& c : cases) {
    player.mirror = c.mirror;
    player.frame = uint16_t(c.frame);
    EXPECT_EQ(player.GetLayerBounds(0), c.bounds) << int(c.mirror) << " " << c.frame;
  }
  // A layer index past the end gives an empty rectangle.
  EXPECT_EQ(player.GetLayerBounds(3), SpriteRect());
  player.frame = 0;
  // The mirror is still 1 from the last case, yet the hit area spans 100 to 140: the hit test does
  // not flip its rectangles as the bounds do. The right edge is exclusive.
  EXPECT_TRUE(player.HitTestLayer(0, 139, 19));
  EXPECT_FALSE(player.HitTestLayer(0, 140, 19));
}

}  // namespace
