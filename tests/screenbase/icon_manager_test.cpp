// Icons of reward and prize lists: one task per (kind, id) while a picture
// is on its way, stored pictures at once, records that do not exist.
#include <gtest/gtest.h>

#include <string>

#include "data/song_catalogue.h"
#include "data/table_file.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "platform/glview.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "screenbase/icon_manager.h"
#include "support/gl_fixture.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"
#include "ui/label.h"

namespace {

using namespace GamePlay;

constexpr int32_t kBuyRowSize = 295;

class FakeRoles : public IconRoleView {
 public:
  bool FindOwnRolePictureId(int32_t roleId, int32_t& pictureId) const override {
    if (roleId != 3) return false;
    pictureId = 30;
    return true;
  }
  int32_t GetRolePictureId(int32_t roleId) const override { return roleId == 4 ? 40 : 0; }
};

// The caches in a temporary data folder, a buy list and a song catalogue
// of the test's own, and picture controls that live as long as the test.
class IconTest : public lbtest::GlTest {
 protected:
  void SetUp() override {
    lbtest::GlTest::SetUp();
    if (IsSkipped()) return;
    lb::EnsureDataFolders();
    SetIconRoleView(&roles_);
    // Buy list: item 1001 shows icon 7, item 1002 a negative number.
    lbtest::TableFile buy;
    buy.unit = kBuyRowSize;
    for (auto [item, icon] : {std::pair{1001, 7}, {1002, -3}}) {
      std::string row = lbtest::Row(kBuyRowSize);
      lbtest::PutI32(row, 3, item);
      lbtest::PutI32(row, 279, icon);
      buy.rows.push_back(row);
    }
    const std::string buyPath = reader_.TablePath(kTableBuyNew);
    lb::MakeDirs(buyPath.substr(0, buyPath.rfind('/')));
    dir_.Write(buyPath.substr(dir_.path().size() + 1), buy.Bytes());
    reader_.LoadTable(kTableBuyNew);
    // Songs: 1 first_light, 9 a resource name that is no path component.
    catalog_->ResetForTesting();
    lbtest::TableFile songs;
    songs.unit = SongCatalog::kRowSize;
    for (auto [id, res] : {std::pair<uint16_t, const char*>{1, "first_light"}, {9, "../up"}}) {
      std::string row = lbtest::Row(SongCatalog::kRowSize);
      lbtest::PutU16(row, 0, id);
      lbtest::PutText(row, 70, res);
      songs.rows.push_back(row);
    }
    ASSERT_TRUE(catalog_->Load(dir_.Write("songs.bin", songs.Bytes()), 1));
  }
  void TearDown() override {
    for (MYUI::Picture* p : pictures_) p->Destroy();
    SetIconRoleView(nullptr);
    catalog_->ResetForTesting();
    lbtest::GlTest::TearDown();
  }

  MYUI::Picture* NewPicture() {
    pictures_.push_back(new MYUI::Picture());
    return pictures_.back();
  }
  void StorePng(const std::string& rel) {
    lb::FrameImage image;
    image.width = image.height = 4;
    image.rgba.assign(64, 0x80);
    const std::string path = lb::DataDir() + "/Library/Caches/res/" + rel;
    lb::MakeDirs(path.substr(0, path.rfind('/')));
    ASSERT_TRUE(lb::WritePng(path, image));
  }

  lbtest::TempDir dir_;
  lbtest::ScopedFolders folders_{dir_.path(), dir_.path()};
  TableReader reader_;
  SongCatalog* catalog_ = SongCatalog::GetInstance();
  FakeRoles roles_;
  std::vector<MYUI::Picture*> pictures_;
};

TEST_F(IconTest, StoredPicturesFillAtOnceAndLeaveNoTask) {
  struct Case {
    int32_t kind, id;
    const char* stored;  // below the caches resource folder
  } cases[] = {
      {5, 1001, "icon/item/7.png"},             // the item's icon number
      {5, 4242, "icon/item/0.png"},             // no buy-list row: icon 0
      {4, 7, "icon/luckyturn/7.png"},           // any other kind: wheel icon
      {3, 1, "song/first_light/first_light.png"},  // song background, stored as .png
      {8, 1, "song/first_light/first_light.png"},
      {9, 3, "icon/role/30_head.png"},          // the player's own role
      {10, 4, "icon/role/40_head.png"},         // a role of the character table
      {10, 5, "icon/role/0_head.png"},          // unknown role: picture 0
  };
  IconManager* icons = IconManager::GetInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    StorePng(c.stored);
    MYUI::Picture* picture = NewPicture();
    icons->RequestIcon(c.kind, c.id, picture);
    EXPECT_FALSE(picture->BackImageA.IsEmpty());
    EXPECT_FALSE(icons->HasTask(c.kind, c.id));
  }
  EXPECT_EQ(icons->TaskCount(), 0u);
}

TEST_F(IconTest, MissingRecordsAndUnsafeNamesEndTheTaskAtOnce) {
  lbtest::ScopedLogMute mute;
  struct Case {
    int32_t kind, id;
  } cases[] = {
      {3, 77},    // no such song
      {8, 9},     // a song whose resource name is no path component
      {5, 1002},  // a negative icon number
      {9, 4},     // a role the player does not own
  };
  IconManager* icons = IconManager::GetInstance();
  StorePng("icon/item/7.png");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    MYUI::Picture* picture = NewPicture();
    // The control keeps what it showed.
    MYUI::Picture* shown = NewPicture();
    icons->RequestIcon(5, 1001, shown);
    picture->BackImageA = shown->BackImageA;
    const unsigned lines = lb::LogLineCount();
    icons->RequestIcon(c.kind, c.id, picture);
    EXPECT_FALSE(icons->HasTask(c.kind, c.id));
    EXPECT_EQ(picture->BackImageA.frame, shown->BackImageA.frame);
    EXPECT_GT(lb::LogLineCount(), lines);
  }
  icons->RequestIcon(5, 1001, nullptr);
  EXPECT_EQ(icons->TaskCount(), 0u);
}

}  // namespace
