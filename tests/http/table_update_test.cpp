// The road on which the game loads its tables: the start-up stage fetches
// the server settings from the local server, reads them and starts the
// table update, which fetches the new indexes and the archives that are
// newer, unpacks them and reloads the tables once.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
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
#include "support/temp_dir.h"
#include "support/zip_writer.h"

namespace {

using GamePlay::DownloadManager;
using GamePlay::GameConfig;
using GamePlay::TableReader;

class Loaded : public EventManagerHandler {
 public:
  void OnEvent(int id) override {
    if (id == GameEvent::kTablesLoaded) ++tablesLoaded;
    if (id == GameEvent::kTableDownloadFailed) ++failed;
  }
  int tablesLoaded = 0, failed = 0;
};

// The built server's new index (every table with WebPrior) at `version`.
std::string IndexXml(int version) {
  const std::string built =
      lbtest::ReadFile(std::string(LANEBEAT_BINARY_DIR) + "/server/http/table/TableIdxNew.xml");
  return std::regex_replace(built, std::regex("<ver>[0-9]*</ver>"), "<ver>" + std::to_string(version) + "</ver>");
}

class TableUpdate : public ::testing::Test {
 protected:
  void SetUp() override {
    lb::SetLogMuted(true);
    // Events earlier tests of this process queued would count here.
    EventManager::GetInstance()->ClearQueueForTesting();
    savedData_ = lb::DataDir();
    savedBundle_ = lb::BundleDir();
    lb::SetDataDir(game_.path());
    lb::SetBundleDir(LANEBEAT_BUNDLE_DIR);
    // The served tree: the built one's table update and settings, with new
    // indexes the test writes.
    const std::string built = std::string(LANEBEAT_BINARY_DIR) + "/server/http/";
    for (const char* f : {"table/Table.zip", "tablecom/TableComBin.zip", "config/GameCfg.xml", "res/MD5List.zip"})
      tree_.Write(std::string("http/") + f, lbtest::ReadFile(built + f));
    SetServedVersions(1, 1);
    server_ = std::make_unique<lbtest::LocalServerProcess>(std::vector<std::string>{"--data", tree_.path()});
    ASSERT_TRUE(server_->Ready());
    // The game finds this server through its own GameConfig.xml in Upgrade.
    game_.Write("Documents/Upgrade/GameConfig.xml", server_->GameConfigXml(LANEBEAT_BUNDLE_DIR));
    ASSERT_TRUE(GameConfig::GetInstance()->LoadAll());
    ASSERT_EQ(GameConfig::GetInstance()->GetHttpURL(), server_->HttpBase());
    TableReader::ResetLoadedOnceForTesting();
    reader_ = std::make_unique<TableReader>(nullptr);
    logo_ = std::make_unique<GamePlay::ZRLogo>(nullptr);
    DownloadManager::GetInstance()->ResetForTesting();
    FileDownload::SetListener(DownloadManager::GetInstance());
    // Events an earlier test left queued are not this test's to count.
    EventManager::GetInstance()->Update();
    EventManager::GetInstance()->AddHandler(&loaded_);
  }
  void TearDown() override {
    EventManager::GetInstance()->RemoveHandler(&loaded_);
    DownloadManager::GetInstance()->CancelAll();
    DownloadManager::GetInstance()->ResetForTesting();
    FileDownload::SetListener(nullptr);
    logo_.reset();
    reader_.reset();
    server_.reset();
    NativeAlert::ResetForTesting();
    lb::SetDataDir(savedData_);
    lb::SetBundleDir(savedBundle_);
    GameConfig::GetInstance()->LoadAll();
    TableReader::ResetLoadedOnceForTesting();
    EventManager::GetInstance()->ClearQueueForTesting();
    lb::SetLogMuted(false);
  }
  void SetServedVersions(int table, int common) {
    tree_.Write("http/table/TableIdxNew.xml", IndexXml(table));
    tree_.Write("http/tablecom/TableComIdxNew.xml", IndexXml(common));
  }
  // One start of the game: the settings fetched, the update run to its end.
  void Start() {
    logo_->StartConfigDownload();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool settled = false;
    while (std::chrono::steady_clock::now() < deadline) {
      lb::http::Pump();
      DownloadManager::GetInstance()->Update(16);
      EventManager::GetInstance()->Update();
      DownloadManager* m = DownloadManager::GetInstance();
      if (reader_->IsUpdateChecked() && !m->IsBusy() && m->QueuedCount(2) == 0) {
        settled = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(settled) << server_->Output();
  }
  size_t Served(const std::string& path) const {
    const std::string log = server_->Output();
    const std::string line = "http GET /" + path + " 20";
    size_t n = 0;
    for (size_t at = 0; (at = log.find(line, at)) != std::string::npos; ++at) ++n;
    return n;
  }

  lbtest::TempDir game_, tree_;
  std::string savedData_, savedBundle_;
  std::unique_ptr<lbtest::LocalServerProcess> server_;
  std::unique_ptr<TableReader> reader_;
  std::unique_ptr<GamePlay::ZRLogo> logo_;
  Loaded loaded_;
};

TEST_F(TableUpdate, NewerTablesAreFetchedOnceAndReloadedOnce) {
  Start();
  EXPECT_EQ(Served("config/GameCfg.xml"), 1u);
  EXPECT_EQ(Served("table/Table.zip"), 1u);
  EXPECT_EQ(Served("tablecom/TableComBin.zip"), 1u);
  EXPECT_EQ(reader_->ReloadCount(), 1) << "one reload after both sides";
  EXPECT_EQ(loaded_.tablesLoaded, 2) << "the first load, then the reload";
  EXPECT_TRUE(lb::IsRegularFile(GetCachesPath() + "/res/TableIdx.xml")) << "unpacked";
  EXPECT_NE(reader_->TablePath(2).find("Library/Caches/res"), std::string::npos) << "read from the download";
  EXPECT_GT(reader_->GetRowCount(2), 0);

  // A second start with the same versions fetches and reloads nothing.
  Start();
  EXPECT_EQ(Served("table/Table.zip"), 1u);
  EXPECT_EQ(Served("tablecom/TableComBin.zip"), 1u);
  EXPECT_EQ(Served("table/TableIdxNew.xml"), 2u);
  EXPECT_EQ(reader_->ReloadCount(), 1);
  EXPECT_EQ(loaded_.tablesLoaded, 2);

  // Only the common side newer: one reload once both sides are done.
  SetServedVersions(1, 2);
  Start();
  EXPECT_EQ(Served("table/Table.zip"), 1u);
  EXPECT_EQ(Served("tablecom/TableComBin.zip"), 2u);
  EXPECT_EQ(reader_->ReloadCount(), 2);
  EXPECT_EQ(loaded_.tablesLoaded, 3);
}

TEST_F(TableUpdate, ABrokenArchiveKeepsTheTablesAndEndsTheSide) {
  tree_.Write("http/table/Table.zip", "PK\x03\x04 this archive is cut short");
  Start();
  EXPECT_EQ(loaded_.failed, 1) << "event 7";
  EXPECT_EQ(reader_->ReloadCount(), 1) << "the common archive still counts";
  EXPECT_TRUE(reader_->IsTableSideFinished());
  EXPECT_NE(reader_->TablePath(2).find(LANEBEAT_BUNDLE_DIR), std::string::npos) << "the bundle's tables stay";
}

TEST_F(TableUpdate, AnIndexThatDoesNotParseFetchesNothing) {
  tree_.Write("http/table/TableIdxNew.xml", "<TableCfg_Tab><TableCfg><ver>9</ver>");
  tree_.Write("http/tablecom/TableComIdxNew.xml", IndexXml(0));
  Start();
  EXPECT_EQ(Served("table/Table.zip"), 0u);
  EXPECT_EQ(Served("tablecom/TableComBin.zip"), 0u);
  EXPECT_EQ(reader_->ReloadCount(), 0);
  EXPECT_EQ(loaded_.tablesLoaded, 1);
}

}  // namespace

namespace {

TEST_F(TableUpdate, TheGameInformationComesWithTheTablesAndBringsTheMd5List) {
  Start();
  GameConfig* config = GameConfig::GetInstance();
  EXPECT_EQ(config->info.MD5Version, 1);
  EXPECT_EQ(config->GameInfoTextTable.count("LoadingTipPer1"), 1u);
  EXPECT_EQ(Served("res/MD5List.zip"), 1u);
  EXPECT_GT(config->MD5ListSize(), 1u) << "the fetched list was read";
  EXPECT_FALSE(config->IsTextEqual("first_light.mp3", "0123"));

  // The next start of the game: the tables and the game information come
  // from the caches folder, the list is already of the announced version.
  TableReader::ResetLoadedOnceForTesting();
  reader_ = std::make_unique<TableReader>(nullptr);
  Start();
  EXPECT_EQ(Served("res/MD5List.zip"), 1u) << "nothing fetched again";
  EXPECT_EQ(Served("table/Table.zip"), 1u);
  EXPECT_FALSE(config->IsMD5ListOutdated());
}

}  // namespace

namespace {

// The built table update's entries, as the served archive holds them.
std::vector<lbtest::ZipEntry> BuiltTableEntries() {
  std::vector<lbtest::ZipEntry> entries;
  const std::string work = std::string(LANEBEAT_BINARY_DIR) + "/server_work/table";
  for (const auto& e : std::filesystem::directory_iterator(work))
    entries.push_back({e.path().filename().string(), lbtest::ReadFile(e.path().string())});
  return entries;
}

TEST_F(TableUpdate, OnlyWhatTheIndexListsIsUnpacked) {
  std::vector<lbtest::ZipEntry> entries = BuiltTableEntries();
  entries.push_back({"intruder.bin", "not a table of this update"});
  entries.push_back({"Layout.uilayout", "<not/>"});
  ASSERT_TRUE(lbtest::MakeZip(tree_.path() + "/http/table/Table.zip", entries));
  Start();
  const std::string res = GetCachesPath() + "/res/";
  EXPECT_FALSE(lb::IsRegularFile(res + "intruder.bin"));
  EXPECT_FALSE(lb::IsRegularFile(res + "Layout.uilayout"));
  EXPECT_TRUE(lb::IsRegularFile(res + "vireo_txt_client.bin"));
  EXPECT_TRUE(lb::IsRegularFile(res + "GameInfo.xml")) << "listed by the index";
  EXPECT_EQ(reader_->ReloadCount(), 1);
  EXPECT_GT(reader_->GetRowCount(2), 0);
}

TEST_F(TableUpdate, ATableTheNextUpdateNoLongerListsIsRemoved) {
  Start();
  const std::string shares = GetCachesPath() + "/res/vireo_share_client.bin";
  ASSERT_TRUE(lb::IsRegularFile(shares));
  // Version 2 drops the share table from its index and its archive.
  const std::string index = std::regex_replace(
      IndexXml(2), std::regex("  <TableInfo>\\s*<TableName>vireo_share_client.xml</TableName>[^/]*</WebPrior>\\s*"
                 "(<MD5>[0-9a-f]*</MD5>\\s*)?</TableInfo>\\n"),
      "");
  ASSERT_EQ(index.find("vireo_share_client"), std::string::npos);
  std::vector<lbtest::ZipEntry> entries;
  for (lbtest::ZipEntry& e : BuiltTableEntries()) {
    if (e.name == "vireo_share_client.bin") continue;
    if (e.name == "TableIdx.xml") e.body = index;
    entries.push_back(e);
  }
  ASSERT_TRUE(lbtest::MakeZip(tree_.path() + "/http/table/Table.zip", entries));
  tree_.Write("http/table/TableIdxNew.xml", index);
  Start();
  EXPECT_FALSE(lb::IsRegularFile(shares));
  EXPECT_NE(reader_->TablePath(32).find(LANEBEAT_BUNDLE_DIR), std::string::npos) << "the bundle's table again";
  EXPECT_TRUE(lb::IsRegularFile(GetCachesPath() + "/res/vireo_txt_client.bin")) << "still listed, kept";
}

TEST_F(TableUpdate, AnArchiveThatUnpacksToAGigabyteIsRefusedWhole) {
  Start();  // version 1 unpacked: these are the tables to keep
  const std::string res = GetCachesPath() + "/res/";
  const std::string keptText = lbtest::ReadFile(res + "vireo_txt_client.bin");
  // About 1 MB that unpacks to 1 GB, beside tables that would be fine.
  std::vector<lbtest::ZipEntry> entries = BuiltTableEntries();
  entries.push_back({"vireo_song_client.bin", "", false, uint64_t{1} << 30});
  const std::string bomb = tree_.path() + "/http/table/Table.zip";
  ASSERT_TRUE(lbtest::MakeZip(bomb, entries));
  ASSERT_LT(std::filesystem::file_size(bomb), 2u << 20);
  SetServedVersions(2, 1);
  Start();
  EXPECT_EQ(loaded_.failed, 1) << "event 7";
  EXPECT_EQ(lbtest::ReadFile(res + "vireo_txt_client.bin"), keptText);
  EXPECT_LT(std::filesystem::file_size(res + "vireo_song_client.bin"), 1u << 20) << "nothing of it written";
  EXPECT_FALSE(lb::IsRegularFile(res + "Table.zip")) << "the refused archive is not kept";
  for (const auto& e : std::filesystem::directory_iterator(GetCachesPath()))
    EXPECT_NE(e.path().filename().string().rfind(".unzip-", 0), 0u) << "no half-unpacked folder left";
  // The kept tables still load, from the earlier update.
  TableReader::ResetLoadedOnceForTesting();
  reader_ = std::make_unique<TableReader>(nullptr);
  reader_->StartUpdate();
  EXPECT_NE(reader_->TablePath(2).find("Library/Caches/res"), std::string::npos);
  EXPECT_GT(reader_->GetRowCount(2), 0);
}

}  // namespace

namespace {

// What a start finds of a download the last one unpacked, by the damage
// done to it on disk.
std::string Damaged(const std::string& bytes, const std::string& how) {
  if (how == "truncated") return bytes.substr(0, bytes.size() / 2);
  if (how == "empty") return std::string();
  if (how == "one byte longer") return bytes + '\0';
  // Garbled: one byte in twenty changed past the table head, so the head
  // and the size still read.
  std::string out = bytes;
  for (size_t i = std::min<size_t>(140, out.size() / 2); i < out.size(); i += 20) out[i] = static_cast<char>(out[i] ^ 0x5a);
  return out;
}

// Downloads damaged on disk, several a start: each is set aside as ".bad",
// its archive fetched once more whatever the versions say, and it loads
// from the fresh copy; an archive that brings one damaged again is not
// fetched a third time, and the bundle's copy stands.
TEST_F(TableUpdate, ADamagedDownloadIsSetAsideAndFetchedAgain) {
  Start();
  ASSERT_EQ(Served("table/Table.zip"), 1u);
  const std::string res = GetCachesPath() + "/res/";
  const std::string work = std::string(LANEBEAT_BINARY_DIR) + "/server_work/table/";
  const struct {
    const char* file;
    int32_t table;
    const char* how;
  } starts[][4] = {
      {{"vireo_buynew_client.bin", 3, "garbled"},
       {"vireo_txt_client.bin", 2, "truncated"},
       {"vireo_share_client.bin", 32, "empty"},
       {"GameInfo.xml", 14, "truncated"}},
      {{"vireo_SysParam_client.bin", 23, "one byte longer"},
       {"vireo_song_client.bin", 12, "truncated"},
       {"GameInfo.xml", 14, "garbled"},
       {"vireo_buynew_client.bin", 3, "empty"}},
  };
  size_t archives = 1;
  for (const auto& damage : starts) {
    for (const auto& d : damage) {
      game_.Write(std::string("Library/Caches/res/") + d.file, Damaged(lbtest::ReadFile(work + d.file), d.how));
      std::remove((res + d.file + ".bad").c_str());
    }
    GameConfig::GetInstance()->info.MD5Version = 0;
    TableReader::ResetLoadedOnceForTesting();
    reader_ = std::make_unique<TableReader>(nullptr);
    Start();
    EXPECT_EQ(Served("table/Table.zip"), ++archives) << "one archive brings them all";
    for (const auto& d : damage) {
      SCOPED_TRACE(std::string(d.file) + " " + d.how);
      EXPECT_EQ(lbtest::ReadFile(res + d.file + ".bad"), Damaged(lbtest::ReadFile(work + d.file), d.how));
      EXPECT_EQ(lbtest::ReadFile(res + d.file), lbtest::ReadFile(work + d.file)) << "fetched again";
      if (d.table != 12 && d.table != 14) {
        EXPECT_GT(reader_->GetRowCount(d.table), 0);
      }
    }
    EXPECT_EQ(GameConfig::GetInstance()->info.MD5Version, 1) << "the game information read again";
    EXPECT_EQ(reader_->ReloadCount(), 1);
  }

  // The server's archive brings the text table damaged: fetched once more,
  // then the bundle's copy stands for the run.
  std::vector<lbtest::ZipEntry> entries = BuiltTableEntries();
  for (lbtest::ZipEntry& e : entries)
    if (e.name == "vireo_txt_client.bin") e.body = Damaged(e.body, "truncated");
  ASSERT_TRUE(lbtest::MakeZip(tree_.path() + "/http/table/Table.zip", entries));
  game_.Write("Library/Caches/res/vireo_txt_client.bin", "");
  TableReader::ResetLoadedOnceForTesting();
  reader_ = std::make_unique<TableReader>(nullptr);
  Start();
  EXPECT_EQ(Served("table/Table.zip"), ++archives);
  EXPECT_FALSE(lb::IsRegularFile(res + "vireo_txt_client.bin"));
  EXPECT_NE(reader_->TablePath(2).find(LANEBEAT_BUNDLE_DIR), std::string::npos) << "the bundle's table";
  EXPECT_GT(reader_->GetRowCount(2), 0);
  EXPECT_GT(reader_->GetRowCount(3), 0) << "the other tables of the archive stand";
  EXPECT_NE(reader_->TablePath(3).find("Library/Caches/res"), std::string::npos);
}

// A newer index names a table its archive lacks: the update goes in, that
// table comes from the bundle, and the log says which.
TEST_F(TableUpdate, AnIndexNamingATableItsArchiveLacksLosesNothingElse) {
  Start();
  const std::string res = GetCachesPath() + "/res/";
  std::vector<lbtest::ZipEntry> entries;
  for (lbtest::ZipEntry& e : BuiltTableEntries())
    if (e.name != "vireo_share_client.bin") entries.push_back(e);
  ASSERT_TRUE(lbtest::MakeZip(tree_.path() + "/http/table/Table.zip", entries));
  std::remove((res + "vireo_share_client.bin").c_str());
  SetServedVersions(2, 1);
  const int reloads = reader_->ReloadCount();
  lb::SetLogMuted(false);
  testing::internal::CaptureStdout();
  Start();
  const std::string out = testing::internal::GetCapturedStdout();
  lb::SetLogMuted(true);
  EXPECT_NE(out.find("TableIdxNew.xml lists vireo_share_client.bin, which Table.zip does not bring"), std::string::npos)
      << out;
  EXPECT_EQ(reader_->ReloadCount(), reloads + 1);
  EXPECT_NE(reader_->TablePath(32).find(LANEBEAT_BUNDLE_DIR), std::string::npos);
  EXPECT_GT(reader_->GetRowCount(32), 0);
  EXPECT_NE(reader_->TablePath(2).find("Library/Caches/res"), std::string::npos) << "the rest of the update";
}

}  // namespace
