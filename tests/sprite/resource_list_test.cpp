/*
 * Checks the resource list, which reads sprite items from an XML file and loads, reloads and
 * removes their containers by UID or by group. Load only records items and paths; LoadItem and
 * LoadGroup then have SpriteContainerMgr read the files, and FindContainer returns the result.
 * Containers are owned by the manager while items refer to them, so removing an item has to take
 * its container out of the manager too. Both objects are singletons that outlive a single test.
 */
#include <gtest/gtest.h>

#include "engine/sprite_container.h"
#include "engine/sprite_resource_list.h"
#include "platform/log.h"
#include "sprite_fixture.h"
#include "support/scoped_state.h"

namespace {

// The list keeps its contents between tests, so SetUp empties it and points it at this test's
// folder. Items are cleared again before the base class tears down.
class ResourceListTest : public spritetest::SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    list->items.clear();
    list->paths.clear();
    list->rootFolder = dir.path() + "/res/";
  }
  void TearDown() override {
    list->items.clear();
    SpriteTest::TearDown();
  }
  // Wraps the items in the two elements the list looks for. Each call writes the same file name,
  // so a later call replaces the earlier file.
  int Load(const std::string& body) {
    return list->Load(dir.Write("SpriteConfig.xml", "<data><Sprite>" + body + "</Sprite></data>"));
  }
  SpriteResourceList* list = SpriteResourceList::GetInstance();
};

// A missing UID or Group is taken from the item before, but a missing Path is not: d_note gets
// index 0, the empty path, although c_note had "play/". A repeated file name is ignored, so b_note
// keeps UID 5 and not 99.
TEST_F(ResourceListTest, ItemsCarryOverMissingAttributes) {
  ASSERT_EQ(Load(R"(
    <SpriteItem UID="5" FileName="b_note" Group="Default" Path="play/"/>
    <SpriteItem FileName="a_note" Path="board/"/>
    <SpriteItem UID="6" FileName="c_note" Path="play/"/>
    <SpriteItem UID="7" FileName="d_note" Group="Play"/>
    <SpriteItem UID="99" FileName="b_note" Group="Other"/>
    <Other UID="8" FileName="e_note"/>)"), 1);
  // The empty path comes first, and "play/" is stored once though two items use it.
  EXPECT_EQ(list->paths, (std::vector<std::string>{"", "play/", "board/"}));
  const struct {
    const char* file;
    int uid;
    const char* group;
    int path;
  } expect[] = {{"a_note", 5, "Default", 2}, {"b_note", 5, "Default", 1},
                {"c_note", 6, "Default", 1}, {"d_note", 7, "Play", 0}};
  ASSERT_EQ(list->items.size(), 4u);
  for (const auto& e : expect) {
    const SpriteResourceItem& item = list->items.at(e.file);
    EXPECT_EQ(item.uid, e.uid) << e.file;
    EXPECT_EQ(item.group, e.group) << e.file;
    EXPECT_EQ(item.pathIndex, e.path) << e.file;
  }
  // UID 5 belongs to two items: the one whose file name sorts first acts.
  EXPECT_EQ(list->FindItem(5)->fileName, "a_note");
}

TEST_F(ResourceListTest, FilesWithoutTheListElementsAddNothing) {
  lbtest::ScopedLogMute mute;
  EXPECT_EQ(list->Load(dir.Write("a.xml", "<data><Other/></data>")), 0);
  EXPECT_EQ(list->Load(dir.Write("b.xml", "<nodata/>")), 0);
  EXPECT_EQ(list->Load(dir.path() + "/missing.xml"), 0);
  // The result tells whether the list elements were found, not whether items were kept: both names
  // here are refused, one for climbing out and one for an absolute path, yet the answer is 1.
  EXPECT_EQ(Load(R"(<SpriteItem UID="1" FileName="../../etc/x" Group="G"/>
                    <SpriteItem UID="2" FileName="ok" Group="G" Path="/abs/"/>)"), 1);
  EXPECT_TRUE(list->items.empty());
}

TEST_F(ResourceListTest, LoadItemReadsUnderTheFileNameAndReloadsOnRequest) {
  spritetest::WriteContainer(dir, "res/play/notes.bsprite", spritetest::OneFrame());
  ASSERT_EQ(Load(R"(<SpriteItem UID="3" FileName="notes" Group="Play" Path="play/"/>)"), 1);
  list->LoadItem(3, "", 0);
  SpriteContainer* first = list->FindContainer(3);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsLoaded());
  // LoadItem registers the container under the bare file name as an alias, without the extension,
  // and leaves the manager's root at the item's folder.
  EXPECT_EQ(first->name, "notes");
  EXPECT_EQ(SpriteContainerMgr::GetInstance()->rootPath, dir.path() + "/res/play/");

  // A last argument of 0 keeps a container that is already loaded; 1 below replaces it.
  list->LoadItem(3, "", 0);
  EXPECT_EQ(list->FindContainer(3), first);

  list->LoadItem(3, "", 1);
  // The pointer in first is dead after the reload. It is not compared with second, because a new
  // container could get the same address.
  SpriteContainer* second = list->FindContainer(3);
  ASSERT_NE(second, nullptr);
  SpriteContainerMgr* mgr = SpriteContainerMgr::GetInstance();
  // One owner: the old container left the manager (destroyed once), the new
  // one is found.
  EXPECT_EQ(mgr->owned.size(), 1u);
  EXPECT_TRUE(mgr->Owns(second));
  EXPECT_EQ(mgr->GetContainer("x", 0, "notes", "", 0), second);

  list->LoadItem(404, "", 1);  // unknown UIDs do nothing
  EXPECT_EQ(list->FindContainer(404), nullptr);
}

TEST_F(ResourceListTest, GroupsLoadFromTheirFolderAndGoAway) {
  spritetest::WriteContainer(dir, "Default/a.bsprite", spritetest::OneFrame());
  spritetest::WriteContainer(dir, "Default/b.bsprite", spritetest::OneFrame());
  // Item b names no group and inherits "Default", so the group load below must pick it up as well.
  ASSERT_EQ(Load(R"(<SpriteItem UID="1" FileName="a" Group="Default"/>
                    <SpriteItem UID="2" FileName="b"/>
                    <SpriteItem UID="3" FileName="c" Group="Play"/>)"), 1);
  // The group's name is the folder under the given path, not under rootFolder. Containers are
  // registered by file name here, so the name is "a.bsprite" with its extension.
  list->LoadGroup(dir.path() + "/", "Default");
  SpriteContainer* a = list->FindContainer(1);
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->IsLoaded());
  EXPECT_EQ(a->name, "a.bsprite");
  EXPECT_NE(list->FindContainer(2), nullptr);
  EXPECT_EQ(list->FindContainer(3), nullptr);
  list->LoadGroup(dir.path() + "/", "Default");  // loaded items are skipped
  EXPECT_EQ(list->FindContainer(1), a);

  // Releasing prints the container's name and the UID; an unloaded item
  // prints nothing.
  testing::internal::CaptureStdout();
  list->ReleaseTextures(1);
  list->ReleaseTextures(3);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nReleaseTextureByID a.bsprite {1}\n");
  EXPECT_TRUE(a->textures.empty());
  list->LoadTextures(1);
  EXPECT_EQ(a->textures.size(), 1u);

  SpriteContainerMgr* mgr = SpriteContainerMgr::GetInstance();
  EXPECT_EQ(mgr->owned.size(), 2u);
  // Both Default items go and only c stays. Their containers are destroyed with them, so the
  // pointer a must not be used from here on.
  list->RemoveGroup("Default");
  EXPECT_EQ(list->items.size(), 1u);
  EXPECT_TRUE(mgr->owned.empty());
  EXPECT_EQ(mgr->GetContainer("a", 0, "", "", 0), nullptr);
  mgr->Clear();  // nothing left to destroy twice
}

}  // namespace
