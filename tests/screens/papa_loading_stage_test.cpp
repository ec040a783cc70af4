// The PaPa loading stage: what it fetches for the selected song and into
// which folder, the chart package unpacked on every visit, the way on to
// the PaPa play stage once everything is ready (which loads the chart, or
// finds none when the package brought none), and a resource name that is
// not one path component. Then the play stage's frames: the chart bound to
// the scene, the music on the first frame, the clock and the due notes,
// and what its leaving clears.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/download_manager.h"
#include "data/game_config.h"
#include "fakes/fake_platform_downloader.h"
#include "gameplay/papa/papa_play_state.h"
#include "gameplay/play/play_context.h"
#include "modes/papa/papa_game_stage.h"
#include "modes/papa/papa_loading_stage.h"
#include "modes/papa/select_song_info.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "support/screen_test.h"
#include "support/zip_writer.h"

namespace {

namespace StageId = GamePlay::StageId;
using GamePlay::DownloadManager;

const std::string kSongs = std::string(LANEBEAT_BINARY_DIR) + "/server/http/res/song/";

class PaPaLoadingStageTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    if (IsSkipped()) return;
    for (int id : {StageId::kMainPage, StageId::kPaPaSelectSong, StageId::kPaPaMusicInfo}) AddStage(id);
    stage_ = new GamePlay::PaPaLoadingStage(game.get());
    game->AddStage(stage_);
    play_ = new GamePlay::PaPaGameStage(game.get());
    game->AddStage(play_);
    DownloadManager::GetInstance()->ResetForTesting();
    DownloadManager::GetInstance()->SetPlatformForTesting(&downloads_);
    auto* selection = GamePlay::PaPaGaming::SelectSongInfo::GetInstance();
    selection->source = GamePlay::kGamePaPa;
    selection->songId = 1;
    selection->difficulty = 2;
    SetConnected(true);
    // The song resources under an address the fake downloader never
    // connects to.
    std::string config = lbtest::ReadFile(std::string(LANEBEAT_BUNDLE_DIR) + "/GameConfig.xml");
    const std::string from = "http://127.0.0.1:39102/";
    ASSERT_NE(config.find(from), std::string::npos);
    config.replace(config.find(from), from.size(), "http://songs.invalid/");
    data_.Write("Documents/Upgrade/GameConfig.xml", config);
    GamePlay::GameConfig* gc = GamePlay::GameConfig::GetInstance();
    ASSERT_TRUE(gc->LoadAll());
    ASSERT_TRUE(gc->ReadGameInfo(std::string(LANEBEAT_BINARY_DIR) + "/server/http/config/GameCfg.xml"));
  }
  void TearDown() override {
    if (!IsSkipped()) {
      if (game->currentStage) game->currentStage->Leave();
      game->currentStage = nullptr;
      DownloadManager::GetInstance()->ResetForTesting();
      DownloadManager::GetInstance()->SetPlatformForTesting(nullptr);
      auto* selection = GamePlay::PaPaGaming::SelectSongInfo::GetInstance();
      selection->source = GamePlay::kGameKeyMode;
      selection->songId = selection->difficulty = 0;
      RemoveFile((data_.path() + "/Documents/Upgrade/GameConfig.xml").c_str());
      GamePlay::GameConfig::GetInstance()->LoadAll();
    }
    lbtest::ScreenTest::TearDown();
  }
  void Load() {
    game->ChangeStage(StageId::kMainPage);
    game->playMode = GamePlay::kPlayPaPa;
    downloads_.log.clear();
    game->ChangeStage(StageId::kPaPaLoading);
  }
  // What the manager asks the platform for, in order: "folder/name".
  std::vector<std::string> Fetched() {
    std::vector<std::string> names;
    DownloadManager* mgr = DownloadManager::GetInstance();
    for (int i = 0; i < 20 && (mgr->IsBusy() || mgr->QueuedCount(0) > 0); ++i) {
      mgr->Update(16);
      if (!mgr->IsBusy() || mgr->IsReady() || mgr->Running().state != DownloadManager::kRunning) continue;
      const GamePlay::DownloadRequest& r = mgr->Running();
      names.push_back(r.folder + "/" + r.fileName);
      auto it = files_.find(r.fileName);
      if (it == files_.end()) {
        mgr->OnFailed(r.fileName.c_str());
      } else {
        data_.Write("Library/Caches/" + r.folder + "/" + r.fileName, it->second);
        mgr->OnFinished(r.fileName.c_str());
      }
    }
    mgr->Update(16);
    return names;
  }
  std::string Cached(const std::string& rel) const { return data_.path() + "/Library/Caches/res/song/" + rel; }

  lbtest::FakePlatformDownloader downloads_;
  GamePlay::PaPaLoadingStage* stage_ = nullptr;
  GamePlay::PaPaGameStage* play_ = nullptr;
  std::map<std::string, std::string> files_ = {
      {"first_light.mp3", lbtest::ReadFile(kSongs + "first_light/first_light.mp3")},
      {"first_light_Papa_Normal.zip", lbtest::ReadFile(kSongs + "first_light/first_light_Papa_Normal.zip")},
  };
};

TEST_F(PaPaLoadingStageTest, FetchesAudioCoverAndPackageThenGoesToThePlay) {
  // A chart left from an earlier visit is not played in place of this one's.
  data_.Write("Library/Caches/res/song/first_light/first_light_Papa_Normal.mde", "stale");
  Load();
  EXPECT_FALSE(lb::IsRegularFile(Cached("first_light/first_light_Papa_Normal.mde")));
  // The cover is not on the (fake) server: after its two attempts loading
  // goes on without it.
  EXPECT_EQ(Fetched(), (std::vector<std::string>{"res/song/first_light/first_light.mp3",
                                                 "res/song/first_light/first_light_ipad.png",
                                                 "res/song/first_light/first_light_ipad.png",
                                                 "res/song/first_light/first_light_Papa_Normal.zip"}));
  EXPECT_EQ(lbtest::ReadFile(Cached("first_light/first_light_Papa_Normal.mde")),
            lbtest::ReadFile(std::string(LANEBEAT_BINARY_DIR) + "/songs/first_light/first_light_Papa_Normal.mde"));
  ASSERT_TRUE(stage_->allReady);
  stage_->Update(100);
  stage_->Update(100);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaLoading) << "200 ms is not yet past the wait";
  stage_->Update(1);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaGame);
  // The play stage found the chart the package brought.
  GamePlay::PaPaGaming::SongData built;
  ASSERT_TRUE(built.Load(std::string(LANEBEAT_BINARY_DIR) + "/songs/first_light/first_light_Papa_Normal.mde"));
  EXPECT_EQ(play_->songData.mNotes.size(), built.mNotes.size());
  EXPECT_FALSE(play_->songData.mNotes.empty());

  // A second visit: the audio is there, the package is fetched again.
  data_.Write("Library/Caches/res/song/first_light/first_light_ipad.png", "cover");
  Load();
  EXPECT_EQ(Fetched(), (std::vector<std::string>{"res/song/first_light/first_light_Papa_Normal.zip"}));
  EXPECT_TRUE(stage_->allReady);
}

TEST_F(PaPaLoadingStageTest, ReadyWithoutAConnectionGoesBackToTheSongs) {
  Load();
  Fetched();
  ASSERT_TRUE(stage_->allReady);
  SetConnected(false);
  stage_->Update(201);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaSelectSong);
  EXPECT_EQ(alerts.shown.size(), 1u);
}

TEST_F(PaPaLoadingStageTest, APackageWithoutTheChartEndsInAPlayOfNoNotes) {
  const std::string other = data_.path() + "/other.zip";
  ASSERT_TRUE(lbtest::MakeZip(other, {{"first_light_Papa_Hard.mde", "QUJD"}}));
  for (const std::string& package : {std::string("not a zip"), lbtest::ReadFile(other)}) {
    files_["first_light_Papa_Normal.zip"] = package;
    Load();
    Fetched();
    EXPECT_TRUE(stage_->allReady);
    EXPECT_FALSE(lb::IsRegularFile(Cached("first_light/first_light_Papa_Normal.mde")));
    stage_->Update(201);
    ASSERT_EQ(game->GetCurrentStageId(), StageId::kPaPaGame);
    EXPECT_TRUE(play_->songData.mNotes.empty());
  }
}

TEST_F(PaPaLoadingStageTest, AResourceNameThatIsNoSinglePathComponentFetchesNothing) {
  for (const char* name : {"../first_light", "first_light/x", "", ".."}) {
    SetTableRows("vireo_papasong_client",
                 {{"1", "0", "First Light", "2", "5", name, "", "", "48", "", "", "", "", "1", "0", "0", "0", "0",
                   "0", "0"}});
    Load();
    EXPECT_TRUE(Fetched().empty()) << name;
    EXPECT_TRUE(stage_->resName.empty());
    stage_->Update(500);
    EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaLoading) << name;
  }
}

TEST_F(PaPaLoadingStageTest, ThePlayStageRunsTheSceneAndClearsItOnLeaving) {
  Load();
  Fetched();
  stage_->Update(201);
  ASSERT_EQ(game->GetCurrentStageId(), StageId::kPaPaGame);
  ASSERT_FALSE(play_->songData.mNotes.empty());
  EXPECT_EQ(play_->scene.song, &play_->songData);
  EXPECT_EQ(play_->scene.boardPool.PairCount(), 20);
  EXPECT_NE(play_->songData.mNotes[0]->renderer->targetBoard, nullptr) << "every note has its boards";
  // As if the server had let the play start: three frames, then the
  // music; the clock runs from 20 after it.
  play_->waiting = false;
  lbtest::HeardSounds().clear();
  for (int i = 0; i < 3; ++i) play_->Update(16);
  EXPECT_TRUE(Sounds().empty());
  play_->Update(16);
  EXPECT_EQ(Sounds(), std::vector<int>{16});
  EXPECT_EQ(play_->playClock, 20);
  const GamePlay::NoteBase* first = play_->songData.mNotes[0].get();
  while (play_->playClock < first->mShowNoteTick + 100) play_->Update(16);
  ASSERT_FALSE(play_->activeNotes.empty());
  EXPECT_EQ(play_->activeNotes[0], first);
  EXPECT_EQ(first->renderer->note, first) << "attached when due";
  // Notes are drawn 50 ms ahead of the clock: the marker starts 300 ms
  // after the show tick, so it shows 250 ms of clock after it.
  while (play_->playClock < first->mShowNoteTick + 260) play_->Update(16);
  EXPECT_GT(first->markerAlpha, 0.0f);
  // A note of an expired chart must not stay in a lane slot.
  auto& lanes = GamePlay::PaPaPlayState::GetInstance()->Lanes();
  lanes[0].note = play_->songData.mNotes[0].get();
  lanes[0].used = 1;
  play_->Update(16);
  EXPECT_GT(GamePlay::EvaluateEffect::Pool().Size(), 0);

  game->ChangeStage(StageId::kMainPage);
  EXPECT_EQ(play_->scene.boardPool.PairCount(), 0);
  EXPECT_EQ(play_->scene.boardPool.overlay, nullptr);
  EXPECT_EQ(GamePlay::EvaluateEffect::Pool().Size(), 0);
  EXPECT_EQ(GamePlay::NumEffect::Pool().Size(), 0);
  EXPECT_EQ(GamePlay::EvaluateNoteEffect::Pool().Size(), 0);
  EXPECT_TRUE(play_->songData.mNotes.empty());
  for (const GamePlay::LaneSlot& slot : lanes) EXPECT_EQ(slot.note, nullptr);
}

TEST_F(PaPaLoadingStageTest, AudioThatNeverMatchesItsDigestSaysSo) {
  data_.Write("Library/Caches/res/MD5List.xml", "<MD5><first_light.mp3 value=\"0123\" /></MD5>");
  GamePlay::GameConfig* config = GamePlay::GameConfig::GetInstance();
  config->ReadMD5List();
  Load();
  Fetched();
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaSelectSong);
  EXPECT_EQ(alerts.shown, (std::vector<std::string>{"[" + config->GetTableText(9002) + "] " +
                                                     config->GetTableText(9003) + " <" + config->GetTableText(1062) +
                                                     ">"}));
  // Later tests start from an empty list.
  data_.Write("Library/Caches/res/MD5List.xml", "<MD5 />");
  config->ReadMD5List();
}

}  // namespace
