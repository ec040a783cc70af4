// The PaPa loading stage: what it fetches for the selected song and into
// which folder, the chart package unpacked on every visit, the way on to
// the PaPa play stage once everything is ready (which loads the chart, or
// finds none when the package brought none), and a resource name that is
// not one path component. Then the play stage's frames: the chart bound to
// the scene, the music on the first frame, the clock and the due notes,
// and what its leaving clears.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "core/event_manager.h"
#include "core/file_download.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/md5.h"
#include "data/text_ids.h"
#include "fakes/fake_platform_downloader.h"
#include "fakes/fake_request_sources.h"
#include "gameplay/game_board.h"
#include "gameplay/papa/papa_play_state.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_start.h"
#include "modes/papa/papa_game_stage.h"
#include "modes/papa/papa_loading_stage.h"
#include "modes/papa/papa_loading_ui.h"
#include "modes/papa/select_song_info.h"
#include "net/protocol/subs_349_390.h"
#include "net/request_sources.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/unzip.h"
#include "support/screen_test.h"
#include "support/zip_writer.h"
#include "ui/button.h"
#include "ui/label.h"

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
    // The play is the one started; the list's choice names another song.
    auto* selection = GamePlay::PaPaGaming::SelectSongInfo::GetInstance();
    selection->SelectPaPaSong(2, 3, GamePlay::kGamePaPa);
    GamePlay::SetSongSelectionView(selection);
    GamePlay::SetStartedPlayForTesting(GamePlay::PaPaPlayOf(1, 2, -1));
    SetConnected(true);
    GamePlay::SetRequestSources(&sources_);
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
      GamePlay::SetRequestSources(nullptr);
      auto* selection = GamePlay::PaPaGaming::SelectSongInfo::GetInstance();
      selection->source = GamePlay::kGameKeyMode;
      selection->songId = selection->difficulty = 0;
      GamePlay::SetSongSelectionView(nullptr);
      GamePlay::ForgetStartedPlay();
      RemoveFile((data_.path() + "/Documents/Upgrade/GameConfig.xml").c_str());
      GamePlay::GameConfig::GetInstance()->LoadAll();
    }
    lbtest::ScreenTest::TearDown();
  }
  // From the main page into the loading of First Light on normal.
  void Load() {
    game->ChangeStage(StageId::kMainPage);
    downloads_.log.clear();
    GamePlay::StartPaPaPlay(*game, GamePlay::PaPaPlayOf(1, 2, StageId::kMainPage));
  }
  void BecomeActive() {
    EventManager::GetInstance()->PostEvent(GameEvent::kAppActive);
    EventManager::GetInstance()->Update();
  }
  // What the manager asks the platform for, in order: "folder/name".
  std::vector<std::string> Fetched() {
    std::vector<std::string> names;
    DownloadManager* mgr = DownloadManager::GetInstance();
    for (int i = 0; i < 20 && (mgr->IsBusy() || mgr->QueuedCount(0) > 0 || mgr->QueuedCount(1) > 0); ++i) {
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
  lbtest::FakeRequestSources sources_;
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
  files_["first_light_Papa_Normal.zip"] = lbtest::ReadFile(other);
  Load();
  Fetched();
  EXPECT_TRUE(stage_->allReady);
  EXPECT_FALSE(lb::IsRegularFile(Cached("first_light/first_light_Papa_Normal.mde")));
  stage_->Update(201);
  ASSERT_EQ(game->GetCurrentStageId(), StageId::kPaPaGame);
  EXPECT_TRUE(play_->songData.mNotes.empty());
}

// A package that does not unpack whole never starts a play: it is removed,
// nothing lands outside the song's folder, and the player is told.
TEST_F(PaPaLoadingStageTest, APackageThatDoesNotUnpackIsRemovedAndEndsTheStart) {
  const std::string good = kSongs + "first_light/first_light_Papa_Normal.zip";
  const std::string bad = data_.path() + "/escape.zip";
  ASSERT_TRUE(lbtest::MakeZip(bad, {{"first_light_Papa_Normal.mde", "QUJD"}, {"../../escaped.mde", "QUJD"}}));
  const std::string whole = lbtest::ReadFile(good);
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"not a zip", "not a zip"},
      {"an entry leaving the folder", lbtest::ReadFile(bad)},
      {"a cut archive", whole.substr(0, whole.size() / 2)},
  };
  GamePlay::GameConfig* config = GamePlay::GameConfig::GetInstance();
  for (const Case& c : cases) {
    files_["first_light_Papa_Normal.zip"] = c.bytes;
    alerts.shown.clear();
    Load();
    Fetched();
    EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaMusicInfo) << c.what;
    EXPECT_FALSE(stage_->allReady) << c.what;
    EXPECT_EQ(alerts.shown, (std::vector<std::string>{"[" + config->GetTableText(1055) + "] " +
                                                       config->GetTableText(TextId::kPackageDamaged) + " <" +
                                                       config->GetTableText(1062) + ">"}))
        << c.what;
    EXPECT_FALSE(lb::IsRegularFile(Cached("first_light/first_light_Papa_Normal.zip"))) << c.what;
    EXPECT_FALSE(lb::IsRegularFile(Cached("first_light/first_light_Papa_Normal.mde"))) << c.what;
    EXPECT_FALSE(lb::IsRegularFile(data_.path() + "/Library/Caches/res/escaped.mde")) << c.what;
    EXPECT_FALSE(lb::IsRegularFile(data_.path() + "/Library/Caches/escaped.mde")) << c.what;
  }
}

// A package that would unpack past the bound is refused before it is
// written, and the player is told it is too large, not that it is damaged.
TEST_F(PaPaLoadingStageTest, APackageThatUnpacksTooLargeSaysSo) {
  const std::string bomb = data_.path() + "/bomb.zip";
  ASSERT_TRUE(lbtest::MakeZip(bomb, {{"first_light_Papa_Normal.mde", std::string(kMaxUnzippedBytes + 1, 'A')}}));
  files_["first_light_Papa_Normal.zip"] = lbtest::ReadFile(bomb);
  Load();
  Fetched();
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaMusicInfo);
  GamePlay::GameConfig* config = GamePlay::GameConfig::GetInstance();
  EXPECT_EQ(alerts.shown, (std::vector<std::string>{"[" + config->GetTableText(1055) + "] " +
                                                     config->GetTableText(TextId::kSongTooLarge) + " <" +
                                                     config->GetTableText(1062) + ">"}));
  EXPECT_FALSE(lb::IsRegularFile(Cached("first_light/first_light_Papa_Normal.mde")));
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
  EXPECT_EQ(play_->PlayClock(), 20);
  const GamePlay::NoteBase* first = play_->songData.mNotes[0].get();
  while (play_->PlayClock() < first->mShowNoteTick + 100) play_->Update(16);
  ASSERT_FALSE(play_->activeNotes.empty());
  EXPECT_EQ(play_->activeNotes[0], first);
  EXPECT_EQ(first->renderer->note, first) << "attached when due";
  // Notes are drawn 50 ms ahead of the clock: the marker starts 300 ms
  // after the show tick, so it shows 250 ms of clock after it.
  while (play_->PlayClock() < first->mShowNoteTick + 260) play_->Update(16);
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

// Entries that are not the file's 32 lower-case hex digits never match:
// the audio is fetched three times, then the box and the song list.
TEST_F(PaPaLoadingStageTest, AudioThatNeverMatchesItsDigestSaysSo) {
  std::string upper = MD5::OfFile(kSongs + "first_light/first_light.mp3");
  ASSERT_EQ(upper.size(), 32u);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  GamePlay::GameConfig* config = GamePlay::GameConfig::GetInstance();
  for (const std::string& entry : {std::string("0123"), upper}) {
    data_.Write("Library/Caches/res/MD5List.xml", "<MD5><first_light.mp3 value=\"" + entry + "\" /></MD5>");
    config->ReadMD5List();
    alerts.shown.clear();
    Load();
    const std::vector<std::string> names = Fetched();
    EXPECT_EQ(std::count(names.begin(), names.end(), "res/song/first_light/first_light.mp3"), 3) << entry;
    EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaSelectSong) << entry;
    EXPECT_EQ(alerts.shown, (std::vector<std::string>{"[" + config->GetTableText(TextId::kSongAudioDamagedTitle) + "] " +
                                                       config->GetTableText(TextId::kSongAudioDamagedText) + " <" +
                                                       config->GetTableText(1062) + ">"}))
        << entry;
    EXPECT_FALSE(lb::IsRegularFile(Cached("first_light/first_light.mp3"))) << entry;
  }
  // Later tests start from an empty list.
  data_.Write("Library/Caches/res/MD5List.xml", "<MD5 />");
  config->ReadMD5List();
}

// What arrives after the player left is left alone; the next visit finds
// what was stored meanwhile.
TEST_F(PaPaLoadingStageTest, OutcomesAfterLeavingAreIgnoredAndTheNextVisitFindsTheFiles) {
  files_["first_light_ipad.png"] = "cover";
  Load();
  game->ChangeStage(StageId::kMainPage);
  Fetched();
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMainPage);
  EXPECT_FALSE(stage_->allReady);
  EXPECT_TRUE(lb::IsRegularFile(Cached("first_light/first_light.mp3")));
  Load();
  EXPECT_EQ(Fetched(), (std::vector<std::string>{"res/song/first_light/first_light_Papa_Normal.zip"}));
  EXPECT_TRUE(stage_->allReady);

  // A failed package after the player left does not move them either.
  files_.erase("first_light_Papa_Normal.zip");
  Load();
  game->ChangeStage(StageId::kMainPage);
  Fetched();
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMainPage);
  EXPECT_TRUE(alerts.shown.empty());
  // While loading it does.
  Load();
  Fetched();
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaMusicInfo);
  EXPECT_EQ(alerts.shown.size(), 1u);
}

TEST_F(PaPaLoadingStageTest, ProgressFillsAudioThenCoverThenPackage) {
  struct Case {
    const char* name;
    int percent;
    int shown;
  } cases[] = {
      {"first_light.mp3", 0, 0},          {"first_light.mp3", 100, 70},       {"first_light_ipad.png", 50, 80},
      {"first_light_ipad.png", 100, 90},  {"first_light_Papa_Normal.zip", 0, 90},
      {"first_light_Papa_Normal.zip", 100, 100}, {"first_light.mp3", -40, 0},  {"first_light_Papa_Easy.zip", 500, 100},
  };
  for (const Case& c : cases) EXPECT_EQ(GamePlay::PaPaLoadingStage::ProgressValue(c.name, c.percent), c.shown) << c.name;
  Load();
  stage_->OnProgress("first_light.mp3", 100);
  ASSERT_NE(stage_->GetWindow()->Label1, nullptr);
  EXPECT_EQ(stage_->GetWindow()->Label1->Text, L"70 %");
  stage_->OnProgress("first_light_Papa_Normal.zip", 0);
  EXPECT_EQ(stage_->GetWindow()->Label1->Text, L"90 %");
}

TEST_F(PaPaLoadingStageTest, ReadyTimeLeavesOnceAndOnlyForAPaPaPlay) {
  game->ChangeStage(StageId::kMainPage);
  game->playMode = GamePlay::kPlayNormal;
  game->ChangeStage(StageId::kPaPaLoading);
  Fetched();
  ASSERT_TRUE(stage_->allReady);
  stage_->Update(200);
  EXPECT_FALSE(stage_->playStageEntered);
  stage_->Update(1);
  EXPECT_TRUE(stage_->playStageEntered);
  stage_->Update(500);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaLoading) << "only a PaPa play goes on";
}

TEST_F(PaPaLoadingStageTest, ThePlayStartAnswerDecidesTheWayOn) {
  PaPaPlayResponse ok;
  Load();
  ASSERT_NE(stage_->GetWindow()->Button1, nullptr);
  Deliver(SubMessage(388, ok));
  EXPECT_TRUE(stage_->playAccepted);
  EXPECT_FALSE(stage_->GetWindow()->Button1->CanPress) << "the play can no longer be backed out of";
  EXPECT_FALSE(stage_->GetWindow()->Label3->CanPress);
  stage_->Update(16);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaGame) << "with no settings fetch pending";
  EXPECT_FALSE(stage_->playAccepted);

  // A refusal while loading, or while the play starts, ends the start.
  PaPaPlayResponse refused;
  refused.result = 7;
  for (int from : {StageId::kPaPaLoading, StageId::kPaPaGame}) {
    Load();
    if (from == StageId::kPaPaGame) game->ChangeStage(from);
    Deliver(SubMessage(388, refused));
    EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaMusicInfo) << from;
  }
  // Anywhere else it is left alone; the refusal's text on the play stage
  // is that stage's to show, so only what follows counts.
  game->ChangeStage(StageId::kMainPage);
  alerts.shown.clear();
  Deliver(SubMessage(388, refused));
  Deliver(SubMessage(388, ok));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMainPage);
  EXPECT_FALSE(stage_->playAccepted);
  EXPECT_TRUE(alerts.shown.empty()) << "nothing is shown off the PaPa stages: " << (alerts.shown.empty() ? "" : alerts.shown[0]);
}

TEST_F(PaPaLoadingStageTest, BecomingActiveWhileLoadingStartsTheLoadingAgain) {
  Load();
  DownloadManager* mgr = DownloadManager::GetInstance();
  mgr->CancelAll();
  EXPECT_EQ(mgr->QueuedCount(0), 0u);
  BecomeActive();
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaLoading);
  EXPECT_EQ(Fetched().size(), 4u) << "audio, cover twice, package: everything queued anew";
  // Elsewhere the event does nothing here.
  game->ChangeStage(StageId::kMainPage);
  BecomeActive();
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMainPage);
}

TEST_F(PaPaLoadingStageTest, TheTutorialLoadsNothingAndPlaysAfterItsWait) {
  data_.Write("Library/Caches/res/song/first_light/first_light.png",
              lbtest::ReadFile(kSongs + "first_light/first_light.jpg"));
  game->tutorialRunning = true;
  game->ChangeStage(StageId::kMainPage);
  game->playMode = GamePlay::kPlayPaPaTutorial;
  game->ChangeStage(StageId::kPaPaLoading);
  EXPECT_TRUE(Fetched().empty());
  EXPECT_FALSE(stage_->GetWindow()->Visible);
  EXPECT_EQ(stage_->GetWindow()->CoverBoard(), nullptr);
  stage_->Update(100);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaLoading);
  stage_->Update(1);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaGame);
  game->tutorialRunning = false;
}

// [SECTION] the loading screen

TEST_F(PaPaLoadingStageTest, TheScreenShowsTheCachedCoverATipAndTheProgress) {
  // Without the small cover: no board, and the frame's dim note in its place.
  Load();
  PaPaLoadingUIImpl* w = stage_->GetWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->CoverBoard(), nullptr);
  ASSERT_NE(w->pnlCoverWait, nullptr);
  EXPECT_TRUE(w->pnlCoverWait->Visible);
  Frames(2);
  SaveScreen("papa_loading_cover_waits");
  Fetched();
  game->ChangeStage(StageId::kMainPage);

  data_.Write("Library/Caches/res/song/first_light/first_light.png",
              lbtest::ReadFile(kSongs + "first_light/first_light.jpg"));
  Load();
  ASSERT_NE(w->CoverBoard(), nullptr);
  EXPECT_FLOAT_EQ(w->CoverBoard()->scaleX, 2.0f);
  EXPECT_FALSE(w->pnlCoverWait->Visible) << "the cover shows in the frame";
  MYUI::Label* tip = w->TipLabel();
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(tip->Visible);
  GamePlay::GameConfig* config = GamePlay::GameConfig::GetInstance();
  bool known = false;
  for (int id = 735; id <= 743; ++id) known |= tip->Text == config->GetTableTextW(id);
  EXPECT_TRUE(known) << "one of the nine tips";
  stage_->OnProgress("first_light.mp3", 50);
  Frames(2);
  SaveScreen("papa_loading");
  EXPECT_EQ(w->Label3->Text, config->GetTableTextW(969));
  game->ChangeStage(StageId::kMainPage);
  EXPECT_EQ(w->CoverBoard(), nullptr) << "leaving takes the cover";
  EXPECT_FALSE(w->Visible);
}

TEST_F(PaPaLoadingStageTest, BackControlsFollowTheMatchRoom) {
  struct Case {
    uint32_t word1, word2;
    bool shown;
  } cases[] = {{0, 0, true}, {5, 0, true}, {0, 5, true}, {5, 6, false}};
  for (const Case& c : cases) {
    sources_.roomId = LongId{c.word1, c.word2};
    Load();
    PaPaLoadingUIImpl* w = stage_->GetWindow();
    EXPECT_EQ(w->Button1->Visible, c.shown) << c.word1 << "," << c.word2;
    EXPECT_EQ(w->Label3->Visible, c.shown) << c.word1 << "," << c.word2;
  }
  sources_.roomId = LongId{};
}

TEST_F(PaPaLoadingStageTest, ALayoutWithoutTheTipStillResets) {
  Load();
  PaPaLoadingUIImpl* w = stage_->GetWindow();
  MYUI::Label* tip = w->TipLabel();
  ASSERT_NE(tip, nullptr);
  tip->name = "Label2Renamed";
  game->ChangeStage(StageId::kMainPage);
  Load();
  EXPECT_EQ(w->TipLabel(), nullptr);
  EXPECT_TRUE(w->Visible);
  tip->name = "Label2";
}

// The song's audio does not come: a download that failed says so, one
// that came and could not be written says that, and either way the unit
// the start spent comes back once.
TEST_F(PaPaLoadingStageTest, ASongFileThatDidNotComeIsToldByItsCauseAndGivesTheUnitBack) {
  using Failure = DownloadFailure;
  struct Case {
    const char* what;
    Failure cause;
    bool badResponse;
    int title, text;
  } cases[] = {
      {"no connection", Failure::kNetwork, false, 1051, 1052},
      {"not on the server", Failure::kNotFound, true, 1051, 1052},
      {"refused by the server", Failure::kRefused, true, 1051, 1052},
      {"no room on the disk", Failure::kDiskFull, true, 1055, 1056},
      {"not written", Failure::kNotStored, true, 1055, 1056},
  };
  GamePlay::GameConfig* config = GamePlay::GameConfig::GetInstance();
  DownloadManager* mgr = DownloadManager::GetInstance();
  for (const Case& c : cases) {
    links.energy = 3;
    links.energySpent = true;
    alerts.shown.clear();
    Load();
    // Both attempts of the audio fail alike.
    for (int i = 0; i < 8 && game->GetCurrentStageId() == StageId::kPaPaLoading; ++i) {
      mgr->Update(16);
      if (!mgr->IsBusy() || mgr->IsReady() || mgr->Running().state != DownloadManager::kRunning) continue;
      const std::string name = mgr->Running().fileName;
      mgr->OnFailureCause(c.cause, c.cause == Failure::kNotFound ? 404 : 503);
      if (c.badResponse) mgr->OnBadResponse(name.c_str());
      else mgr->OnFailed(name.c_str());
    }
    EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaMusicInfo) << c.what;
    EXPECT_EQ(alerts.shown, (std::vector<std::string>{"[" + config->GetTableText(c.title) + "] " +
                                                       config->GetTableText(c.text) + " <" +
                                                       config->GetTableText(1062) + ">"}))
        << c.what;
    EXPECT_EQ(links.energy, 4) << c.what;
    EXPECT_FALSE(links.energySpent) << c.what;
    mgr->CancelAll();
  }
}

TEST_F(PaPaLoadingStageTest, BackGivesSpentEnergyBackCancelsAndLeaves) {
  for (bool spent : {false, true}) {
    links.energy = 3;
    links.energySpent = spent;
    Load();
    Frames(1);
    ClearRecords();
    ASSERT_TRUE(Press("Button1"));
    EXPECT_EQ(links.energy, spent ? 4 : 3) << spent;
    EXPECT_FALSE(links.energySpent);
    EXPECT_EQ(Sounds(), std::vector<int>{3});
    EXPECT_EQ(DownloadManager::GetInstance()->QueuedCount(0), 0u);
    EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaMusicInfo);
  }
}

// [SECTION] the rank screen's way in

TEST_F(PaPaLoadingStageTest, TryEnterFetchesTheSmallCoverOnceAndEndsAFailedWait) {
  // The rank screen hands on the song it shows; neither the selection nor
  // the older started play is asked.
  GamePlay::PaPaGaming::SelectSongInfo::GetInstance()->SelectPaPaSong(2, 1, GamePlay::kGamePaPa);
  GamePlay::SetStartedPlayForTesting(GamePlay::PaPaPlayOf(2, 3, StageId::kPaPaSummarize));
  game->ChangeStage(StageId::kMainPage);
  DownloadManager* mgr = DownloadManager::GetInstance();
  EXPECT_EQ(stage_->TryEnter(1, 2), 0);
  EXPECT_EQ(mgr->QueuedCount(1), 1u);
  EXPECT_EQ(alerts.spinnerShown, 1);
  EXPECT_EQ(stage_->TryEnter(1, 2), 0);
  EXPECT_EQ(mgr->QueuedCount(1), 1u) << "asked once";
  // The server has no such cover: the wait ends with one box.
  EXPECT_EQ(Fetched(), (std::vector<std::string>{"res/song/first_light/first_light.png",
                                                 "res/song/first_light/first_light.png"}));
  EXPECT_EQ(alerts.spinnerHidden, 1);
  ASSERT_EQ(alerts.shown.size(), 1u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(stage_->TryEnter(1, 2), 0);
  EXPECT_EQ(mgr->QueuedCount(1), 0u) << "no new request for the same song";
  EXPECT_EQ(alerts.shown.size(), 1u);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMainPage);

  // Another song asks again; once its cover is there the loading begins.
  files_["first_light.png"] = lbtest::ReadFile(kSongs + "first_light/first_light.jpg");
  EXPECT_EQ(stage_->TryEnter(1, 1), 0);
  Fetched();
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMainPage) << "the finished cover is not acted on";
  game->playMode = GamePlay::kPlayNormal;
  EXPECT_EQ(stage_->TryEnter(1, 1), 1);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaLoading);
  EXPECT_EQ(game->playMode, GamePlay::kPlayPaPa);
  const GamePlay::PlayIntent& play = GamePlay::StartedPlay();
  EXPECT_EQ(play.songId, 1) << "the replay is of the song shown";
  EXPECT_EQ(play.difficulty, 1);
  EXPECT_EQ(play.fromStage, StageId::kMainPage);
  EXPECT_EQ(stage_->resName, "first_light");
}

}  // namespace
