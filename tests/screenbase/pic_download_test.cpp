// Download kinds and picture downloads: how each kind is named and stored,
// names that cannot be paths, and which controls a picture may still reach.
#include <gtest/gtest.h>

#include <set>

#include <string>

#include "core/native_alert.h"
#include "data/download_file.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "fakes/fake_platform_downloader.h"
#include "platform/glview.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "screenbase/pic_download.h"
#include "support/gl_fixture.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"
#include "ui/label.h"
#include "ui/list_box.h"

namespace {

using namespace GamePlay;
namespace DF = GamePlay::DownloadFile;

// The caches in a temporary data folder; addresses from the shipped
// configuration and the local server's settings.
class DownloadFileTest : public ::testing::Test {
 protected:
  // GoogleTest runs this once for each suite built on the fixture, so DownloadFileTest,
  // StartDownloadTest and PictureRowsTest load the configuration separately. The temporary folder
  // and the folder override are locals and end with this function; what remains for the tests is
  // the state held by the GameConfig singleton.
  static void SetUpTestSuite() {
    lbtest::TempDir data;
    lbtest::ScopedFolders folders(LANEBEAT_BUNDLE_DIR, data.path());
    lbtest::ScopedLogMute mute;
    GameConfig::GetInstance()->LoadAll();
    GameConfig::GetInstance()->ReadGameInfo(std::string(LANEBEAT_BINARY_DIR) + "/server/http/config/GameCfg.xml");
  }
  lbtest::TempDir dir_;
  // Declared after dir_ because its initializer reads dir_.path(). Members are destroyed in
  // reverse order, so the override also ends before the temporary folder object does.
  lbtest::ScopedFolders folders_{"", dir_.path()};
  std::string Caches() const { return DF::CachesResRoot(); }
};

TEST_F(DownloadFileTest, EachKindNamesItsFiles) {
  struct Case {
    DF::Base* file;
    const char* remoteName;
    const char* localName;
    const char* subFolder;
    const char* downloadFolder;
    const char* remoteUrlTail;  // after the song resource address; null: the stored address
  };
  DF::Song song;
  DF::SongCover cover;
  DF::SongCoverThumb thumb;
  DF::SongCoverBigThumb big;
  DF::Profile head;
  DF::ItemPic item;
  // Song pictures are fetched as .jpg but stored as .png, while a song keeps .mp3 at both ends; an
  // item picture has no extension in its remote name and gains .png on disk. For the name "7" a
  // cover is asked for as 7.jpg and looked up as 7.png.
  Case cases[] = {
      {&song, "7.mp3", "7.mp3", "song/7", "res/song/7", "song/7/7.mp3"},
      {&cover, "7.jpg", "7.png", "song/7", "res/song/7", "song/7/7.jpg"},
      {&thumb, "7_title_ipad.jpg", "7_title_ipad.png", "song/7", "res/song/7", "song/7/7_title_ipad.jpg"},
      {&big, "7_title_140_90.jpg", "7_title_140_90.png", "song/7", "res/song/7", "song/7/7_title_140_90.jpg"},
      // A player's picture is stored under the MD5 digest of the open id.
      {&head, "7", "8f14e45fceea167a5a36dedd4bea2543.png", "UserIcon", "res/UserIcon", nullptr},
      {&item, "7", "7.png", "icon/item", "res/icon/item", nullptr},
  };
  const std::string songRes = GameConfig::GetInstance()->GetSongResUrl();
  EXPECT_EQ(songRes, "http://127.0.0.1:39102/res/");
  for (const Case& c : cases) {
    c.file->SetName("7");
    // The song kinds get a stored address too, and have to ignore it and build theirs from the
    // name. The player and item pictures, with a null tail in the table, have to return it
    // unchanged.
    c.file->SetRemoteUrl("http://127.0.0.1/stored.png");
    SCOPED_TRACE(c.localName);
    EXPECT_EQ(c.file->GetRemoteFileName(), c.remoteName);
    EXPECT_EQ(c.file->GetLocalFileName(), c.localName);
    EXPECT_EQ(c.file->GetSubFolder(), c.subFolder);
    EXPECT_EQ(c.file->GetDownloadFolder(), c.downloadFolder);
    EXPECT_EQ(c.file->GetLocalPath(), Caches() + "/" + c.subFolder + "/" + c.localName);
    EXPECT_EQ(c.file->GetRemoteUrl(),
              c.remoteUrlTail ? songRes + c.remoteUrlTail : std::string("http://127.0.0.1/stored.png"));
  }
  EXPECT_EQ(DF::InfoOf(DF::Kind::kProfile).width, 64);
  EXPECT_EQ(DF::InfoOf(DF::Kind::kSongCoverThumb).priority, 1);
  EXPECT_EQ(DF::InfoOf(DF::Kind::kSongCoverBigThumb).priority, 1);
  EXPECT_EQ(DF::InfoOf(DF::Kind::kSong).priority, 0);
}

// Files queued with the real download manager on a fake platform.
class StartDownloadTest : public DownloadFileTest {
 protected:
  void SetUp() override {
    manager_->SetPlatformForTesting(&platform_);
    manager_->ResetForTesting();
  }
  // The manager is reset while the fake is still attached, and the pointer is cleared after that:
  // platform_ dies with this fixture, whereas the manager is a singleton that lives on into the
  // next test.
  void TearDown() override {
    manager_->ResetForTesting();
    manager_->SetPlatformForTesting(nullptr);
  }
  size_t Queued() const { return manager_->QueuedCount(0) + manager_->QueuedCount(1) + manager_->QueuedCount(2); }

  struct Counter : DownResultHandler {
    void OnFinish(const std::string&) override { ++calls; }
    void OnError(const std::string&) override { ++calls; }
    void OnFileError(const std::string&) override { ++calls; }
    int calls = 0;
  };
  DownloadManager* manager_ = DownloadManager::GetInstance();
  lbtest::FakePlatformDownloader platform_;
};

TEST_F(StartDownloadTest, QueuesWithTheKindsPriorityAndSize) {
  Counter a;
  DF::Profile head;
  head.SetName("7");
  head.StartDownload(&a);  // no address yet
  EXPECT_EQ(Queued(), 0u);
  head.SetRemoteUrl("http://127.0.0.1:1/head/7.png");
  head.StartDownload(&a);
  ASSERT_EQ(manager_->QueuedCount(0), 1u);
  // Update starts the queued request, which makes it the one Running() describes. The 64 by 64
  // size comes from the kind, as nothing here sets it.
  manager_->Update();
  EXPECT_EQ(manager_->Running().width, 64);
  EXPECT_EQ(manager_->Running().height, 64);
  EXPECT_EQ(platform_.log, (std::vector<std::string>{"start res/UserIcon/8f14e45fceea167a5a36dedd4bea2543.png http://127.0.0.1:1/head/7.png"}));
}

// Both thumbs resolve to 7_title_ipad.png, so the second start joins the waiting request instead
// of adding an entry. One end of the transfer, reported under the stored .png name, then reaches
// both handlers, once each.
TEST_F(StartDownloadTest, TwoThumbsOfOneNameAreOneTransfer) {
  Counter a, b;
  DF::SongCoverThumb first, second;
  first.SetName("7");
  second.SetName("7");
  first.StartDownload(&a);
  second.StartDownload(&b);
  EXPECT_EQ(manager_->QueuedCount(1), 1u);
  manager_->Update();
  manager_->OnFinished("7_title_ipad.png");
  manager_->Update();
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(b.calls, 1);
  EXPECT_EQ(platform_.log.size(), 1u);
}

TEST_F(StartDownloadTest, StoredFilesAndUnsafeNamesQueueNothing) {
  Counter a;
  // This is the path DF::Song builds for the name "7", so StartDownload queues nothing. The
  // handler is not called either: a caller that wants to act on a stored file has to test
  // IsLocalFilePresent itself instead of waiting for OnFinish.
  dir_.Write("Library/Caches/res/song/7/7.mp3", "ID3");
  DF::Song stored;
  stored.SetName("7");
  stored.StartDownload(&a);
  lbtest::ScopedLogMute mute;
  const unsigned lines = lb::LogLineCount();
  DF::Song unsafe;
  unsafe.SetName("../7");
  unsafe.StartDownload(&a);
  EXPECT_EQ(lb::LogLineCount(), lines + 1);
  EXPECT_EQ(Queued(), 0u);
  for (int i = 0; i < 3; ++i) manager_->Update();
  EXPECT_EQ(a.calls, 0);
  EXPECT_TRUE(platform_.log.empty());
}

TEST_F(DownloadFileTest, PresenceFollowsTheStoredFile) {
  DF::Song song;
  song.SetName("first_light");
  EXPECT_FALSE(song.IsLocalFilePresent());
  dir_.Write("Library/Caches/res/song/first_light/first_light.mp3", "ID3");
  EXPECT_TRUE(song.IsLocalFilePresent());
}

TEST_F(DownloadFileTest, NamesThatAreNotOnePathComponentHaveNoPath) {
  lbtest::ScopedLogMute mute;
  dir_.Write("Library/Caches/res/song/x.mp3", "ID3");  // what "../x" would reach from song/..
  for (const char* name : {"", "..", ".", "a/b", "../x", "x/..", "/etc/passwd", "a\\b"}) {
    SCOPED_TRACE(name);
    DF::Song song;
    song.SetName(name);
    EXPECT_FALSE(song.HasSafeName());
    EXPECT_EQ(song.GetLocalPath(), "");
    EXPECT_FALSE(song.IsLocalFilePresent());
    PicDownload pic(PicDownload::kItemPic, name, nullptr);
    EXPECT_FALSE(pic.NeedsDownload());  // nothing could ever be stored for it
    EXPECT_FALSE(pic.IsFileReady());
  }
}

// An open id is the server's text: whatever it holds, the player's picture
// stays one file of its own in the picture folder.
TEST_F(DownloadFileTest, PlayerPicturesAreStoredUnderTheDigestOfTheOpenId) {
  std::set<std::string> paths;
  // Names that DF::Song refuses, such as "../x", are valid here, since the digest and not the id
  // goes into the path. The id of 100 characters shows that the file name keeps its length however
  // long the id is.
  for (const std::string& id : std::vector<std::string>{"../x", "a/b", "/etc/passwd", "..", std::string(100, 'o'), "7"}) {
    DF::Profile head;
    head.SetName(id);
    const std::string path = head.GetLocalPath();
    SCOPED_TRACE(id);
    ASSERT_EQ(path.rfind(Caches() + "/UserIcon/", 0), 0u);
    // 10 is the length of "/UserIcon/", both slashes included.
    const std::string file = path.substr(Caches().size() + 10);
    EXPECT_EQ(file.size(), 32u + 4u) << "32 hex digits and .png";
    // The first character that is not a lower-case hex digit must be at index 32, the dot of
    // ".png" directly after the digest.
    EXPECT_EQ(file.find_first_not_of("0123456789abcdef"), 32u);
    paths.insert(path);
  }
  EXPECT_EQ(paths.size(), 6u) << "different ids, different files";
  DF::Profile none;
  EXPECT_EQ(none.GetLocalPath(), "") << "no id, no file";
}

TEST_F(DownloadFileTest, UnknownPictureKindsHaveNoFile) {
  for (int32_t kind : {-1, 5, 99}) {
    PicDownload pic(kind, "7", nullptr);
    EXPECT_EQ(pic.GetFile(), nullptr);
    // Unlike an unsafe name, an unknown kind answers true here although it has no file object, so
    // code that goes on to download must check GetFile() for null first.
    EXPECT_TRUE(pic.NeedsDownload());
    EXPECT_FALSE(pic.IsFileReady());
    EXPECT_FALSE(pic.ApplyPicture());
    EXPECT_STREQ(pic.GetKindName(), "");
  }
  const char* names[] = {"playerTitle", "", "SongTitle", "SongCoverBigThumb", "ItempPic"};
  for (int32_t kind = 0; kind < 5; ++kind) EXPECT_STREQ(PicDownload(kind, "7", nullptr).GetKindName(), names[kind]);
}

// A list box with two rows, each holding a panel with a picture.
class PictureRowsTest : public DownloadFileTest {
 protected:
  // Builds list, row, panel and picture. The picture sits a level below its row, so a request has
  // to find the row through the panel, not as the direct parent. Row 1 gets a panel but no
  // picture.
  void SetUp() override {
    list_ = new MYUI::ListBoxAdv();
    for (auto*& row : rows_) {
      row = new MYUI::ListBoxAdvItem();
      auto* panel = new MYUI::Panel();
      row->AddChild(panel, 1);
      list_->AddChild(row, 1);
    }
    picture_ = new MYUI::Picture();
    rows_[0]->Children[0]->AddChild(picture_, 1);
  }
  void TearDown() override {
    // Destroying the list takes its rows, panels and picture along. A row removed from the list is
    // no longer reached that way and is handed to loose_; a test that destroys the list itself
    // clears list_, so it is not destroyed twice.
    if (list_) list_->Destroy();
    if (loose_) loose_->Destroy();
  }
  MYUI::ListBoxAdv* list_ = nullptr;
  MYUI::ListBoxAdvItem* rows_[2] = {};
  MYUI::Picture* picture_ = nullptr;
  MYUI::Control* loose_ = nullptr;
};

TEST_F(PictureRowsTest, APictureInARowLivesWhileItsRowStaysInTheList) {
  PicDownload pic(PicDownload::kSongTitle, "7", picture_);
  EXPECT_TRUE(pic.IsControlAlive());
  PicDownload copy(pic);
  EXPECT_TRUE(copy.IsControlAlive());

  // Moved to the other row (the list recycles its rows): not this request's
  // picture any more.
  rows_[0]->Children[0]->RemoveChild(picture_, 0);
  rows_[1]->AddChild(picture_, 1);
  EXPECT_FALSE(pic.IsControlAlive());
  rows_[1]->RemoveChild(picture_, 0);
  rows_[0]->Children[0]->AddChild(picture_, 1);
  // Back under its first row the request is alive again: liveness is worked out from where the
  // control is now, and an earlier false is not kept.
  EXPECT_TRUE(pic.IsControlAlive());

  // The row taken out of the list: the request and a copy made afterwards
  // both stay dead, though the copy would find no row to bind now.
  list_->RemoveChild(rows_[0], 0);
  loose_ = rows_[0];
  EXPECT_FALSE(pic.IsControlAlive());
  // The copy has to take over the row remembered by the request it copies. Binding afresh would
  // find the picture in no list and, like the picture without a list in the next test, call it
  // alive.
  PicDownload late(pic);
  EXPECT_FALSE(late.IsControlAlive());
  EXPECT_FALSE(late.ApplyPicture());
}

TEST_F(PictureRowsTest, ADestroyedPictureIsNeverReached) {
  auto* alone = new MYUI::Picture();
  PicDownload free(PicDownload::kItemPic, "7", alone);
  PicDownload inRow(PicDownload::kItemPic, "7", picture_);
  EXPECT_TRUE(free.IsControlAlive());  // in no list: alive while it exists
  alone->Destroy();
  EXPECT_FALSE(free.IsControlAlive());
  EXPECT_EQ(free.GetControl(), nullptr);
  list_->Destroy();
  list_ = nullptr;
  EXPECT_FALSE(inRow.IsControlAlive());
  EXPECT_EQ(inRow.GetControl(), nullptr);
  EXPECT_FALSE(PicDownload(PicDownload::kItemPic, "7", nullptr).IsControlAlive());
}

TEST_F(PictureRowsTest, RequestsAreEqualByKindControlNameAndAddress) {
  PicDownload a(PicDownload::kProfile, "7", picture_);
  PicDownload b(a);
  EXPECT_TRUE(a == b);
  // The address is changed through b's file and a stops being equal: the copy has its own file
  // object, so a keeps the address it had.
  b.GetFile()->SetRemoteUrl("http://127.0.0.1/h.png");
  EXPECT_FALSE(a == b);
  // Both temporaries are compared with a, whose address is untouched, so each differs from it in
  // one thing: the name, then the kind.
  EXPECT_FALSE(a == PicDownload(PicDownload::kProfile, "8", picture_));
  EXPECT_FALSE(a == PicDownload(PicDownload::kItemPic, "7", picture_));
  PicDownload c(PicDownload::kProfile, "9", nullptr);
  c = b;
  EXPECT_TRUE(c == b);
  EXPECT_NE(c.GetFile(), b.GetFile());  // its own file object
}

// Pictures need the GL context for their textures.
class PictureApplyTest : public lbtest::GlTest {
 protected:
  lbtest::TempDir dir_;
  lbtest::ScopedFolders folders_{"", dir_.path()};

  std::string StorePng(const std::string& rel, int w, int h) {
    lb::FrameImage image;
    image.width = w;
    image.height = h;
    image.rgba.assign(size_t(w) * h * 4, 0xC0);
    const std::string path = dir_.path() + "/Library/Caches/res/" + rel;
    lb::MakeDirs(path.substr(0, path.rfind('/')));
    // EXPECT and not ASSERT, since ASSERT returns without a value and does not compile in a
    // function that returns a string.
    EXPECT_TRUE(lb::WritePng(path, image));
    return path;
  }
};

// A control that counts how often it is told to redraw.
class CountingPicture : public MYUI::Picture {
 public:
  void Invalidate() override {
    ++invalidated;
    MYUI::Picture::Invalidate();
  }
  int invalidated = 0;
};

TEST_F(PictureApplyTest, AStoredPictureIsSetOnce) {
  auto* control = new CountingPicture();
  PicDownload pic(PicDownload::kSongTitle, "7", control);
  EXPECT_FALSE(pic.ApplyPicture());  // not stored yet
  EXPECT_TRUE(control->BackImageA.IsEmpty());
  StorePng("song/7/7_title_ipad.png", 60, 40);
  EXPECT_TRUE(pic.IsFileReady());
  EXPECT_FALSE(pic.NeedsDownload());
  // Earlier steps may already have invalidated the control, so the checks below compare with this
  // count rather than with zero.
  const int before = control->invalidated;
  ASSERT_TRUE(pic.ApplyPicture());
  ASSERT_FALSE(control->BackImageA.IsEmpty());
  EXPECT_EQ(control->BackImageA.FrameSize().width, 60);
  const auto* frame = control->BackImageA.frame;
  EXPECT_EQ(control->invalidated, before + 1);
  // A second ApplyPicture reports success but keeps the same frame and asks for no redraw, so it
  // may be repeated freely.
  EXPECT_TRUE(pic.ApplyPicture());
  EXPECT_EQ(control->BackImageA.frame, frame);
  EXPECT_EQ(control->invalidated, before + 1);
  control->Destroy();
}

TEST_F(PictureApplyTest, APictureThatDoesNotDecodeLeavesTheControlAsItWas) {
  lbtest::ScopedLogMute mute;
  auto* control = new MYUI::Picture();
  const std::string good = StorePng("icon/item/1.png", 8, 8);
  PicDownload first(PicDownload::kItemPic, "1", control);
  ASSERT_TRUE(first.ApplyPicture());
  const auto* shown = control->BackImageA.frame;
  dir_.Write("Library/Caches/res/icon/item/2.png", "not a picture at all");
  PicDownload second(PicDownload::kItemPic, "2", control);
  // Readiness means that the file is there, not that it decodes; a broken file shows in
  // ApplyPicture, which returns false.
  EXPECT_TRUE(second.IsFileReady());
  EXPECT_FALSE(second.ApplyPicture());
  EXPECT_EQ(control->BackImageA.frame, shown);
  control->Destroy();
}

}  // namespace
