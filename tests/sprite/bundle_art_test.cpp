#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/sprite_container.h"
#include "engine/sprite_container_mgr.h"
#include "engine/sprite_resource_list.h"
#include "support/scoped_state.h"
#include "tools/spritepack/description.h"

namespace {

const std::string kBundle = std::string(LANEBEAT_BUNDLE_DIR) + "/";

TEST(BundleArt, DefaultGroupAndCommonWindowArtLoad) {
  SpriteContainerMgr* mgr = SpriteContainerMgr::GetInstance();
  mgr->Clear();
  SpriteResourceList* list = SpriteResourceList::GetInstance();
  list->items.clear();
  list->rootFolder = kBundle + "data/res/";
  ASSERT_EQ(list->Load(kBundle + "data/config/SpriteConfig.xml"), 1);
  list->LoadGroup(kBundle, "Default");
  int defaults = 0;
  for (const auto& [name, item] : list->items) {
    if (item.group != "Default") continue;
    ++defaults;
    ASSERT_NE(item.container, nullptr) << name;
    EXPECT_TRUE(item.container->IsLoaded()) << name;
    EXPECT_GT(item.container->KeyFrameCount(), 0u) << name;
  }
  EXPECT_GT(defaults, 0);

  lbtest::ScopedValue<std::string> root(mgr->rootPath, kBundle + "data/res/ui/");
  const struct {
    const char* name;
    size_t keyFrames, animations;
  } common[] = {{"NewCommon_1", 10, 1}, {"NewCommon_2", 8, 1}, {"NewCommon_3", 15, 0}, {"NewCommon_4", 27, 1}};
  for (const auto& c : common) {
    SpriteContainer* container = mgr->GetContainer(c.name, 1, "", "", 0);
    ASSERT_NE(container, nullptr) << c.name;
    EXPECT_TRUE(container->IsLoaded()) << c.name;
    EXPECT_EQ(container->KeyFrameCount(), c.keyFrames) << c.name;
    EXPECT_EQ(container->AnimationCount(), c.animations) << c.name;
    EXPECT_EQ(container->textureNames, (std::vector<std::string>{mgr->rootPath + c.name + ".png"}));
  }
  list->RemoveGroup("Default");
  mgr->Clear();
}

// A shape drawn for one module lands inside any other module that shares
// its pixels: a badge's disc once showed as a stray corner on a nine-part
// well. Every module of a page keeps its own rectangle.
TEST(BundleArt, ModulesOfAPageNeverShareAPixel) {
  namespace fs = std::filesystem;
  int sheets = 0;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(std::string(LANEBEAT_SOURCE_DIR) + "/assets")) {
    if (e.path().extension() != ".sprite") continue;
    std::ifstream in(e.path());
    std::stringstream text;
    text << in.rdbuf();
    spritepack::Sheet sheet;
    std::string why;
    ASSERT_TRUE(spritepack::ParseDescription(text.str(), e.path().parent_path().string(), &sheet, &why))
        << e.path() << ": " << why;
    ++sheets;
    const std::vector<bsprite::Module>& m = sheet.file.modules;
    for (size_t i = 0; i < m.size(); ++i) {
      for (size_t j = i + 1; j < m.size(); ++j) {
        const bool apart = m[i].texture != m[j].texture || m[i].x + m[i].w <= m[j].x || m[j].x + m[j].w <= m[i].x ||
                           m[i].y + m[i].h <= m[j].y || m[j].y + m[j].h <= m[i].y;
        EXPECT_TRUE(apart) << e.path().filename() << ": " << sheet.modules[i] << " and " << sheet.modules[j];
      }
    }
  }
  EXPECT_GT(sheets, 50);
}

}  // namespace
