// The start-up stage fetches the server settings from the local server:
// a good file replaces the kept one and starts the table update; a bad
// fetch never replaces a good copy; without any readable copy start-up
// stops with alert 11; a refresh that fails keeps what is in use.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/event_manager.h"
#include "core/native_alert.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/table_reader.h"
#include "platform/http.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "screens/login/zr_logo.h"
#include "support/local_server.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

using GamePlay::DownloadManager;
using GamePlay::GameConfig;

// Runs the real settings download against a server process of its own. Two folders matter: game_
// is the game's data, tree_ is what the server hands out. The singletons used here outlive the
// test, so TearDown resets them.
class StartUpSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    // What earlier tests of this process queued is not this test's.
    EventManager::GetInstance()->ClearQueueForTesting();
    folders_ = std::make_unique<lbtest::ScopedFolders>(LANEBEAT_BUNDLE_DIR, game_.path());
    // The built server's table update, so a read settings file starts one
    // that ends well.
    const std::string built = std::string(LANEBEAT_BINARY_DIR) + "/server/http/";
    // config/GameCfg.xml is left out on purpose: each test serves its own, or none.
    for (const char* f : {"table/Table.zip", "table/TableIdxNew.xml", "tablecom/TableComBin.zip",
                          "tablecom/TableComIdxNew.xml", "res/MD5List.zip"})
      tree_.Write(std::string("http/") + f, lbtest::ReadFile(built + f));
    ASSERT_TRUE(lb::EnsureDataFolders());
    server_ = std::make_unique<lbtest::LocalServerProcess>(std::vector<std::string>{"--data", tree_.path()});
    ASSERT_TRUE(server_->Ready());
    // The server has to be ready first, because this file tells the game where to find it, and
    // LoadAll then reads it.
    game_.Write("Documents/Upgrade/GameConfig.xml", server_->GameConfigXml(LANEBEAT_BUNDLE_DIR));
    ASSERT_TRUE(GameConfig::GetInstance()->LoadAll());
    GamePlay::TableReader::ResetLoadedOnceForTesting();
    reader_ = std::make_unique<GamePlay::TableReader>(nullptr);
    logo_ = std::make_unique<GamePlay::ZRLogo>(nullptr);
    DownloadManager::GetInstance()->ResetForTesting();
    FileDownload::SetListener(DownloadManager::GetInstance());
    NativeAlert::ResetForTesting();
  }
  void TearDown() override {
    // Downloads are stopped before the listener, the logo, the reader and the server they work
    // with go away.
    DownloadManager::GetInstance()->CancelAll();
    DownloadManager::GetInstance()->ResetForTesting();
    FileDownload::SetListener(nullptr);
    logo_.reset();
    reader_.reset();
    server_.reset();
    NativeAlert::ResetForTesting();
    folders_.reset();
    // Comes after the folders are put back, so the shared settings are read from there and not
    // from this test's folder.
    GameConfig::GetInstance()->LoadAll();
    GamePlay::TableReader::ResetLoadedOnceForTesting();
    EventManager::GetInstance()->ClearQueueForTesting();
  }
  // The running server reads from this tree, so a new body counts from the next fetch on.
  void Serve(const std::string& body) { tree_.Write("http/config/GameCfg.xml", body); }
  // Puts a copy where an earlier successful fetch would have left it.
  void Keep(const std::string& body) { game_.Write("Library/Caches/res/GameCfg.xml", body); }
  std::string Kept() const { return lbtest::ReadFile(game_.path() + "/Library/Caches/res/GameCfg.xml"); }
  // One fetch of the settings, pumped until its outcome is handled.
  void Fetch() {
    logo_->StartConfigDownload();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      lb::http::Pump();
      DownloadManager::GetInstance()->Update(16);
      // Both must hold: nothing under way and nothing waiting in the queue. A fetch that never
      // gets there fails after 20 seconds with the server's log.
      if (!DownloadManager::GetInstance()->IsBusy() && DownloadManager::GetInstance()->QueuedCount(2) == 0) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    FAIL() << server_->Output();
  }
  // These paths match the files SetUp copies into the tree, so the table update that follows a
  // good read finds them.
  static constexpr const char* kTables = "<HttpTablePath>table/</HttpTablePath><HttpTableComPath>tablecom/</HttpTableComPath><HttpSongResPath>res/</HttpSongResPath>";
  // Complete settings that differ only in the port, so the port read back tells which copy is in
  // use.
  static std::string Settings(int port) {
    return std::string("<GameInfo>") + kTables + "<ServerIPLumo>127.0.0.1</ServerIPLumo><ServerPortLumo>" +
           std::to_string(port) + "</ServerPortLumo></GameInfo>";
  }

  lbtest::TempDir game_, tree_;
  lbtest::ScopedLogMute mute_;
  std::unique_ptr<lbtest::ScopedFolders> folders_;
  std::unique_ptr<lbtest::LocalServerProcess> server_;
  std::unique_ptr<GamePlay::TableReader> reader_;
  std::unique_ptr<GamePlay::ZRLogo> logo_;
};

TEST_F(StartUpSettings, AGoodFetchIsKeptReadAndStartsTheTableUpdate) {
  // The server replaces the @...@ marks with its own ports when it hands the file out.
  Serve(std::string("<GameInfo>") + kTables +
        "<ServerIPLumo>127.0.0.1</ServerIPLumo><ServerPortLumo>@GAME_PORT@</ServerPortLumo>"
        "<NotifyServerPort>@NOTIFY_PORT@</NotifyServerPort></GameInfo>");
  Fetch();
  EXPECT_EQ(NativeAlert::PendingCount(), 0u);
  EXPECT_EQ(GameConfig::GetInstance()->GetServerPort(GamePlay::kPlatformLumo), server_->GamePort())
      << "the server filled in its own ports";
  EXPECT_EQ(GameConfig::GetInstance()->GetNotifyServerPort(), server_->NotifyPort());
  EXPECT_NE(Kept().find("<ServerPortLumo>"), std::string::npos) << "moved over the kept file";
  // An accepted fetch leaves one file: the new text is in GameCfg.xml and nothing stays behind
  // under the other name.
  EXPECT_FALSE(lb::IsRegularFile(game_.path() + "/Library/Caches/res/GameCfgNew.xml"));
  EXPECT_NE(server_->Output().find("GET /table/TableIdxNew.xml"), std::string::npos) << "the table update started";
}

TEST_F(StartUpSettings, WithoutAReadableCopyStartUpStops) {
  const struct {
    const char* what;
    const char* served;  // null: not there (404)
  } cases[] = {{"not XML", "<GameInfo><Serv"}, {"another root", "<Other/>"}, {"missing", nullptr}};
  for (const auto& c : cases) {
    // Without this the alert of the round before would be counted again.
    NativeAlert::ResetForTesting();
    if (c.served) Serve(c.served);
    else std::remove((tree_.path() + "/http/config/GameCfg.xml").c_str());
    Fetch();
    EXPECT_EQ(NativeAlert::PendingCount(), 1u) << c.what << ": alert 11";
    // Also keeps the rounds apart: a bad file kept here would be the next round's copy.
    EXPECT_FALSE(lb::IsRegularFile(game_.path() + "/Library/Caches/res/GameCfg.xml")) << c.what;
  }
}

TEST_F(StartUpSettings, ABadFetchNeverReplacesAGoodCopy) {
  // Only the kept copy has port 4242, so reading 4242 back proves that the settings came from it.
  Keep(Settings(4242));
  Serve("<GameInfo><Serv");
  Fetch();
  EXPECT_EQ(NativeAlert::PendingCount(), 0u) << "the kept copy will do";
  EXPECT_EQ(GameConfig::GetInstance()->GetServerPort(GamePlay::kPlatformLumo), 4242);
  EXPECT_EQ(Kept(), Settings(4242));

  // Once read, a refresh that fails keeps the settings in use, silently.
  Serve("not xml");
  // Two failing refreshes in a row, a body that is not XML and then a missing file; the checks
  // after them cover both.
  Fetch();
  std::remove((tree_.path() + "/http/config/GameCfg.xml").c_str());
  Fetch();
  EXPECT_EQ(NativeAlert::PendingCount(), 0u);
  EXPECT_EQ(GameConfig::GetInstance()->GetServerPort(GamePlay::kPlatformLumo), 4242);
  EXPECT_EQ(Kept(), Settings(4242));
  // The failures must not block later refreshes: port 4343 replaces 4242 as soon as a good file is
  // served.
  Serve(Settings(4343));
  Fetch();
  EXPECT_EQ(GameConfig::GetInstance()->GetServerPort(GamePlay::kPlatformLumo), 4343) << "a good refresh applies";
}

}  // namespace
