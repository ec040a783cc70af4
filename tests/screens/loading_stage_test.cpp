// The loading stage: what it fetches and in which order, the progress it
// shows, the checks of the fetched files against the resource MD5 list
// (over HTTP), the ways out, the play by mode after the 100 ms wait, the
// race's play-start answer, and the rank stage's cover.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/sound/sound_player.h"
#include "core/file_download.h"
#include "core/native_alert.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/md5.h"
#include "data/song_catalogue.h"
#include "fakes/fake_platform_downloader.h"
#include "fakes/play_views.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_start.h"
#include "http/http_peer.h"
#include "net/protocol/core_bodies.h"
#include "platform/http.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "screens/loading/loading_stage.h"
#include "screens/loading/loading_ui.h"
#include "screens/login/zr_logo.h"
#include "support/screen_test.h"

namespace {

namespace StageId = GamePlay::StageId;
using GamePlay::DownloadManager;

const std::string kRes = "first_light";
constexpr int32_t kSongId = 1;  // First Light
const std::string kAudio = "first_light.mp3";
const std::string kChart = "first_light_4k_ez.imd";

std::string ServedSongFile(const std::string& name) {
  return lbtest::ReadFile(std::string(LANEBEAT_BINARY_DIR) + "/server/http/res/song/" + kRes + "/" + name);
}

class Shop : public GamePlay::PlayShopView {
 public:
  int32_t GetEnergy() const override { return energy; }
  void SetEnergy(int32_t count) override { energy = count; }
  int32_t energy = 3;
};

class LoadingStageTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    if (IsSkipped()) return;
    for (int id : {StageId::kGame, StageId::kSelectSong, StageId::kFloorStart, StageId::kMusicRace,
                   StageId::kShortFloorMode, StageId::kSurviveBegin, StageId::kMainPage, StageId::kRank,
                   StageId::kFriendsFloorStart, StageId::kGuildSongStart, StageId::kRaceMusicList,
                   StageId::kShopping})
      AddStage(id);
    stage_ = new GamePlay::LoadingStage(game.get());
    game->AddStage(stage_);
    GamePlay::SongCatalog* catalog = GamePlay::SongCatalog::GetInstance();
    catalog->ResetForTesting();
    ASSERT_TRUE(catalog->Load(std::string(LANEBEAT_BUNDLE_DIR) + "/Table/vireo_song_client.bin", 1));
    ASSERT_NE(catalog->FindSong(kSongId), nullptr);
    ASSERT_EQ(catalog->FindSong(kSongId)->resName, kRes);
    GamePlay::SongChart::GetInstance()->keyMode = 0;
    GamePlay::SongChart::GetInstance()->difficulty = 0;
    SetConnected(true);
    DownloadManager::GetInstance()->ResetForTesting();
    DownloadManager::GetInstance()->SetPlatformForTesting(&downloads_);
    GamePlay::SetPlayShopView(&shop_);
    GamePlay::SetPlayRoleView(&role_);
    // The fake downloader connects nowhere.
    PointConfigAt("http://songs.invalid/");
  }
  void TearDown() override {
    if (!IsSkipped()) {
      if (game->currentStage) game->currentStage->Leave();
      game->currentStage = nullptr;
      GamePlay::MessageManager* mgr = GamePlay::MessageManager::GetInstance();
      mgr->m_bLoggedIn = false;
      mgr->CloseConnect(0);
      GamePlay::SongCatalog::GetInstance()->ResetForTesting();
      GamePlay::ForgetStartedPlay();
      DownloadManager::GetInstance()->ResetForTesting();
      DownloadManager::GetInstance()->SetPlatformForTesting(nullptr);
      GamePlay::SetPlayShopView(nullptr);
      GamePlay::SetPlayRoleView(nullptr);
      RemoveFile((data_.path() + "/Documents/Upgrade/GameConfig.xml").c_str());
      GamePlay::GameConfig::GetInstance()->LoadAll();
    }
    lbtest::ScreenTest::TearDown();
  }
  // The game's settings with `base` as the HTTP address, the song
  // resources under it as the local server's settings place them.
  void PointConfigAt(const std::string& base) {
    std::string config = lbtest::ReadFile(std::string(LANEBEAT_BUNDLE_DIR) + "/GameConfig.xml");
    const std::string from = "http://127.0.0.1:39102/";
    ASSERT_NE(config.find(from), std::string::npos);
    config.replace(config.find(from), from.size(), base);
    data_.Write("Documents/Upgrade/GameConfig.xml", config);
    GamePlay::GameConfig* gc = GamePlay::GameConfig::GetInstance();
    ASSERT_TRUE(gc->LoadAll());
    ASSERT_TRUE(gc->ReadGameInfo(std::string(LANEBEAT_BINARY_DIR) + "/server/http/config/GameCfg.xml"));
    ASSERT_EQ(gc->GetSongResUrl(), base + "res/");
  }
  // From the main page into the loading of a play of `mode`, of the song
  // the start screen hands over (`songId_`).
  void Load(int mode, bool loggedIn = true) {
    game->ChangeStage(StageId::kMainPage);
    game->playMode = static_cast<GamePlay::PlayMode>(mode);
    GamePlay::MessageManager::GetInstance()->m_bLoggedIn = loggedIn;
    alerts.shown.clear();
    downloads_.log.clear();
    ClearRecords();
    GamePlay::StartPlay(*game, GamePlay::SelectedPlay(*game, songId_));
  }
  void Step(int ms) {
    if (game->currentStage) game->currentStage->Update(ms);
  }
  std::string Cached(const std::string& rel) const { return data_.path() + "/Library/Caches/res/" + rel; }
  void PutAudio() { data_.Write("Library/Caches/res/song/" + kRes + "/" + kAudio, ServedSongFile(kAudio)); }
  // Plays the platform's part for every transfer the manager starts: the
  // bytes of `files` stored where the manager asked, a name not there
  // fails. Until nothing is queued.
  void Serve(const std::map<std::string, std::string>& files) {
    DownloadManager* mgr = DownloadManager::GetInstance();
    for (int i = 0; i < 100; ++i) {
      mgr->Update(16);
      if (mgr->IsBusy() && !mgr->IsReady() && mgr->Running().state == DownloadManager::kRunning) {
        const GamePlay::DownloadRequest& r = mgr->Running();
        const std::string name = r.fileName;
        auto it = files.find(name);
        if (it == files.end()) {
          mgr->OnFailed(name.c_str());
        } else {
          data_.Write("Library/Caches/" + r.folder + "/" + name, it->second);
          mgr->OnFinished(name.c_str());
        }
      } else if (!mgr->IsBusy() && mgr->QueuedCount(0) + mgr->QueuedCount(1) + mgr->QueuedCount(2) == 0) {
        return;
      }
    }
  }
  // The next transfer the manager starts, answered with `bytes`.
  void ServeNext(const std::string& bytes) {
    DownloadManager* mgr = DownloadManager::GetInstance();
    mgr->Update(16);
    const std::string name = mgr->Running().fileName;
    data_.Write("Library/Caches/" + mgr->Running().folder + "/" + name, bytes);
    mgr->OnFinished(name.c_str());
    mgr->Update(16);
  }
  std::vector<std::string> ListNames() const {
    std::vector<std::string> names;
    for (const auto& e : stage_->GetList().Entries()) names.push_back(e.name);
    return names;
  }
  static MessageRecord PlayAnswer(int result) {
    PlayResponse a;
    a.result = static_cast<uint16_t>(result);
    a.playerValue = 77;
    return Message(108, a);
  }
  std::string AlertLine(int title, int text) const {
    GamePlay::GameConfig* config = GamePlay::GameConfig::GetInstance();
    return "[" + (title ? config->GetTableText(title) : std::string()) + "] " + config->GetTableText(text) + " <" +
           config->GetTableText(1062) + ">";
  }

  lbtest::FakePlatformDownloader downloads_;
  Shop shop_;
  lbtest::FakeRole role_;
  GamePlay::LoadingStage* stage_ = nullptr;
  int32_t songId_ = kSongId;  // the song the start screen hands over
};

TEST_F(LoadingStageTest, ProgressByEntryCountAndPlace) {
  struct Case {
    int count, index, percent, value;
  };
  // One entry (the chart alone): 99 until it is complete. Two: the audio
  // fills 0 to 80, the chart 80 to 100. Five (three note pictures): steps
  // of 5 after the first 80.
  for (const Case& c : {Case{1, 0, 0, 99}, {1, 0, 99, 99}, {1, 0, 100, 100}, {2, 0, 0, 0}, {2, 0, 50, 40},
                        {2, 0, 100, 80}, {2, 1, 0, 80}, {2, 1, 50, 90}, {2, 1, 100, 100}, {5, 1, 0, 80},
                        {5, 1, 100, 85}, {5, 2, 100, 90}, {5, 3, 40, 92}, {5, 3, 100, 95}, {5, 4, 100, 100}})
    EXPECT_EQ(GamePlay::LoadingStage::ProgressValue(c.count, c.index, c.percent), c.value)
        << c.count << " entries, at " << c.index << ", " << c.percent << " %";

  // The audio fetched whole: the bar at 80 while the chart comes.
  Load(GamePlay::kPlayNormal);
  ASSERT_EQ(ListNames(), (std::vector<std::string>{kAudio, kChart}));
  DownloadManager* mgr = DownloadManager::GetInstance();
  mgr->Update(16);
  mgr->OnResponse(4000);
  mgr->OnProgress(4000);
  ASSERT_NE(stage_->GetWindow(), nullptr);
  EXPECT_EQ(stage_->GetWindow()->Label1->Text, L"80 %");
  Frames(2);
  SaveScreen("loading_progress");
}

TEST_F(LoadingStageTest, FetchesWhatIsMissingLoadsTheChartAndDeletesIt) {
  role_.has = true;
  role_.notePictures = {"note_a", "note_b", "note_c"};
  data_.Write("Library/Caches/res/NoteImage/note_b.png", "png");
  Load(GamePlay::kPlayNormal);
  // The audio, the chart, then the role's missing pictures (optional).
  EXPECT_EQ(ListNames(), (std::vector<std::string>{kAudio, kChart, "note_a.png", "note_c.png"}));
  const std::string base = GamePlay::GameConfig::GetInstance()->GetSongResUrl();
  Serve({{kAudio, ServedSongFile(kAudio)}, {kChart, ServedSongFile(kChart)}, {"note_a.png", "png"}});
  EXPECT_EQ(downloads_.log, (std::vector<std::string>{
                                "stop",
                                "start res/song/first_light/" + kAudio + " " + base + "song/first_light/" + kAudio,
                                "start res/song/first_light/" + kChart + " " + base + "song/first_light/" + kChart,
                                "start res/NoteImage/note_a.png " + base + "NoteImage/note_a.png",
                                "start res/NoteImage/note_c.png " + base + "NoteImage/note_c.png",
                                "start res/NoteImage/note_c.png " + base + "NoteImage/note_c.png"}));
  // A picture that did not come fails the play no more than it holds it
  // back: it raises the download alert like any other file.
  EXPECT_EQ(alerts.shown, (std::vector<std::string>{AlertLine(1051, 1052)}));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kSelectSong);

  // Again, the audio kept and the pictures stored: the chart alone.
  role_.has = false;
  Load(GamePlay::kPlayNormal);
  EXPECT_EQ(ListNames(), (std::vector<std::string>{kChart}));
  Serve({{kChart, ServedSongFile(kChart)}});
  EXPECT_TRUE(stage_->ready);
  EXPECT_TRUE(lb::IsRegularFile(Cached("song/first_light/" + kChart)));
  Step(16);
  EXPECT_GT(GamePlay::SongChart::GetInstance()->GetNoteCount(), 0);
  EXPECT_FALSE(lb::IsRegularFile(Cached("song/first_light/" + kChart))) << "no chart stays in the caches folder";
  EXPECT_TRUE(lb::IsRegularFile(Cached("song/first_light/" + kAudio)));
  Step(90);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kGame);
}

TEST_F(LoadingStageTest, StorageFailuresAndOptionalPictures) {
  PutAudio();
  role_.has = true;
  role_.notePictures = {"note_a", "../note_b", "note_c"};
  Load(GamePlay::kPlayNormal);
  // A picture name that is no single path component is never asked for.
  EXPECT_EQ(ListNames(), (std::vector<std::string>{kChart, "note_a.png", "note_c.png"}));
  ServeNext(ServedSongFile(kChart));
  stage_->OnFinish("note_c.png");
  EXPECT_FALSE(stage_->ready) << "a picture is still to come";
  stage_->OnFileError("note_a.png");
  EXPECT_TRUE(stage_->ready) << "a picture that could not be stored is skipped";

  // The song's own files cannot be done without; the energy the start
  // counted down comes back, as the server never took it.
  Load(GamePlay::kPlayFriendsFloor);
  links.energy = 2;
  links.energySpent = true;
  stage_->OnFileError(kChart);
  EXPECT_EQ(alerts.shown, (std::vector<std::string>{AlertLine(1055, 1056)}));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kFriendsFloorStart);
  EXPECT_EQ(links.energy, 3);
  EXPECT_FALSE(links.energySpent);
  // A pack's trial came from the shop and goes back there.
  Load(GamePlay::kPlayTrial);
  stage_->OnFileError(kChart);
  EXPECT_EQ(alerts.shown, (std::vector<std::string>{AlertLine(1055, 1056)}));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kShopping);

  // A chart that does not load is no play.
  role_.has = false;
  Load(GamePlay::kPlayNormal);
  Serve({{kChart, ServedSongFile(kChart).substr(0, 40)}});
  Step(16);
  EXPECT_EQ(alerts.shown, (std::vector<std::string>{AlertLine(1051, 9388)})) << "the chart, not the disk";
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kSelectSong);
}

// A song file that did not come sends the play back to where the mode
// chooses again; only a damaged audio sends a race to its song list
// (ThreeAudioMismatchesLeaveWithTheEnergyBack).
TEST_F(LoadingStageTest, ASongFileThatDidNotComeLeadsBackByMode) {
  const struct {
    int mode, stage;
  } cases[] = {{GamePlay::kPlayRace, StageId::kMusicRace},       {GamePlay::kPlayTrial, StageId::kShopping},
               {GamePlay::kPlayGuildSong, StageId::kGuildSongStart}, {GamePlay::kPlaySurvival, StageId::kSelectSong},
               {GamePlay::kPlayFloor, StageId::kFloorStart},     {GamePlay::kPlayNovice, StageId::kSelectSong}};
  for (const auto& c : cases) {
    for (const bool stored : {false, true}) {
      Load(c.mode);
      if (stored)
        stage_->OnFileError(kChart);
      else
        stage_->OnError(kChart);
      EXPECT_EQ(game->GetCurrentStageId(), c.stage) << c.mode << (stored ? " not stored" : " not fetched");
      EXPECT_EQ(alerts.shown.size(), 1u) << c.mode;
    }
  }
}

TEST_F(LoadingStageTest, NothingToLoadGoesBackAtOnce) {
  songId_ = -1;
  Load(GamePlay::kPlayFloor);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kFloorStart);
  EXPECT_EQ(alerts.shown, (std::vector<std::string>{AlertLine(0, 1052)}));
  // The tutorial mode outside the tutorial has nothing to play either.
  songId_ = kSongId;
  Load(GamePlay::kPlayTutorial);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kSelectSong);
}

TEST_F(LoadingStageTest, ThePlayByModeAfterTheWait) {
  struct Case {
    int mode;
    bool loggedIn;
    int stageAfter;
    std::vector<int32_t> sent;
  };
  const Case cases[] = {
      {GamePlay::kPlayNovice, false, StageId::kGame, {}},
      {GamePlay::kPlayNormal, true, StageId::kGame, {}},
      {GamePlay::kPlayNormal, false, StageId::kSelectSong, {}},
      {GamePlay::kPlayFloor, false, StageId::kFloorStart, {}},
      {GamePlay::kPlayTrial, true, StageId::kGame, {}},
      {GamePlay::kPlayRace, true, StageId::kLoading, {107}},
  };
  PutAudio();
  role_.has = true;
  role_.notePictures = {"note_a", "note_b", "note_c"};
  for (const Case& c : cases) {
    links.trialsStarted = 0;
    for (const char* picture : {"note_a.png", "note_b.png", "note_c.png"})
      RemoveFile(Cached(std::string("NoteImage/") + picture).c_str());
    Load(c.mode, c.loggedIn);
    // The novice's play takes no role pictures.
    EXPECT_EQ(stage_->GetList().Size(), c.mode == GamePlay::kPlayNovice ? 1u : 4u) << c.mode;
    Serve({{kChart, ServedSongFile(kChart)}, {"note_a.png", "a"}, {"note_b.png", "b"}, {"note_c.png", "c"}});
    ASSERT_TRUE(stage_->ready) << c.mode;
    Step(16);
    if (c.mode != GamePlay::kPlayTrial) {
      EXPECT_EQ(game->GetCurrentStageId(), StageId::kLoading) << c.mode << " waits 100 ms";
      Step(90);
    }
    EXPECT_EQ(game->GetCurrentStageId(), c.stageAfter) << c.mode;
    EXPECT_EQ(RequestIds(), c.sent) << c.mode;
    EXPECT_EQ(alerts.shown.empty(), c.loggedIn || c.mode == GamePlay::kPlayNovice) << c.mode;
    EXPECT_EQ(links.trialsStarted, c.mode == GamePlay::kPlayTrial ? 1 : 0) << c.mode;
  }
  // The race (the last case) starts on its answer, but not while the logo
  // stage is fetching the server settings anew.
  auto* logo = new GamePlay::ZRLogo(game.get());
  game->AddStage(logo);
  logo->StartConfigDownload();
  Deliver(PlayAnswer(0));
  Step(16);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kLoading);
  logo->OnEvent(GameEvent::kTablesLoaded);
  Step(16);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kGame);
  EXPECT_EQ(GamePlay::MessageManager::GetInstance()->PlayKey(), 77);
}

// The song is primed, never heard while loading, however long the frame
// that primes it: the play starts it with its clocks, from its start.
TEST_F(LoadingStageTest, ALongFrameLeavesTheSongPrimedNotPlaying) {
  PutAudio();
  for (const int frame : {16, 300}) {
    SCOPED_TRACE(frame);
    Load(GamePlay::kPlayNovice, false);
    Serve({{kChart, ServedSongFile(kChart)}});
    ASSERT_TRUE(stage_->ready);
    for (int i = 0; i < 20 && game->GetCurrentStageId() == StageId::kLoading; ++i) Step(frame);
    EXPECT_EQ(game->GetCurrentStageId(), StageId::kGame);
    EXPECT_FALSE(SoundPlayer::Instance()->IsPlaying());
    EXPECT_LT(SoundPlayer::Instance()->CurrentTime(), 0.05);
  }
}

// Reading the chart deletes its file: frames that take no time (two in the
// same millisecond on a busy machine) must not read it a second time and
// call the song damaged.
TEST_F(LoadingStageTest, FramesOfNoTimeReadTheChartOnce) {
  PutAudio();
  Load(GamePlay::kPlayNovice, false);
  Serve({{kChart, ServedSongFile(kChart)}});
  ASSERT_TRUE(stage_->ready);
  Step(0);
  Step(0);
  for (int i = 0; i < 20 && game->GetCurrentStageId() == StageId::kLoading; ++i) Step(16);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kGame);
  EXPECT_TRUE(alerts.shown.empty()) << alerts.shown[0];
  EXPECT_GT(GamePlay::SongChart::GetInstance()->GetNoteCount(), 0);
}

TEST_F(LoadingStageTest, PlayAnswerRefusalsOnlyWhileLoading) {
  struct Case {
    int mode;
    int result;
    int stageAfter;
  };
  for (const Case& c : {Case{GamePlay::kPlayRace, 1175, StageId::kShortFloorMode},
                        Case{GamePlay::kPlayRace, 5059, StageId::kMusicRace},
                        Case{GamePlay::kPlaySurvival, 1234, StageId::kSurviveBegin},
                        Case{GamePlay::kPlayNormal, 1234, StageId::kSelectSong}}) {
    Load(c.mode);
    Deliver(PlayAnswer(c.result));
    EXPECT_EQ(game->GetCurrentStageId(), c.stageAfter) << c.result;
    EXPECT_EQ(alerts.shown.size(), 1u) << c.result;
  }
  // Another stage's answer is not the loading stage's.
  game->ChangeStage(StageId::kMainPage);
  alerts.shown.clear();
  Deliver(PlayAnswer(1234));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMainPage);
  EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(LoadingStageTest, OutcomesOutsideAVisitChangeNothing) {
  Load(GamePlay::kPlayNormal);
  // Left with its downloads running: their outcomes reach no one.
  game->ChangeStage(StageId::kMainPage);
  Serve({});
  stage_->OnError(kChart);
  stage_->OnFileError(kChart);
  stage_->OnFinish(kChart);
  EXPECT_TRUE(alerts.shown.empty());
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMainPage);

  // Becoming active again in the loading stage starts the loading over.
  Load(GamePlay::kPlayNormal);
  ServeNext(ServedSongFile(kAudio));
  ASSERT_EQ(stage_->GetList().Entries()[0].state, GamePlay::ResLoadingState::kLoaded);
  downloads_.log.clear();
  game->ChangeStage(StageId::kLoading);
  EXPECT_EQ(ListNames(), (std::vector<std::string>{kChart}));
  EXPECT_EQ(stage_->GetList().Entries()[0].state, GamePlay::ResLoadingState::kPending);
  DownloadManager::GetInstance()->Update(16);
  ASSERT_EQ(downloads_.log.size(), 2u);
  EXPECT_NE(downloads_.log[1].find(kChart), std::string::npos);
}

TEST_F(LoadingStageTest, CoverForTheRankStage) {
  game->ChangeStage(StageId::kRank);
  game->playMode = GamePlay::kPlayRace;
  // Missing: asked for once, at priority 1, with the loading indicator.
  EXPECT_FALSE(stage_->LoadCoverForRank(kSongId));
  EXPECT_FALSE(stage_->LoadCoverForRank(kSongId));
  DownloadManager* mgr = DownloadManager::GetInstance();
  EXPECT_EQ(mgr->QueuedCount(1), 1u);
  EXPECT_EQ(alerts.spinnerShown, 1);
  mgr->Update(16);
  EXPECT_EQ(downloads_.log.back(), "start res/song/first_light/first_light.png " +
                                       GamePlay::GameConfig::GetInstance()->GetSongResUrl() +
                                       "song/first_light/first_light.jpg");
  // Stored: the rank stage's next call starts the play's loading.
  data_.Write("Library/Caches/res/song/first_light/first_light.png", "jpeg");
  mgr->OnFinished("first_light.png");
  mgr->Update(16);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kRank);
  EXPECT_TRUE(stage_->LoadCoverForRank(kSongId));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kLoading);
  EXPECT_EQ(game->playMode, GamePlay::kPlayNormal);
  EXPECT_EQ(GamePlay::StartedPlay().songId, kSongId) << "the rank stage's song";
  EXPECT_FALSE(stage_->coverRequested);
  EXPECT_EQ(alerts.spinnerHidden, 1);

  // A cover that cannot be stored: the play goes on without it.
  RemoveFile(Cached("song/first_light/first_light.png").c_str());
  game->ChangeStage(StageId::kRank);
  EXPECT_FALSE(stage_->LoadCoverForRank(kSongId));
  stage_->OnFileError("first_light.png");
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kLoading);
  EXPECT_TRUE(alerts.shown.empty());
  EXPECT_EQ(alerts.spinnerHidden, 2);

  // One that cannot be fetched: the alert and the way back, once.
  game->ChangeStage(StageId::kRank);
  game->playMode = GamePlay::kPlayFloor;
  EXPECT_FALSE(stage_->LoadCoverForRank(kSongId));
  stage_->OnError("first_light.png");
  EXPECT_EQ(alerts.shown, (std::vector<std::string>{AlertLine(1051, 1052)}));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kFloorStart);
  game->ChangeStage(StageId::kRank);
  stage_->OnError("first_light.png");
  EXPECT_EQ(alerts.shown.size(), 1u);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kRank);
}

// The song files over HTTP from a tree the test serves, checked against
// an MD5 list in the caches folder.
class LoadingStageHttpTest : public LoadingStageTest {
 protected:
  void SetUp() override {
    LoadingStageTest::SetUp();
    if (IsSkipped()) return;
    DownloadManager::GetInstance()->SetPlatformForTesting(nullptr);
    FileDownload::SetListener(DownloadManager::GetInstance());
    peer_.server().Get("/res/song/first_light/(.*)", [this](const httplib::Request& req, httplib::Response& res) {
      const std::string name = req.matches[1];
      int n = 0;
      {
        std::lock_guard<std::mutex> lock(servedMutex_);
        n = ++served_[name];
      }
      std::string bytes = ServedSongFile(name);
      if (bytes.empty()) {
        res.status = 404;
        return;
      }
      if (name == kAudio && n <= badAudio_) bytes[bytes.size() / 2] ^= 0x5a;
      res.set_content(bytes, "application/octet-stream");
    });
    ASSERT_TRUE(peer_.Start());
    PointConfigAt(peer_.Url("/"));
    GamePlay::GameConfig* gc = GamePlay::GameConfig::GetInstance();
    // The server's own list, as the game keeps it.
    data_.Write("Library/Caches/res/MD5List.xml",
                "<MD5><_md5version_ value=\"1\" /><" + kAudio + " value=\"" + MD5OfText(ServedSongFile(kAudio)) +
                    "\" /><" + kChart + " value=\"" + MD5OfText(ServedSongFile(kChart)) + "\" /></MD5>");
    gc->ReadMD5List();
    ASSERT_EQ(gc->MD5ListSize(), 3u);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      DownloadManager::GetInstance()->CancelAll();
      FileDownload::SetListener(nullptr);
      peer_.Stop();
      data_.Write("Library/Caches/res/MD5List.xml", "<MD5></MD5>");
      GamePlay::GameConfig::GetInstance()->ReadMD5List();
    }
    LoadingStageTest::TearDown();
  }
  static std::string MD5OfText(const std::string& bytes) {
    MD5 md5;
    md5.Update(bytes.data(), bytes.size());
    return md5.ToString();
  }
  // Frames of the transfers until the stage is ready or has left.
  void Fetch() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!stage_->ready && game->GetCurrentStageId() == StageId::kLoading &&
           std::chrono::steady_clock::now() < deadline) {
      lb::http::Pump();
      DownloadManager::GetInstance()->Update(16);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  int Served(const std::string& name) {
    std::lock_guard<std::mutex> lock(servedMutex_);
    return served_[name];
  }

  lbtest::HttpPeer peer_;
  std::mutex servedMutex_;
  std::map<std::string, int> served_;
  // How many of the first downloads of the audio come damaged.
  std::atomic<int> badAudio_{0};
};

TEST_F(LoadingStageHttpTest, AFileThatMatchesOnItsSecondDownloadIsRetriedOnce) {
  badAudio_ = 1;
  Load(GamePlay::kPlayNormal);
  Fetch();
  ASSERT_TRUE(stage_->ready) << (alerts.shown.empty() ? "" : alerts.shown[0]);
  EXPECT_EQ(stage_->GetList().GetRetryCount(kAudio), 1);
  EXPECT_EQ(Served(kAudio), 2);
  EXPECT_EQ(lbtest::ReadFile(Cached("song/first_light/" + kAudio)), ServedSongFile(kAudio));
  Step(16);
  Step(90);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kGame);
  EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(LoadingStageHttpTest, AChartThatNeverMatchesIsPlayedWithItsDigest) {
  data_.Write("Library/Caches/res/MD5List.xml",
              "<MD5><_md5version_ value=\"1\" /><" + kChart + " value=\"0123456789abcdef0123456789abcdef\" /></MD5>");
  GamePlay::GameConfig::GetInstance()->ReadMD5List();
  Load(GamePlay::kPlayNormal);
  Fetch();
  ASSERT_TRUE(stage_->ready);
  EXPECT_EQ(Served(kChart), 3);
  EXPECT_EQ(stage_->GetList().GetRetryCount(kChart), 2);
  // The server judges the play by the digest it carries.
  EXPECT_EQ(GamePlay::SongChart::GetInstance()->GetSongName(), MD5OfText(ServedSongFile(kChart)));
  Step(16);
  EXPECT_GT(GamePlay::SongChart::GetInstance()->GetNoteCount(), 0);
  EXPECT_TRUE(alerts.shown.empty());
}

// Whatever the mode, exactly the unit the start spent comes back, and its
// mark goes with it, so that leaving the start screen gives nothing again.
TEST_F(LoadingStageHttpTest, ThreeAudioMismatchesLeaveWithTheEnergyBack) {
  struct Case {
    int mode, stageAfter;
    bool spent;  // the start screen counted a unit down
  };
  badAudio_ = 1000;
  for (const Case& c : {Case{GamePlay::kPlayFloor, StageId::kFloorStart, true},
                        Case{GamePlay::kPlayFriendsFloor, StageId::kFriendsFloorStart, true},
                        Case{GamePlay::kPlayGuildSong, StageId::kGuildSongStart, true},
                        Case{GamePlay::kPlaySurvival, StageId::kSelectSong, true},
                        Case{GamePlay::kPlayNormal, StageId::kSelectSong, true},
                        Case{GamePlay::kPlayRace, StageId::kRaceMusicList, false}}) {
    links.energy = 3;
    links.energySpent = c.spent;
    {
      std::lock_guard<std::mutex> lock(servedMutex_);
      served_.clear();
    }
    Load(c.mode);
    Fetch();
    EXPECT_EQ(game->GetCurrentStageId(), c.stageAfter) << c.mode;
    EXPECT_EQ(links.energy, c.spent ? 4 : 3) << c.mode;
    EXPECT_FALSE(links.energySpent) << c.mode;
    EXPECT_EQ(Served(kAudio), 3) << c.mode;
    EXPECT_EQ(alerts.shown, (std::vector<std::string>{AlertLine(9002, 9003)})) << c.mode;
    EXPECT_FALSE(lb::IsRegularFile(Cached("song/first_light/" + kAudio))) << c.mode;
  }
}

TEST_F(LoadingStageHttpTest, AnUnlistedFilePasses) {
  data_.Write("Library/Caches/res/MD5List.xml", "<MD5><_md5version_ value=\"1\" /></MD5>");
  GamePlay::GameConfig::GetInstance()->ReadMD5List();
  badAudio_ = 1;
  Load(GamePlay::kPlayNormal);
  Fetch();
  ASSERT_TRUE(stage_->ready);
  EXPECT_EQ(Served(kAudio), 1);
  EXPECT_EQ(stage_->GetList().GetRetryCount(kAudio), 0);
}

}  // namespace
