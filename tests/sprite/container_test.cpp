/*
 * Checks sprite containers from file to texture: a bsprite::File is filled in by hand, written to
 * the test's folder and read back through SpriteContainer or SpriteContainerMgr, then the parsed
 * records, picture names and cache entries are compared. Reading a container settles its names
 * only; GetTexture or LoadTextures brings its pages into the texture cache. The manager and the
 * cache are singletons, so what one test changes in them can reach the next. Root paths are
 * therefore set through scoped values, and cache slots taken by a test are given back.
 */
#include <gtest/gtest.h>

#include "engine/sprite_container.h"
#include "engine/sprite_container_mgr.h"
#include "engine/texture.h"
#include "platform/log.h"
#include "sprite_fixture.h"
#include "support/scoped_state.h"

namespace {

using spritetest::SpriteTest;
using spritetest::WriteContainer;

// A key frame record gives a count and a start for its module references, but only a count for its
// hit rectangles, which are handed out in file order. Frame 0 takes references 0 and 1 and the
// first rectangle; frame 1 takes one reference from index 2 and the next two rectangles.
TEST_F(SpriteTest, KeyFramesTakeTheirReferencesAndTheNextHitRectangles) {
  bsprite::File f;
  f.modules = {{0, 0, 10, 20, 30, 40}, {0, 0, 1, 2, 3, 4}};
  f.moduleRefs = {{0, 1, 2, 0}, {1, 3, 4, 1}, {0, -5, -6, 2}};
  f.hitRects = {{0, 0, 10, 10}, {-2, -3, 4, 5}, {1, 1, 1, 1}};
  f.keyFrames = {{2, 0, 1, {0, 0, 40, 20}}, {1, 2, 2, {-4, -8, 10, 12}}};
  f.textures = {"page"};
  SpriteContainer c(WriteContainer(dir, "c.bsprite", f), "");
  ASSERT_TRUE(c.IsLoaded());

  ASSERT_EQ(c.ModuleCount(), 2u);
  const SpriteModuleIns* m = c.GetModule(0);
  EXPECT_EQ(m->container, &c);
  EXPECT_EQ((std::vector<int>{m->textureIndex, m->x, m->y, m->width, m->height}),
            (std::vector<int>{0, 10, 20, 30, 40}));

  ASSERT_EQ(c.KeyFrameCount(), 2u);
  const SpriteKFrameIns* k0 = c.GetKeyFrame(0);
  const SpriteKFrameIns* k1 = c.GetKeyFrame(1);
  ASSERT_EQ(k0->moduleRefs.size(), 2u);
  EXPECT_EQ(k0->moduleRefs[1].moduleIndex, 1);
  EXPECT_EQ(k0->moduleRefs[1].flags, 1);
  EXPECT_EQ(k0->moduleRefs[1].trans[0], 3.0f);
  EXPECT_EQ(k0->hitRects, (std::vector<SpriteRect>{{0, 0, 10, 10}}));
  ASSERT_EQ(k1->moduleRefs.size(), 1u);
  EXPECT_EQ(k1->moduleRefs[0].trans[1], -6.0f);
  // Files store x, y, width, height; in memory it is left, top, right, bottom. So {-2, -3, 4, 5}
  // ends at -2 + 4 = 2 and -3 + 5 = 2.
  EXPECT_EQ(k1->hitRects, (std::vector<SpriteRect>{{-2, -3, 2, 2}, {1, 1, 2, 2}}));
  EXPECT_EQ(k1->bounds, (SpriteRect{-4, -8, 6, 4}));
  // Both lists hold two entries, so index 2 is the first one past the end and must give null.
  EXPECT_EQ(c.GetKeyFrame(2), nullptr);
  EXPECT_EQ(c.GetModule(2), nullptr);
}

TEST_F(SpriteTest, AnimationRecordsBecomeBackToBackKeys) {
  bsprite::File f = spritetest::OneFrame();
  // The second number of each record is a duration, not a start time. Starts are running sums: 0,
  // then 0 + 3 = 3, then 3 + 2 = 5.
  f.frameRefs = {{0, 3, 0, 0, 0}, {0, 2, 5, 6, 1}, {0, 5, 0, 0, 0}};
  f.animations = {{3, 0}, {0, 0}};
  SpriteContainer c(WriteContainer(dir, "a.bsprite", f), "");
  ASSERT_EQ(c.AnimationCount(), 2u);

  const SpriteAnimation* a = c.GetAnimation(0);
  ASSERT_EQ(a->layers.size(), 1u);
  std::vector<int> starts;
  for (const auto& key : a->layers[0]->keys) {
    starts.push_back(key->time);
    EXPECT_EQ(key->keyFrame, c.GetKeyFrame(0));
  }
  EXPECT_EQ(starts, (std::vector<int>{0, 3, 5}));
  // The last frame is the total length less one: 3 + 2 + 5 - 1 = 9.
  EXPECT_EQ(a->GetLastFrame(), 9);
  EXPECT_EQ(a->layers[0]->keys[1]->flags, 1);
  EXPECT_EQ(a->layers[0]->keys[1]->trans[0], 5.0f);
  EXPECT_FALSE(a->loop);

  const SpriteAnimation* empty = c.GetAnimation(1);
  ASSERT_EQ(empty->layers.size(), 1u);
  EXPECT_TRUE(empty->layers[0]->keys.empty());
  // With no keys the result is 65535, which is 0 - 1 in 16 unsigned bits, so check for keys before
  // using it as a length.
  EXPECT_EQ(empty->GetLastFrame(), 65535);
}

TEST_F(SpriteTest, TexturePagesAreNamedUnderTheRootPathOrByTheGivenName) {
  bsprite::File f = spritetest::OneFrame();
  f.textures = {"abc", "def"};
  const std::string path = WriteContainer(dir, "t.bsprite", f);
  lbtest::ScopedValue<std::string> root(SpriteContainerMgr::GetInstance()->rootPath, "data/res/ui/");
  SpriteContainer plain(path, "");
  EXPECT_EQ(plain.textureNames, (std::vector<std::string>{"data/res/ui/abc.png", "data/res/ui/def.png"}));
  // Asking for one page fills the list for both. The test writes no picture files, so a page that
  // cannot be read still keeps its place in the list.
  plain.GetTexture(0);
  EXPECT_EQ(plain.textures.size(), 2u);
  // A given picture name replaces the name of each page as it stands, with no root or extension
  // added.
  SpriteContainer named(path, "board/picture.png");
  EXPECT_EQ(named.textureNames, (std::vector<std::string>{"board/picture.png", "board/picture.png"}));
}

// A container read with its group or its window decodes none of its
// pictures: the first draw asks for them, and they are decoded once. A
// container whose pictures were released is not brought back by drawing.
TEST_F(SpriteTest, PicturesAreDecodedWhenFirstDrawnNotWhenTheContainerIsRead) {
  bsprite::File f = spritetest::OneFrame();
  f.textures = {"p1", "p2"};
  const std::string path = WriteContainer(dir, "lazy.bsprite", f);
  lbtest::ScopedLogMute mute;  // the pages are not on disk
  // The counter belongs to the class, not to one container, so only the difference from this
  // starting value means anything.
  const int64_t before = ZRGL::SourceTexture::DecodeCount();
  SpriteContainer c(path, "");
  EXPECT_EQ(ZRGL::SourceTexture::DecodeCount(), before);
  EXPECT_TRUE(c.textures.empty());
  // One request decodes both pages, hence before + 2; an attempt on a missing file counts too.
  c.GetTexture(1);
  EXPECT_EQ(ZRGL::SourceTexture::DecodeCount(), before + 2);
  EXPECT_EQ(c.textures.size(), 2u);
  c.GetTexture(0);
  EXPECT_EQ(ZRGL::SourceTexture::DecodeCount(), before + 2);

  // Released before its first draw, when it holds no textures yet: the release must still be
  // remembered, so the request gives null and the count stays put.
  SpriteContainer released(path, "");
  released.ReleaseTextures();
  EXPECT_EQ(released.GetTexture(0), nullptr);
  EXPECT_EQ(ZRGL::SourceTexture::DecodeCount(), before + 2);
}

TEST_F(SpriteTest, ABadFileGivesAnEmptyContainer) {
  const std::string good = lbtest::ReadFile(WriteContainer(dir, "good.bsprite", spritetest::OneFrame()));
  lbtest::ScopedLogMute mute;
  // Three ways to fail: no file at all, a valid file without its last 3 bytes, and a file of zero
  // length.
  const std::string paths[] = {dir.path() + "/missing.bsprite",
                               dir.Write("cut.bsprite", good.substr(0, good.size() - 3)),
                               dir.Write("empty.bsprite", "")};
  for (const std::string& p : paths) {
    // Each bad file must add at least one log line, and the counter has to rise even while the log
    // is muted.
    const unsigned lines = lb::LogLineCount();
    SpriteContainer c(p, "");
    EXPECT_FALSE(c.IsLoaded()) << p;
    EXPECT_EQ(c.ModuleCount() + c.KeyFrameCount() + c.AnimationCount() + c.textureNames.size(), 0u);
    EXPECT_GT(lb::LogLineCount(), lines) << p;
  }
}

TEST_F(SpriteTest, SetImageNamesPutsPicturesUnderTheirFolder) {
  SpriteContainerMgr* mgr = SpriteContainerMgr::GetInstance();
  SpriteContainer* c = mgr->LoadContainer("board", "board", "", 0);
  // The root changes after the container was loaded, so the names below show that SetImageNames
  // reads the root at the time of its call.
  lbtest::ScopedValue<std::string> root(mgr->rootPath, "data/res/board/");
  c->SetImageNames(0, {"a", "b"});
  EXPECT_EQ(c->textureNames, (std::vector<std::string>{"data/res/board/a.png", "data/res/board/b.png"}));
  // Each call replaces the whole list, so one name is left, not three. A first argument of 1
  // selects the NoteImage folder instead of the manager's root.
  c->SetImageNames(1, {"a"});
  ASSERT_EQ(c->textureNames.size(), 1u);
  EXPECT_NE(c->textureNames[0].find("/res/NoteImage/a.png"), std::string::npos);
  lbtest::ScopedLogMute mute;
  c->SetImageNames(1, {"../../x", "ok", "/abs", "skin/pic"});  // names stay inside the folder
  // Refused names are dropped and the rest close up, so "ok" moves from position 1 to 0. A
  // subfolder such as "skin/pic" is allowed.
  ASSERT_EQ(c->textureNames.size(), 2u);
  EXPECT_NE(c->textureNames[0].find("/NoteImage/ok.png"), std::string::npos);
  EXPECT_NE(c->textureNames[1].find("/NoteImage/skin/pic.png"), std::string::npos);
  c->SetImageNames(0, {});
  EXPECT_TRUE(c->textureNames.empty());
}

TEST_F(SpriteTest, ManagerFindsContainersByFileNameOrAlias) {
  WriteContainer(dir, "common.bsprite", spritetest::OneFrame());
  SpriteContainerMgr* mgr = SpriteContainerMgr::GetInstance();
  // The second argument permits loading. The key is the file name with its extension, so "common"
  // and "common.bsprite" find the same container.
  SpriteContainer* c = mgr->GetContainer("common", 1, "", "", 0);
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->IsLoaded());
  EXPECT_EQ(c->name, "common.bsprite");
  EXPECT_EQ(mgr->GetContainer("common.bsprite", 0, "", "", 0), c);

  // An alias is a key of its own: the same file is read again into a second container. Lookups by
  // alias ignore the file name, and an alias passed as a file name finds nothing.
  SpriteContainer* aliased = mgr->GetContainer("common", 1, "Board", "", 0);
  EXPECT_NE(aliased, c);
  EXPECT_EQ(aliased->name, "Board");
  EXPECT_EQ(mgr->GetContainer("anything", 0, "Board", "", 0), aliased);
  EXPECT_EQ(mgr->GetContainer("Board", 0, "", "", 0), nullptr);

  // force: never the registered one; without load nothing, with load a new
  // container replaces it under the key and the old one stays owned.
  EXPECT_EQ(mgr->GetContainer("common", 0, "", "", 1), nullptr);
  SpriteContainer* again = mgr->GetContainer("common", 1, "", "", 1);
  EXPECT_NE(again, c);
  EXPECT_EQ(mgr->GetContainer("common", 0, "", "", 0), again);
  EXPECT_TRUE(mgr->Owns(c));
  // The three are c, aliased and again; the forced call without load created none.
  EXPECT_EQ(mgr->owned.size(), 3u);
}

TEST_F(SpriteTest, StageTexturesAreReleasedOnceAtTheNextStageChange) {
  WriteContainer(dir, "board.bsprite", spritetest::OneFrame());
  SpriteContainerMgr* mgr = SpriteContainerMgr::GetInstance();
  SpriteTextureCache* cache = SpriteTextureCache::GetInstance();
  const std::string picture = dir.path() + "/picture.png";
  // Two containers share one picture, so the stage list must name it once and a single release
  // must clear its cache entry.
  SpriteContainer* b1 = mgr->LoadContainer("board", "b1", picture, 0);
  mgr->LoadContainer("board", "b2", picture, 0);
  EXPECT_EQ(mgr->StageTextures(), (std::vector<std::string>{picture}));
  EXPECT_EQ(cache->GetTextureId(picture, 0), -1) << "decoded before it was drawn";
  b1->GetTexture(0);
  EXPECT_NE(cache->GetTextureId(picture, 0), -1);
  mgr->ReleaseStageTextures();
  EXPECT_TRUE(mgr->StageTextures().empty());
  EXPECT_EQ(cache->GetTextureId(picture, 0), -1);
  // The containers stay loaded and registered.
  EXPECT_NE(mgr->GetContainer("x", 0, "b1", "", 0), nullptr);
  // The list is empty by now, so a second release has nothing left to free and must do no harm.
  mgr->ReleaseStageTextures();
}

TEST_F(SpriteTest, SetContainerImageOfAnUnknownNameLoadsNothing) {
  SpriteContainerMgr* mgr = SpriteContainerMgr::GetInstance();
  mgr->SetContainerImage(0, "nobody", {"a"});
  EXPECT_TRUE(mgr->owned.empty());
  SpriteContainer* c = mgr->LoadContainer("board", "Board", "", 0);
  mgr->SetContainerImage(0, "Board", {"x", "y"});
  EXPECT_EQ(c->textureNames.size(), 2u);
}

TEST_F(SpriteTest, ReleasingAndReloadingTextures) {
  bsprite::File f = spritetest::OneFrame();
  f.textures = {"p1", "p2"};
  f.modules.push_back({0, 1, 0, 0, 1, 1});
  // The manager gets a name relative to its root, so the folder and the slash after it are cut off
  // the path.
  SpriteContainer* c = SpriteContainerMgr::GetInstance()->LoadContainer(
      WriteContainer(dir, "r.bsprite", f).substr(dir.path().size() + 1), "", "", 0);
  SpriteTextureCache* cache = SpriteTextureCache::GetInstance();
  c->GetTexture(0);
  // A copy of the pointers, so the comparison below also notices a texture that was swapped or
  // reordered.
  const std::vector<ZRGL::Texture*> before = c->textures;
  ASSERT_EQ(before.size(), 2u);
  c->ReleaseTexture("not-held.png");
  EXPECT_EQ(c->textures, before);
  c->ReleaseTextures();
  EXPECT_TRUE(c->textures.empty());
  EXPECT_EQ(cache->GetTextureId(c->textureNames[0], 0), -1);
  // An explicit load brings released pages back, which GetTexture would not do. It works from
  // textureNames, which the release left alone.
  c->LoadTextures();
  EXPECT_EQ(c->textures.size(), 2u);
  c->ReleaseTexture(c->textureNames[0].c_str());
  EXPECT_EQ(c->textures.size(), 1u);
  EXPECT_EQ(c->GetTexture(5), nullptr);

  // With one free slot left, reloading stops at the name that finds none.
  c->ReleaseTextures();
  std::vector<int> taken;
  // Takes slots until the allocator answers -1, then gives one back, so the first name gets the
  // last slot and the second gets none.
  for (int slot; (slot = cache->allocator->Allocate()) != -1;) taken.push_back(slot);
  cache->allocator->Free(taken.back());
  taken.pop_back();
  c->LoadTextures();
  // Give the slots back before the ASSERT below: a failing ASSERT leaves the function at once, and
  // the shared cache would stay full for later tests.
  for (int slot : taken) cache->allocator->Free(slot);
  ASSERT_EQ(c->textures.size(), 1u);
  EXPECT_EQ(c->textures[0], cache->GetTextureOfName(c->textureNames[0]));
  EXPECT_EQ(cache->GetTextureId(c->textureNames[1], 0), -1);
}

}  // namespace
