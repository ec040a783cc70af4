// A connection manager with its game object, stages and request sources,
// the bundle's song catalogue, a data folder of its own, and recorders of
// the alerts and sounds it asks for. Messages are handed to it directly,
// as the dispatcher would.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/sound/sound_manager.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "fakes/fake_request_sources.h"
#include "fakes/recording_presenter.h"
#include "net/protocol/core_bodies.h"
#include "support/net_rig.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace nettest {

// Sets up a connection manager for tests that hand it server messages and then look at what it
// kept, showed or played. SetUp fills the rig with stages, reloads the shared song catalogue and
// points the global alert and sound hooks at recorders; TearDown undoes this, since those globals
// outlive a test. A test builds a record with LoginAnswer or SongData, passes it to Deliver and
// reads the outcome through RecordIds, the alerts or this list of sound ids.
inline std::vector<int>& SoundsPlayed() {
  static std::vector<int> played;
  return played;
}

class ManagerTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so data must stay declared before folders, and sources
  // before scoped.
  ManagerTest() : rig(1), folders("", data.path()), scoped(&sources) {}
  void SetUp() override {
    namespace StageId = GamePlay::StageId;
    rig.AddStages({StageId::kLogin, StageId::kMainPage, StageId::kFloorSum, StageId::kGame});
    catalog = GamePlay::SongCatalog::GetInstance();
    catalog->ResetForTesting();
    // A failed load leaves SetUp here and skips the test body, but TearDown still runs, so catalog
    // must be assigned before this line.
    ASSERT_TRUE(catalog->Load(std::string(LANEBEAT_BUNDLE_DIR) + "/Table/vireo_song_client.bin", 1));
    SetAlertPresenter(&alerts);
    SoundsPlayed().clear();
    SoundManager::SetPlayObserver([](int id) { SoundsPlayed().push_back(id); });
    rig.services.versionNumber = GamePlay::MessageManager::kSongDataVersion;
  }
  void TearDown() override {
    SoundManager::SetPlayObserver(nullptr);
    // The presenter is a member of the fixture, so the global pointer must be dropped before it is
    // destroyed.
    SetAlertPresenter(nullptr);
    NativeAlert::ResetForTesting();
    catalog->ResetForTesting();
    GamePlay::GameConfig::GetInstance()->info = GamePlay::GameInfo{};
  }

  void Deliver(const MessageRecord& r) { rig.mgr.HanderMessage(&r); }

  static SongRecordInfo Song(uint16_t id, uint16_t plays, std::vector<std::pair<int, int>> charts = {}) {
    SongRecordInfo s;
    s.songId = id;
    s.playCount = plays;
    for (auto [key, grade] : charts) {
      // chartCount is both write index and final count; the pair {2, 3} becomes key 2, grade 3,
      // score 300000.
      ChartRecordInfo& c = s.charts[s.chartCount++];
      c.modeKey = static_cast<uint8_t>(key);
      c.grade = static_cast<uint8_t>(grade);
      c.score = static_cast<uint32_t>(grade * 100000);
    }
    return s;
  }
  static MessageRecord LoginAnswer(uint16_t result, std::vector<SongRecordInfo> songs = {}) {
    MessageRecord a;
    a.head.msgId = 102;
    LoginResponse& r = a.SetBody<LoginResponse>();
    r.result = result;
    r.player.songRecords.songs = std::move(songs);
    // Counted from the destination, because songs has been moved from.
    r.player.songRecords.songCount = static_cast<uint16_t>(r.player.songRecords.songs.size());
    return a;
  }
  static MessageRecord SongData(std::vector<SongRecordInfo> songs, std::vector<SongLevelInfo> levels = {}) {
    MessageRecord a;
    a.head.msgId = 168;
    FetchSongResponse& r = a.SetBody<FetchSongResponse>();
    r.songRecords.songs = std::move(songs);
    r.songRecords.songCount = static_cast<uint16_t>(r.songRecords.songs.size());
    r.levels = std::move(levels);
    r.levelCount = static_cast<uint16_t>(r.levels.size());
    return a;
  }
  // Keeps the list's order; an empty result means either no list or an empty one.
  std::vector<uint16_t> RecordIds() {
    std::vector<uint16_t> ids;
    if (SongRecordList* list = rig.mgr.GetSongRecordBase())
      for (const auto& s : list->songs) ids.push_back(s.songId);
    return ids;
  }

  lbtest::ScopedLogMute mute;
  lbtest::TempDir data;
  lbtest::NetRig rig;
  lbtest::ScopedFolders folders;
  lbtest::FakeRequestSources sources;
  lbtest::ScopedRequestSources scoped;
  lbtest::RecordingPresenter alerts;
  GamePlay::SongCatalog* catalog = nullptr;
};

}  // namespace nettest
