// What the song road's screen tests share: the real stages of the road
// registered with the game object (and forgotten by the dispatcher and
// the event manager when the test ends), the alerts as the player would
// read them, and answering the newest alert.
#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/event_manager.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "engine/flash_display.h"
#include "engine/sprite_resource_list.h"
#include "fakes/fake_platform_downloader.h"
#include "fakes/recording_presenter.h"
#include "gameplay/chart/song_chart.h"
#include "net/protocol/bodies_161_216.h"
#include "net/protocol/core_bodies.h"
#include "net/request_sources.h"
#include "support/screen_test.h"

namespace lbtest {

class SongScreensTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    if (IsSkipped()) return;
    // The boards of the song screens (cover, energy icon) come from the
    // sprite resource list, read once for the process as the game does.
    static const bool resourcesRead = [] {
      SpriteResourceList* list = SpriteResourceList::GetInstance();
      list->rootFolder = "data/res/";
      return list->Load("data/config/SpriteConfig.xml") == 1;
    }();
    EXPECT_TRUE(resourcesRead);
    // The shipped configuration: the song pictures' server address.
    GamePlay::GameConfig::GetInstance()->LoadAll();
    NativeAlert::ResetForTesting();
    SetAlertPresenter(&alerts);
    GamePlay::DownloadManager::GetInstance()->ResetForTesting();
    GamePlay::DownloadManager::GetInstance()->SetPlatformForTesting(&downloads);
    // The builders queue only while connected; nothing sends the queue here.
    GamePlay::MessageManager::GetInstance()->m_bConnected = true;
    // The connection manager reads the chart through the request sources.
    GamePlay::SetRequestSources(&chartSources_);
    // No song data from another test.
    GivePlayerSongs({});
  }
  void TearDown() override {
    if (!IsSkipped()) {
      for (GamePlay::IStage* s : registered_) {
        GamePlay::MessageDispatcher::GetInstance()->UnregisterHandler(s);
        EventManager::GetInstance()->RemoveHandler(s);
        GamePlay::DownloadManager::GetInstance()->RemoveListener(s);
      }
      GamePlay::MessageManager::GetInstance()->m_bConnected = false;
      GivePlayerSongs({});
      GamePlay::SetRequestSources(nullptr);
      GamePlay::DownloadManager::GetInstance()->ResetForTesting();
      GamePlay::DownloadManager::GetInstance()->SetPlatformForTesting(nullptr);
      SetAlertPresenter(nullptr);
      NativeAlert::ResetForTesting();
    }
    ScreenTest::TearDown();
  }

  // A real stage, owned by the game object.
  template <class Stage>
  Stage* AddRealStage() {
    auto* stage = new Stage(game.get());
    registered_.push_back(stage);
    game->AddStage(stage);
    return stage;
  }

  // Presses button `index` of the newest alert (1 confirms a two-button
  // alert) and delivers the answer; the alert's id is what the game then
  // holds, before the owner clears it.
  int32_t AnswerAlert(int index) {
    NativeAlert::OnMsgBoxClick(index);
    const int32_t id = game->currentAlertId;
    EventManager::GetInstance()->Update();
    return id;
  }
  std::string LastAlert() const { return alerts.shown.empty() ? std::string() : alerts.shown.back(); }

  // A picture the local server serves under res/song/ (JPEG bytes).
  static std::string ServerSongPicture(const std::string& file) {
    std::ifstream in(std::string(LANEBEAT_BINARY_DIR) + "/server/http/res/song/" + file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  // The player's song data as the login answer brings it (the records,
  // the bought songs, the PaPa unlock) and the owned (song, level) pairs.
  struct PlayerSongs {
    std::vector<SongRecordInfo> records{};
    std::vector<uint16_t> bought{};
    bool modeUnlocked = false;
    std::vector<SongLevelInfo> owned{};
  };
  // Replaces the player's song data. The login answer applies its hidden
  // songs (none) to the catalogue, so give it before granting songs there.
  static void GivePlayerSongs(const PlayerSongs& songs) {
    auto* connection = GamePlay::MessageManager::GetInstance();
    connection->ClearSongList();
    MessageRecord answer;
    answer.head.msgId = 102;
    LoginResponse& login = answer.SetBody<LoginResponse>();
    login.player.songRecords.songs = songs.records;
    login.player.songRecords.songCount = static_cast<uint16_t>(songs.records.size());
    std::copy(songs.bought.begin(), songs.bought.end(), login.player.boughtSongs.songIds);
    login.player.boughtSongs.songCount = static_cast<uint16_t>(songs.bought.size());
    login.flag10 = songs.modeUnlocked ? 1 : 0;
    connection->SetLoginResponse(answer);
    OwnedSongLevelsNotify owned;
    owned.levels = songs.owned;
    owned.levelCount = static_cast<uint16_t>(songs.owned.size());
    connection->AddOwnedSongLevels(owned);
  }
  // One chart record of a song.
  static SongRecordInfo Record(uint16_t songId, uint8_t modeKey, uint8_t grade, uint32_t score = 500000,
                               uint8_t flag = 0) {
    SongRecordInfo r;
    r.songId = songId;
    r.playCount = 1;
    r.chartCount = 1;
    r.charts[0].modeKey = modeKey;
    r.charts[0].grade = grade;
    r.charts[0].score = score;
    r.charts[0].flag = flag;
    return r;
  }

  RecordingPresenter alerts;
  FakePlatformDownloader downloads;

 private:
  // The chart state as the game's request sources give it.
  struct ChartSources : GamePlay::RequestSources {
    int32_t ChartKeyMode() const override { return GamePlay::SongChart::GetInstance()->keyMode; }
    int32_t ChartDifficulty() const override { return GamePlay::SongChart::GetInstance()->difficulty; }
  };
  ChartSources chartSources_;
  std::vector<GamePlay::IStage*> registered_;
};

// One song of a test's table 12.
struct Song {
  int id = 0;
  std::string name{};
  std::string artist = "Test Band";
  bool active = false, listed = true, boughtOnly = false;
  uint32_t key = 0;
  int privilege = 0;
  bool hidden1 = false, hidden2 = false, hidden3 = false;
  bool mark1 = false, mark2 = false, mark3 = false;
  std::string freeFrom{}, freeUntil{};
  int level = 3;
  bool lockTag = false;  // normal and hard unlock by the grade below
  bool race = false;     // a song a race may list
};

inline std::vector<std::string> CsvRow(const Song& s) {
  const std::string res = "song_" + std::to_string(s.id);
  const std::string name = s.name.empty() ? "Song " + std::to_string(s.id) : s.name;
  const std::string lv = std::to_string(s.level);
  auto b = [](bool v) { return std::string(v ? "1" : "0"); };
  return {std::to_string(s.id), std::to_string(s.id), name, res, s.artist, s.lockTag ? "lock" : "", "120",
          s.active ? "1" : "0", "0", "0", b(s.mark1), b(s.mark2), b(s.mark3), "100", b(s.listed), "0",
          b(s.boughtOnly), std::to_string(s.privilege), s.freeFrom, s.freeUntil, lv, lv, lv, lv, lv, lv, lv,
          lv, lv, "1,2,3,4,5,6,7,8,9", std::to_string(static_cast<int32_t>(s.key)), b(s.hidden1),
          b(s.hidden2), b(s.hidden3), b(s.race), "0", "0", "0", "0"};  // not sold in the shop
}

}  // namespace lbtest
