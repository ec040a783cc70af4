// Icons fetched from tools/localserver through the real download manager
// and platform downloader: one transfer per icon however many rows ask,
// stored where the next request finds them, covers fetched as JPEG and
// stored as PNG, failures that end the task.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/event_manager.h"
#include "core/file_download.h"
#include "core/native_alert.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/table_reader.h"
#include "platform/http.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "screenbase/icon_manager.h"
#include "support/gl_fixture.h"
#include "support/local_server.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"
#include "ui/label.h"

namespace {

using GamePlay::DownloadManager;
using GamePlay::GameConfig;
using GamePlay::IconManager;

class IconDownload : public lbtest::GlTest {
 protected:
  void SetUp() override {
    lbtest::GlTest::SetUp();
    if (IsSkipped()) return;
    EventManager::GetInstance()->ClearQueueForTesting();
    server_ = std::make_unique<lbtest::LocalServerProcess>();
    ASSERT_TRUE(server_->Ready());
    // The game finds this server through its own GameConfig.xml in
    // Upgrade; the song resource path comes with the served settings.
    game_.Write("Documents/Upgrade/GameConfig.xml", server_->GameConfigXml(LANEBEAT_BUNDLE_DIR));
    ASSERT_TRUE(GameConfig::GetInstance()->LoadAll());
    ASSERT_TRUE(GameConfig::GetInstance()->ReadGameInfo(std::string(LANEBEAT_BINARY_DIR) +
                                                        "/server/http/config/GameCfg.xml"));
    GamePlay::SongCatalog::GetInstance();  // it reads the song tables as they load
    reader_ = std::make_unique<GamePlay::TableReader>(nullptr);
    reader_->LoadAllTables();  // the buy list and the songs
    DownloadManager::GetInstance()->ResetForTesting();
    FileDownload::SetListener(DownloadManager::GetInstance());
  }
  void TearDown() override {
    if (!IsSkipped()) {
      for (MYUI::Picture* p : pictures_) p->Destroy();
      DownloadManager::GetInstance()->CancelAll();
      DownloadManager::GetInstance()->ResetForTesting();
      FileDownload::SetListener(nullptr);
      reader_.reset();
      GamePlay::SongCatalog::GetInstance()->ResetForTesting();
      server_.reset();
      NativeAlert::ResetForTesting();
      GameConfig::GetInstance()->LoadAll();
      GamePlay::TableReader::ResetLoadedOnceForTesting();
      EventManager::GetInstance()->ClearQueueForTesting();
    }
    lbtest::GlTest::TearDown();
  }

  MYUI::Picture* NewPicture() {
    pictures_.push_back(new MYUI::Picture());
    return pictures_.back();
  }
  // Frames until no icon is on its way (the manager idle and no task left).
  void RunUntilSettled() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    DownloadManager* m = DownloadManager::GetInstance();
    while (std::chrono::steady_clock::now() < deadline) {
      lb::http::Pump();
      m->Update(16);
      if (IconManager::GetInstance()->TaskCount() == 0 && !m->IsBusy()) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    FAIL() << "icons still on their way\n" << server_->Output();
  }
  // Requests of `path` answered with a status that starts with `status`
  // (the downloader asks with a range: 206), counted once the server has
  // logged the `expected` ones: it logs a request after its answer went,
  // so the game may have taken the answer first.
  size_t Served(const std::string& path, size_t expected, const char* status = "20") const {
    const std::string line = "http GET /" + path + " " + status;
    server_->WaitFor(line, expected);
    const std::string log = server_->Output();
    size_t n = 0;
    for (size_t at = 0; (at = log.find(line, at)) != std::string::npos; ++at) ++n;
    return n;
  }
  std::string Stored(const std::string& rel) const { return GetCachesPath() + "/res/" + rel; }

  lbtest::TempDir game_;
  lbtest::ScopedFolders folders_{LANEBEAT_BUNDLE_DIR, game_.path()};
  lbtest::ScopedLogMute mute_;
  std::unique_ptr<lbtest::LocalServerProcess> server_;
  std::unique_ptr<GamePlay::TableReader> reader_;
  std::vector<MYUI::Picture*> pictures_;
};

TEST_F(IconDownload, RowsAskingOneIconShareOneTransfer) {
  IconManager* icons = IconManager::GetInstance();
  MYUI::Picture* first = NewPicture();
  MYUI::Picture* second = NewPicture();
  icons->RequestIcon(5, 1001, first);
  icons->RequestIcon(5, 1001, second);
  icons->RequestIcon(5, 1001, first);  // the same control again: filled once
  EXPECT_EQ(icons->TaskCount(), 1u);
  RunUntilSettled();
  EXPECT_EQ(Served("res/icon/item/7.png", 1), 1u);
  EXPECT_FALSE(first->BackImageA.IsEmpty());
  EXPECT_EQ(first->BackImageA.frame, second->BackImageA.frame);
  EXPECT_EQ(first->BackImageA.FrameSize().width, 64);

  // Stored now: the next request fills at once and fetches nothing.
  MYUI::Picture* third = NewPicture();
  icons->RequestIcon(5, 1001, third);
  EXPECT_EQ(icons->TaskCount(), 0u);
  EXPECT_EQ(third->BackImageA.frame, first->BackImageA.frame);
  RunUntilSettled();
  EXPECT_EQ(Served("res/icon/item/7.png", 1), 1u);
}

TEST_F(IconDownload, EachKindIsFetchedFromItsFolderAndStoredAsPng) {
  IconManager* icons = IconManager::GetInstance();
  MYUI::Picture* wheel = NewPicture();
  MYUI::Picture* cover = NewPicture();
  icons->RequestIcon(4, 7, wheel);
  icons->RequestIcon(3, 1, cover);  // song 1, first_light
  RunUntilSettled();
  EXPECT_EQ(Served("res/icon/luckyturn/7.png", 1), 1u);
  EXPECT_EQ(Served("res/song/first_light/first_light.jpg", 1), 1u);
  EXPECT_TRUE(lb::IsRegularFile(Stored("icon/luckyturn/7.png")));
  // The cover came as a JPEG and lies as a PNG picture of its own size.
  const std::string png = lbtest::ReadFile(Stored("song/first_light/first_light.png"));
  ASSERT_GE(png.size(), 8u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_FALSE(wheel->BackImageA.IsEmpty());
  ASSERT_FALSE(cover->BackImageA.IsEmpty());
  EXPECT_EQ(cover->BackImageA.FrameSize().width, 256);
  EXPECT_EQ(cover->BackImageA.FrameSize().height, 160);
}

TEST_F(IconDownload, AFailedDownloadEndsTheTaskAndTheNextRequestFetchesAgain) {
  IconManager* icons = IconManager::GetInstance();
  MYUI::Picture* picture = NewPicture();
  icons->RequestIcon(4, 99, picture);  // the server has no wheel icon 99
  RunUntilSettled();
  EXPECT_EQ(Served("res/icon/luckyturn/99.png", 2, "404"), 2u) << "two attempts";
  EXPECT_FALSE(icons->HasTask(4, 99));
  EXPECT_TRUE(picture->BackImageA.IsEmpty());
  icons->RequestIcon(4, 99, picture);
  EXPECT_TRUE(icons->HasTask(4, 99));
  RunUntilSettled();
  EXPECT_EQ(Served("res/icon/luckyturn/99.png", 4, "404"), 4u);
}

TEST_F(IconDownload, AControlDestroyedWhileItsIconTravelsIsLeftAlone) {
  IconManager* icons = IconManager::GetInstance();
  auto* gone = new MYUI::Picture();
  MYUI::Picture* stays = NewPicture();
  icons->RequestIcon(5, 1001, gone);
  icons->RequestIcon(5, 1001, stays);
  gone->Destroy();  // its screen closed
  RunUntilSettled();
  EXPECT_FALSE(stays->BackImageA.IsEmpty());
}

}  // namespace
