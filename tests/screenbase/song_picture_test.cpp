// Song and pack pictures as every screen shows them: a stored picture at
// once, a missing one fetched and shown when it arrives, a stored one that
// does not decode dropped, and names from the tables that must never become
// a path or an address.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/song_files.h"
#include "fakes/fake_platform_downloader.h"
#include "platform/glview.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "screenbase/song_pictures.h"
#include "support/gl_fixture.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"
#include "ui/label.h"

namespace {

using SongFiles::Shown;
using SongFiles::ShowOptions;

class Listener : public GamePlay::DownResultHandler {
 public:
  void OnFinish(const std::string& name) override { finished.push_back(name); }
  std::vector<std::string> finished;
};

// A temporary data folder, the download manager on a fake platform that
// writes down what it is asked, and picture controls that live as long as
// the test.
class SongPictureTest : public lbtest::GlTest {
 protected:
  // Addresses from the shipped configuration and the local server's
  // settings.
  static void SetUpTestSuite() {
    // The folders are needed only while the configuration is read and end with this function; the
    // tests use the addresses kept by the GameConfig singleton.
    lbtest::TempDir data;
    lbtest::ScopedFolders folders(LANEBEAT_BUNDLE_DIR, data.path());
    lbtest::ScopedLogMute mute;
    GamePlay::GameConfig::GetInstance()->LoadAll();
    GamePlay::GameConfig::GetInstance()->ReadGameInfo(std::string(LANEBEAT_BINARY_DIR) +
                                                      "/server/http/config/GameCfg.xml");
  }
  void SetUp() override {
    lbtest::GlTest::SetUp();
    if (IsSkipped()) return;
    lb::EnsureDataFolders();
    downloads_->SetPlatformForTesting(&platform_);
    downloads_->ResetForTesting();
  }
  void TearDown() override {
    downloads_->ResetForTesting();
    downloads_->SetPlatformForTesting(nullptr);
    // Pictures are destroyed before the base class ends its GL part, since their textures need the
    // context.
    for (MYUI::Picture* p : pictures_) p->Destroy();
    lbtest::GlTest::TearDown();
  }

  // pictures_ owns the control and TearDown destroys it, so a test must not call Destroy on it.
  MYUI::Picture* NewPicture() {
    pictures_.push_back(new MYUI::Picture());
    return pictures_.back();
  }
  std::string Cached(const std::string& rel) const { return lb::DataDir() + "/Library/Caches/res/" + rel; }
  // A 4 x 4 picture below the caches resource folder.
  void StorePng(const std::string& rel) {
    lb::FrameImage image;
    image.width = image.height = 4;
    // 4 x 4 pixels of 4 bytes make 64.
    image.rgba.assign(64, 0x80);
    const std::string path = Cached(rel);
    lb::MakeDirs(path.substr(0, path.rfind('/')));
    ASSERT_TRUE(lb::WritePng(path, image));
  }
  std::string StoreBytes(const std::string& rel, const std::string& bytes) {
    return dir_.Write("Library/Caches/res/" + rel, bytes);
  }
  void Frames(int n) {
    // Drives the download manager alone, with no screen; a queued request reaches the platform
    // here, not when it is asked for.
    for (int i = 0; i < n; ++i) downloads_->Update(16);
  }

  lbtest::TempDir dir_;
  lbtest::ScopedFolders folders_{"", dir_.path()};
  GamePlay::DownloadManager* downloads_ = GamePlay::DownloadManager::GetInstance();
  lbtest::FakePlatformDownloader platform_;
  Listener listener_;
  std::vector<MYUI::Picture*> pictures_;
};

TEST_F(SongPictureTest, AStoredPictureShowsAtOnceWithoutARequest) {
  struct Case {
    const char* picture;
    const char* stored;
  } cases[] = {
      {SongFiles::kCover, "song/first_light/first_light.png"},
      {SongFiles::kTitle, "song/first_light/first_light_title_ipad.png"},
      {SongFiles::kBigTitle, "song/first_light/first_light_title_140_90.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    StorePng(c.stored);
    MYUI::Picture* picture = NewPicture();
    // Starts hidden, so that Visible below can come only from kShowWhenShown.
    picture->SetVisible(false);
    EXPECT_EQ(SongFiles::ShowPicture(picture, "first_light", c.picture,
                                     {&listener_, 1, ShowOptions::kShowWhenShown, "test"}),
              Shown::kShown);
    EXPECT_FALSE(picture->BackImageA.IsEmpty());
    EXPECT_TRUE(picture->Visible);
  }
  StorePng("bagsong/pack_a/pack_a_title_ipad.png");
  MYUI::Picture* pack = NewPicture();
  EXPECT_EQ(SongFiles::ShowPackTitle(pack, "pack_a", {.listener = &listener_}), Shown::kShown);
  EXPECT_FALSE(pack->BackImageA.IsEmpty());
  // Two updates would start a request if one had been queued. Listeners were given above, so the
  // empty log shows that a stored picture asks for none.
  Frames(2);
  EXPECT_TRUE(platform_.log.empty()) << ::testing::PrintToString(platform_.log);
}

TEST_F(SongPictureTest, AMissingPictureIsFetchedAndShownWhenItArrives) {
  MYUI::Picture* picture = NewPicture();
  // Without a listener nothing is asked.
  EXPECT_EQ(SongFiles::ShowPicture(picture, "ember_trail", SongFiles::kCover, {}), Shown::kMissing);
  Frames(1);
  EXPECT_TRUE(platform_.log.empty());

  const ShowOptions fetch{&listener_, 1, ShowOptions::kHideUnlessShown, "test"};
  EXPECT_EQ(SongFiles::ShowPicture(picture, "ember_trail", SongFiles::kCover, fetch), Shown::kQueued);
  EXPECT_FALSE(picture->Visible) << "hidden until its picture is there";
  MYUI::Picture* pack = NewPicture();
  EXPECT_EQ(SongFiles::ShowPackTitle(pack, "pack_b", fetch), Shown::kQueued);
  // Both requests wait, but one update starts one transfer: the pack title has to wait for the
  // cover to end.
  Frames(1);
  ASSERT_EQ(platform_.log.size(), 1u) << ::testing::PrintToString(platform_.log);
  // rfind at position 0 is a starts-with test. The cover is stored as .png but fetched as .jpg, so
  // the two ends of the log line differ; the pack title checked later is .png on both sides.
  EXPECT_EQ(platform_.log[0].rfind("start res/song/ember_trail/ember_trail.png ", 0), 0u) << platform_.log[0];
  EXPECT_TRUE(platform_.log[0].ends_with("song/ember_trail/ember_trail.jpg")) << platform_.log[0];

  // The file arrives: the listener hears its name and shows it.
  StorePng("song/ember_trail/ember_trail.png");
  downloads_->OnFinished("ember_trail.png");
  // In these updates the listener is told and the waiting pack title starts, which is the second
  // log entry below.
  Frames(2);
  ASSERT_EQ(listener_.finished, std::vector<std::string>{"ember_trail.png"});
  // A listener gets just a file name and can use this to tell whether it is the one awaited: song
  // and kind must both fit, and "ember" being the start of "ember_trail" is not enough.
  EXPECT_TRUE(SongFiles::IsPictureFile("ember_trail.png", "ember_trail", SongFiles::kCover));
  EXPECT_FALSE(SongFiles::IsPictureFile("ember_trail.png", "ember_trail", SongFiles::kTitle));
  EXPECT_FALSE(SongFiles::IsPictureFile("ember_trail.png", "ember", SongFiles::kCover));
  // The listener's side has to show the picture again: the same call that queued it now finds the
  // file and returns kShown.
  EXPECT_EQ(SongFiles::ShowPicture(picture, "ember_trail", SongFiles::kCover, fetch), Shown::kShown);
  EXPECT_TRUE(picture->Visible);
  EXPECT_FALSE(picture->BackImageA.IsEmpty());
  ASSERT_EQ(platform_.log.size(), 2u) << ::testing::PrintToString(platform_.log);
  EXPECT_EQ(platform_.log[1].rfind("start res/bagsong/pack_b/pack_b_title_ipad.png ", 0), 0u) << platform_.log[1];
  EXPECT_TRUE(platform_.log[1].ends_with("bagsong/pack_b/pack_b_title_ipad.png")) << platform_.log[1];
}

TEST_F(SongPictureTest, AStoredPictureThatDoesNotDecodeLeavesTheControlsOwn) {
  lbtest::ScopedLogMute mute;
  StorePng("song/first_light/first_light.png");
  MYUI::Picture* picture = NewPicture();
  ASSERT_EQ(SongFiles::ShowPicture(picture, "first_light", SongFiles::kCover, {}), Shown::kShown);
  const auto own = picture->BackImageA.frame;

  // The first text fails at the signature; the second carries the PNG signature and breaks off
  // after it, so a look at the first bytes alone would not catch it.
  for (const char* bytes : {"not a picture", "\x89PNG\r\n\x1a\n cut short"}) {
    SCOPED_TRACE(bytes);
    const std::string path = StoreBytes("song/tide_gift/tide_gift_title_ipad.png", bytes);
    const unsigned lines = lb::LogLineCount();
    // The options leave the drop flag at its default, so the broken file stays, and the result is
    // kBroken, not kQueued, even with a listener to fetch for.
    EXPECT_EQ(SongFiles::ShowPicture(picture, "tide_gift", SongFiles::kTitle, {&listener_, 1}), Shown::kBroken);
    EXPECT_GT(lb::LogLineCount(), lines);
    EXPECT_EQ(picture->BackImageA.frame, own);
    EXPECT_TRUE(lb::IsRegularFile(path)) << "kept unless the caller drops it";
  }
  // Dropped and hidden when the caller asks; the next showing fetches it,
  // never the same one.
  MYUI::Picture* hidden = NewPicture();
  const std::string cover = StoreBytes("song/tide_gift/tide_gift.png", "not a picture");
  const ShowOptions drop{&listener_, 1, ShowOptions::kHideUnlessShown, "test", true};
  // The call that drops the file does not fetch a new one, as the empty log after a frame shows.
  // The next call finds no file and queues it as missing, so a picture that stays broken is not
  // fetched over and over within one showing.
  EXPECT_EQ(SongFiles::ShowPicture(hidden, "tide_gift", SongFiles::kCover, drop), Shown::kBroken);
  EXPECT_FALSE(hidden->Visible);
  EXPECT_FALSE(lb::IsRegularFile(cover));
  Frames(1);
  EXPECT_TRUE(platform_.log.empty()) << ::testing::PrintToString(platform_.log);
  EXPECT_EQ(SongFiles::ShowPicture(hidden, "tide_gift", SongFiles::kCover, drop), Shown::kQueued);
}

// A resource name or a pack key comes from a downloaded table: one that
// could leave its folder, or make a file name the file system refuses,
// builds no path, asks for nothing and says so in one line.
TEST_F(SongPictureTest, UnsafeNamesBuildNoPathAndFetchNothing) {
  lbtest::ScopedLogMute mute;
  // The string with a zero byte is 17 long: 11 for "first_light", the zero and 5 for "/../x". Read
  // as a C string it would end at "first_light", whose cover is stored below, so a check that
  // stops at the zero would let it through. The last entry is one byte over the limit, and "a..b"
  // shows that two dots are refused even inside a name.
  const std::string unsafe[] = {
      "",
      "a/b",
      "../first_light",
      "..",
      "a..b",
      "a\\b",
      std::string("first_light\0/../x", 17),
      std::string(300, 'a'),
      std::string(SongFiles::kMaxNameBytes + 1, 'b'),
  };
  StorePng("song/first_light/first_light.png");
  for (const std::string& name : unsafe) {
    SCOPED_TRACE(::testing::PrintToString(name.substr(0, 40)));
    EXPECT_FALSE(SongFiles::IsSafeName(name));
    MYUI::Picture* picture = NewPicture();
    unsigned lines = lb::LogLineCount();
    EXPECT_EQ(SongFiles::ShowPicture(picture, name, SongFiles::kCover,
                                     {&listener_, 1, ShowOptions::kHideUnlessShown, "test"}),
              Shown::kRefused);
    EXPECT_EQ(lb::LogLineCount() - lines, 1u);
    // kHideUnlessShown applies to a refused name as well as to a missing picture.
    EXPECT_FALSE(picture->Visible);
    EXPECT_TRUE(picture->BackImageA.IsEmpty());
    lines = lb::LogLineCount();
    EXPECT_EQ(SongFiles::ShowPackTitle(picture, name, {.listener = &listener_}), Shown::kRefused);
    EXPECT_EQ(lb::LogLineCount() - lines, 1u);
    lines = lb::LogLineCount();
    EXPECT_FALSE(SongFiles::RequestPicture(name, SongFiles::kTitle, &listener_, 1));
    EXPECT_EQ(SongFiles::PackTitlePath(name, "test"), "");
    // One line from each of the two calls.
    EXPECT_EQ(lb::LogLineCount() - lines, 2u);
  }
  // A name of exactly the limit is still allowed.
  EXPECT_TRUE(SongFiles::IsSafeName(std::string(SongFiles::kMaxNameBytes, 'c')));
  Frames(2);
  EXPECT_TRUE(platform_.log.empty()) << ::testing::PrintToString(platform_.log);
  EXPECT_TRUE(listener_.finished.empty());
}

}  // namespace
