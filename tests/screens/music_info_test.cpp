// The song information screen and stage through the shipped layout: the
// song's texts and marks, the options, the ranks, the start with its energy
// flight, the pictures the stage fetches and the answers it handles.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "engine/flash_display.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/game_board.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_start.h"
#include "gameplay/play/play_style.h"
#include "gameplay/play/rank_open_context.h"
#include "net/protocol/bodies_116_160.h"
#include "net/protocol/subs_308_348.h"
#include "screens/music_info/music_info.h"
#include "screens/music_info/music_info_stage.h"
#include "screens/top_bar/top_bar_stage.h"
#include "support/song_screens.h"
#include "ui/button.h"

namespace {

using GamePlay::MusicInfoImpl;
using GamePlay::MusicInfoStage;
namespace StageId = GamePlay::StageId;

// Runs the song information screen inside a test game and checks it through what a player or the
// server would see: label texts, picture states, sounds, alerts, requests, downloads and the
// current stage. The fixture adds the real stage beside the ones it comes from or leads to, then
// puts the options, the chart choice and the energy into a known state. A test picks a song,
// enters through EnterFrom, presses buttons by name or delivers answers, and steps time by hand.
// The play style, the chart choice and the started play are reached through process-wide
// accessors, so tests must set or clear what they depend on.
class MusicInfoTest : public lbtest::SongScreensTest {
 protected:
  void SetUp() override {
    GamePlay::SongCatalog::GetInstance();
    lbtest::SongScreensTest::SetUp();
    // The base fixture may skip the test; the stage pointer then stays null, which is why TearDown
    // makes the same check before touching the game.
    if (IsSkipped()) return;
    for (int id : {StageId::kSelectSong, StageId::kMsgBox, StageId::kRaceMusicList, StageId::kRank,
                   StageId::kRankForRace, StageId::kLoading})
      AddStage(id);
    stage = AddRealStage<MusicInfoStage>();
    auto* style = GamePlay::PlayStyle::GetInstance();
    // The options start at 0 because the cycling test counts its presses from there.
    style->SetSuperTime(0);
    style->SetNoteEffect(0);
    style->SetMirror(0);
    chart()->keyMode = 0;
    chart()->difficulty = 0;
    // By default a start costs one of five energy units and plays the flight. Tests that only want
    // the start itself turn energyCharged off.
    links.energyCharged = true;
    links.energy = 5;
    stage->ShowSong(1);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      game->ChangeStage(StageId::kSelectSong);  // the screen lets go of its boards
      // The chosen song and the chart choice outlive the test's game, so they are reset here for
      // the next test.
      GamePlay::ShareChosenSong(-1);
      chart()->keyMode = 0;
      chart()->difficulty = 0;
    }
    lbtest::SongScreensTest::TearDown();
  }
  static GamePlay::SongChart* chart() { return GamePlay::SongChart::GetInstance(); }
  MusicInfoImpl* Screen() { return stage->GetWindow(); }
  // Goes to `previous` first, so that even a stage already on screen is left and entered anew,
  // with `previous` as the place it came from. The records and the download log are emptied after
  // the first frame, so checks see only what follows the entry; downloads queued by the entry stay
  // queued. `previous` must be a stage already added.
  void EnterFrom(int previous) {
    game->ChangeStage(previous);
    game->ChangeStage(MusicInfoStage::kStageId);
    Frames(1);
    ClearRecords();
    downloads.log.clear();
  }
  // `modeKey` stands for key mode and difficulty together: the tests use 1 for key mode 0 with
  // difficulty 0, and 12 for key mode 2 with difficulty 1. The song id is narrowed to 16 bits.
  void GiveRecord(int32_t songId, uint8_t modeKey, uint32_t score, uint8_t flag) {
    GivePlayerSongs({.records = {Record(static_cast<uint16_t>(songId), modeKey, 5, score, flag)}});
  }
  // Frames of `ms` each through the stage, as the frame loop runs them.
  void Step(int ms, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      stage->Update(ms);
      GameFrame();
    }
  }
  GamePlay::GameBoard* Icon() { return Screen()->EnergyBoard(); }

  MusicInfoStage* stage = nullptr;
};

// [SECTION] screen

TEST_F(MusicInfoTest, TheSongsTextsAndMarks) {
  // The order matters: the checks after the loop rely on song 5 with key mode 2 and difficulty 1
  // still being shown.
  const struct {
    int32_t songId;
    int32_t keyMode, difficulty;
    const wchar_t* length;
    const wchar_t* keys;
  } cases[] = {{4, 0, 0, L"Length  2:05", L"4KEY  Easy"}, {5, 2, 1, L"Length  2:10", L"6KEY  Normal"}};
  for (const auto& c : cases) {
    stage->ShowSong(c.songId);
    chart()->keyMode = c.keyMode;
    chart()->difficulty = c.difficulty;
    EnterFrom(StageId::kSelectSong);
    EXPECT_EQ(Screen()->Label6->Text, c.length);
    EXPECT_EQ(Screen()->Label8->Text, c.keys);
  }
  // The chart figure is the song's chart value of key mode x 3 + difficulty.
  EXPECT_EQ(Screen()->Label7->Text, L"Chart  17");
  // Without a record for this song the three marks show their grey pictures.
  EXPECT_FALSE(Screen()->PicAC->Visible);
  EXPECT_TRUE(Screen()->PicACGrey->Visible && Screen()->PicSSSGrey->Visible && Screen()->PicBTGrey->Visible);
  // Key 12 matches the chart shown, and flag 11 lights all three marks at once. The screen is
  // entered again so that it reads the new record.
  GiveRecord(5, 12, 1000, 11);
  EnterFrom(StageId::kSelectSong);
  EXPECT_TRUE(Screen()->PicAC->Visible && Screen()->PicSSS->Visible && Screen()->PicBT->Visible);
  EXPECT_FALSE(Screen()->PicACGrey->Visible || Screen()->PicSSSGrey->Visible || Screen()->PicBTGrey->Visible);
  EXPECT_EQ(Screen()->multilevel->State, 4u) << "6 keys normal of song 5: level 5";
  // A name its box holds shows whole, whatever fitting width it once had.
  stage->ShowSong(6);
  EnterFrom(StageId::kSelectSong);
  EXPECT_EQ(Screen()->Label4->Text, L"Shop Window");
  EXPECT_TRUE(Screen()->Label4->FittedFrom.empty()) << "not cut";
}

TEST_F(MusicInfoTest, OptionsCycleAndShowInTheirSwitches) {
  EnterFrom(StageId::kSelectSong);
  auto* style = GamePlay::PlayStyle::GetInstance();
  std::vector<int32_t> superTimes, effects, mirrors;
  // One press more than there are values, so the wrap shows: super time has three values (1, 2, 0,
  // then 1 again), the note effect has four, and the mirror just flips.
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(Press("MPicSuperTime"));
    superTimes.push_back(style->GetSuperTime());
    EXPECT_EQ(Screen()->MPicSuperTime->State, static_cast<uint32_t>(style->GetSuperTime()));
  }
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(Press("MPicEffect"));
    effects.push_back(style->GetNoteEffect());
  }
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(Press("MPicMirror"));
    mirrors.push_back(style->GetMirror());
    EXPECT_EQ(Screen()->MPicMirror->State, static_cast<uint32_t>(style->GetMirror()));
  }
  EXPECT_EQ(superTimes, (std::vector<int32_t>{1, 2, 0, 1}));
  EXPECT_EQ(effects, (std::vector<int32_t>{1, 2, 3, 0, 1}));
  EXPECT_EQ(mirrors, (std::vector<int32_t>{1, 0}));
  // 4 + 5 + 2 presses make 11, each with a single sound 2.
  EXPECT_EQ(Sounds(), std::vector<int>(11, 2));
}

TEST_F(MusicInfoTest, MarkButtonsAndTheMarkAnswer) {
  // Coming from the race list, neither mark button is offered, whether or not the song is marked.
  EnterFrom(StageId::kRaceMusicList);
  EXPECT_FALSE(Screen()->Button4->Visible);
  EXPECT_FALSE(Screen()->Button5->Visible);
  EnterFrom(StageId::kSelectSong);
  EXPECT_TRUE(Screen()->Button4->Visible) << "not on the list";
  ASSERT_TRUE(Press("Button4"));
  EXPECT_EQ(Requests(), (std::vector<lbtest::Request>{{143, 0}}));
  EXPECT_EQ(Sounds(), (std::vector<int>{2, 2}));
  // The alert waits for the server's answer, message 144; the press itself only sends request 143.
  // Mark 1 reports the song as added.
  MarkSongResponse added;
  added.songId = 1;
  added.mark = 1;
  Deliver(Message(144, added));
  EXPECT_EQ(LastAlert(), "[] " + GamePlay::GameConfig::GetInstance()->GetTableText(1084) + " <OK>");
}

TEST_F(MusicInfoTest, RanksForGuestsRecordsAndRaces) {
  EnterFrom(StageId::kSelectSong);
  // Platform 5 is the guest case and gets its own alert. With platform 2 the same press gets as
  // far as the record check and fails there, as no record has been given yet.
  services.loginPlatform = 5;
  ASSERT_TRUE(Press("Button2"));
  EXPECT_EQ(LastAlert(), "[] " + GamePlay::GameConfig::GetInstance()->GetTableText(1717) + " <OK>");
  services.loginPlatform = 2;
  ASSERT_TRUE(Press("Button2"));
  EXPECT_EQ(LastAlert(), "[] " + GamePlay::GameConfig::GetInstance()->GetTableText(1106) + " <OK>");
  EXPECT_EQ(game->GetCurrentStageId(), MusicInfoStage::kStageId);
  // Key 1 is the chart the fixture chose, so this record opens the ranks.
  GiveRecord(1, 1, 812000, 0);
  ASSERT_TRUE(Press("Button2"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kRank);
  EXPECT_EQ(GamePlay::CurrentRankOpen().callerStage, MusicInfoStage::kStageId);
  EXPECT_EQ(GamePlay::CurrentRankOpen().songId, 1) << "the ranks of the song shown";

  // The record is taken away again, so that the race can only open its ranks without one.
  GivePlayerSongs({});
  game->playMode = GamePlay::kPlayRace;
  EnterFrom(StageId::kSelectSong);
  ASSERT_TRUE(Press("Button2"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kRankForRace) << "no record needed in a race";
  game->playMode = GamePlay::kPlayNormal;
}

// [SECTION] start

TEST_F(MusicInfoTest, TheEnergyFliesFromItsUnitToTheStart) {
  // The energy units stand 21 apart, and the flight leaves from the last filled one: 449 + 21 x
  // (energy - 1) gives 533 for 5 and 575 for 7.
  for (auto [energy, x] : {std::pair{1, 449}, {5, 533}, {7, 575}}) {
    EnterFrom(StageId::kSelectSong);  // leaving gives the last start's energy back
    // Set after the entry, not before: the energy given back on leaving would otherwise be added
    // to this value.
    links.energy = energy;
    ASSERT_TRUE(Press("btnStart"));
    EXPECT_EQ(Screen()->Flight().fromX, x) << energy;
    EXPECT_EQ(Screen()->Flight().fromY, 52);
    // The unit is taken at the press, before the flight has run. energySpent records that there is
    // one to give back.
    EXPECT_EQ(links.energy, energy - 1);
    EXPECT_TRUE(links.energySpent);
    EXPECT_FALSE(Screen()->IsReadyToStart());
  }
  // The flight of the last start, 50 ms a frame.
  EXPECT_EQ(Screen()->Flight().time, 1000);
  Step(50);
  EXPECT_TRUE(Icon()->IsVisible());
  // The icon grows from 1 to 2 over the first 100 ms, so with 950 ms left it stands at 1.5.
  EXPECT_FLOAT_EQ(Icon()->scaleX, 1.5f);
  Step(50);
  EXPECT_FLOAT_EQ(Icon()->scaleX, 2.0f) << "grown by 900 ms left";
  Step(50, 4);  // 700 left: about to fly
  // The icon is centred on its path by 14 times its scale; at scale 2 that is 28.
  EXPECT_EQ(Icon()->localX, 575 - 28);
  Step(50, 3);  // 550 left: half way
  // The flight lasts from 700 to 400 ms left while the scale shrinks from 2 to 1. Half way that
  // gives 575 + 67 - 21 = 621.
  EXPECT_EQ(Icon()->localX, static_cast<int32_t>(575 + (710 - 575) / 2 - 14 * 1.5f));
  Step(50, 3);  // 400 left: arrived
  EXPECT_EQ(Icon()->localX, 710 - 14);
  EXPECT_EQ(Icon()->localY, 510 - 17);
  // Drops the sounds made so far, so that sound 5 below can only come from the end of the flight.
  ClearRecords();
  Step(50, 2);  // 300 left: still shown
  EXPECT_TRUE(Icon()->IsVisible());
  Step(50);  // below 300
  EXPECT_FALSE(Icon()->IsVisible());
  EXPECT_TRUE(Screen()->picStartSfx->Visible);
  EXPECT_EQ(Sounds(), (std::vector<int>{5}));
  EXPECT_TRUE(IsLoadingShown());
  // The press finds its button, so Press succeeds, but the locked screen ignores it and the mirror
  // stays at 0.
  ASSERT_TRUE(Press("MPicMirror"));
  EXPECT_EQ(GamePlay::PlayStyle::GetInstance()->GetMirror(), 0) << "clicks wait out the lock";
  // 250 ms were left after the icon vanished; four frames bring it to 50, and the fifth to 0.
  Step(50, 4);
  EXPECT_FALSE(Screen()->IsReadyToStart());
  Step(50);
  EXPECT_TRUE(Screen()->IsReadyToStart()) << "at 0 ms left";
}

TEST_F(MusicInfoTest, NoEnergyAlertsAndOtherModesStartAtOnce) {
  links.energy = 0;
  EnterFrom(StageId::kSelectSong);
  ASSERT_TRUE(Press("btnStart"));
  EXPECT_EQ(AnswerAlert(1), 8);
  // A refused start must leave nothing behind: the screen is neither ready nor locked, so the
  // player can press again.
  EXPECT_FALSE(Screen()->IsReadyToStart());
  EXPECT_FALSE(Screen()->IsClickLocked());
  // With no charge the start is ready on the press itself, without a flight, even at 0 energy.
  links.energyCharged = false;
  ASSERT_TRUE(Press("btnStart"));
  EXPECT_TRUE(Screen()->IsReadyToStart());
  links.energyCharged = true;
  // Energy is charged again here, yet floor mode neither asks for it nor takes any.
  game->playMode = GamePlay::kPlayFloor;
  EnterFrom(StageId::kSelectSong);
  ASSERT_TRUE(Press("btnStart"));
  EXPECT_TRUE(Screen()->IsReadyToStart());
  EXPECT_EQ(links.energy, 0);
  game->playMode = GamePlay::kPlayNormal;
}

// [SECTION] stage

TEST_F(MusicInfoTest, ACachedCoverGoesStraightToLoading) {
  // Both pictures are written before the entry, because the title picture is already expected on
  // the first frame.
  data_.Write("Library/Caches/res/song/first_light/first_light.png", ServerSongPicture("first_light/first_light.jpg"));
  data_.Write("Library/Caches/res/song/first_light/first_light_title_ipad.png",
              ServerSongPicture("first_light/first_light_title_ipad.jpg"));
  links.energyCharged = false;
  EnterFrom(StageId::kSelectSong);
  EXPECT_TRUE(Screen()->Picture27->Visible) << "the title picture is here";
  ASSERT_TRUE(Press("btnStart"));
  // Without a flight the start is ready at once, so a single update finds the cover and moves on.
  stage->Update(16);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kLoading);
  EXPECT_TRUE(downloads.log.empty());
  EXPECT_EQ(GamePlay::DownloadManager::GetInstance()->QueuedCount(1), 0u);
}

// The start plays the song handed over, on the chart's lanes and difficulty;
// back from the loading the screen shows the play that was started, which
// a start elsewhere may have chosen.
TEST_F(MusicInfoTest, TheStartPlaysItsOwnSongAndTheLoadingsBackShowsTheStartedOne) {
  // The cover is in place so that the start reaches the loading in one update instead of waiting
  // for a download.
  data_.Write("Library/Caches/res/song/first_light/first_light.png", ServerSongPicture("first_light/first_light.jpg"));
  links.energyCharged = false;
  chart()->keyMode = 2;
  chart()->difficulty = 1;
  stage->ShowSong(1);
  EnterFrom(StageId::kSelectSong);
  ASSERT_TRUE(Press("btnStart"));
  stage->Update(16);
  ASSERT_EQ(game->GetCurrentStageId(), StageId::kLoading);
  const GamePlay::PlayIntent& play = GamePlay::StartedPlay();
  EXPECT_EQ(play.songId, 1);
  EXPECT_EQ(play.keyMode, 2);
  EXPECT_EQ(play.difficulty, 1);
  EXPECT_EQ(play.mode, GamePlay::kPlayNormal);
  EXPECT_EQ(play.fromStage, MusicInfoStage::kStageId);

  // Replaces the started play with song 5 while the stage itself was last given song 1, so a 5
  // below can only come from the started play.
  GamePlay::StartPlay(*game, GamePlay::PlayIntent{.songId = 5, .keyMode = 2, .difficulty = 1});
  game->ChangeStage(MusicInfoStage::kStageId);
  Frames(1);
  EXPECT_EQ(stage->SongId(), 5);
  EXPECT_EQ(Screen()->Label6->Text, L"Length  2:10") << "song 5";
  // The started play is kept outside the game and would otherwise reach later tests.
  GamePlay::ForgetStartedPlay();
}

// After any step of a play (a restart without energy from the pause, the
// result or the game over, the loading's way back) the screen shows the
// song that was played, though another song's information was shown last;
// from any other screen it keeps the song it was handed.
TEST_F(MusicInfoTest, BackFromAPlayItShowsThePlayedSong) {
  const struct {
    int from;
    int32_t shown;
  } cases[] = {{StageId::kLoading, 5}, {StageId::kGame, 5},       {StageId::kGameOver, 5},
               {StageId::kSummarize, 5}, {StageId::kRank, 1},     {StageId::kSelectSong, 1}};
  for (int id : {StageId::kGame, StageId::kGameOver, StageId::kSummarize}) AddStage(id);
  links.energyCharged = false;
  for (const auto& c : cases) {
    GamePlay::SetStartedPlayForTesting(GamePlay::PlayIntent{.songId = 5, .keyMode = 2, .difficulty = 1});
    // Handing over song 1 again in each round undoes the 5 an earlier round may have left in the
    // stage.
    stage->ShowSong(1);
    EnterFrom(c.from);
    EXPECT_EQ(stage->SongId(), c.shown) << c.from;
    if (c.shown == 5) {
      EXPECT_EQ(Screen()->Label6->Text, L"Length  2:10") << c.from;
    }
  }
  GamePlay::ForgetStartedPlay();
}

TEST_F(MusicInfoTest, AMissingCoverIsFetchedThenPolled) {
  links.energyCharged = false;
  EnterFrom(StageId::kSelectSong);
  auto* manager = GamePlay::DownloadManager::GetInstance();
  EXPECT_EQ(manager->QueuedCount(1), 1u) << "the refresh asks for the title picture";
  manager->Update();  // the title picture's transfer runs
  ASSERT_TRUE(Press("btnStart"));
  stage->Update(16);
  EXPECT_EQ(downloads.log.back(), "stop") << "the running transfer is stopped";
  ASSERT_EQ(manager->QueuedCount(1), 2u) << "the title picture waits again, the cover behind it";
  EXPECT_TRUE(stage->IsCoverRequested());
  // Further updates must not queue the cover again while it is waiting.
  for (int i = 0; i < 3; ++i) stage->Update(16);
  EXPECT_EQ(manager->QueuedCount(1), 2u) << "asked once, then polled";
  manager->Update();
  // The title picture was queued first, so its transfer has to end before the cover's can start.
  manager->OnFinished("first_light_title_ipad.png");
  manager->Update();
  manager->Update();
  const std::string base = GamePlay::GameConfig::GetInstance()->GetSongResUrl();
  // The server's .jpg is stored under a .png name, which is the name the stage looks for and the
  // one its error handlers receive.
  EXPECT_EQ(downloads.log.back(), "start res/song/first_light/first_light.png " + base + "song/first_light/first_light.jpg");
  EXPECT_EQ(manager->Running().priority, 1);
  EXPECT_EQ(manager->Running().attemptsLeft, 1) << "two attempts";
  EXPECT_EQ(game->GetCurrentStageId(), MusicInfoStage::kStageId);
  // The file appears without the manager being told that it finished: the stage goes on because it
  // finds the cover on disk.
  data_.Write("Library/Caches/res/song/first_light/first_light.png", ServerSongPicture("first_light/first_light.jpg"));
  stage->Update(16);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kLoading);
}

TEST_F(MusicInfoTest, FromTheMessagesTheTitlePictureGoesFirstOncePerVisit) {
  EnterFrom(StageId::kMsgBox);
  auto* manager = GamePlay::DownloadManager::GetInstance();
  // Starts the transfer queued by the entry, so that there is something running for the stage to
  // stop.
  manager->Update();
  downloads.log.clear();
  stage->Update(16);
  EXPECT_TRUE(stage->IsTitleRequested());
  EXPECT_EQ(downloads.log, (std::vector<std::string>{"stop"})) << "everything else was cancelled";
  // The title request is made once per visit, so a second update adds no further stop and no
  // second entry.
  stage->Update(16);
  EXPECT_EQ(downloads.log.size(), 1u);
  EXPECT_EQ(manager->QueuedCount(1), 1u);
}

TEST_F(MusicInfoTest, ACoverFailureGivesTheEnergyBackAndATitleFailureOnlyLogs) {
  EnterFrom(StageId::kSelectSong);
  ASSERT_TRUE(Press("btnStart"));
  // Twenty frames of 50 ms use up the 1000 ms flight; one more runs with the start already ready.
  Step(50, 21);
  ASSERT_TRUE(Screen()->IsReadyToStart());
  EXPECT_EQ(links.energy, 4);
  stage->OnError("first_light_title_ipad.png");
  EXPECT_EQ(game->GetCurrentStageId(), MusicInfoStage::kStageId);
  // The file name decides: the cover's failure ends the start, returns to the song list and brings
  // the energy from 4 back to 5.
  stage->OnError("first_light.png");
  EXPECT_EQ(LastAlert(), "[" + GamePlay::GameConfig::GetInstance()->GetTableText(1055) + "] " +
                             GamePlay::GameConfig::GetInstance()->GetTableText(1057) + " <OK>");
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kSelectSong);
  EXPECT_EQ(links.energy, 5) << "given back";
  EXPECT_FALSE(links.energySpent);

  // An unusable cover goes on without it, in the play mode the play has.
  game->playMode = GamePlay::kPlayRace;
  EnterFrom(StageId::kSelectSong);
  stage->OnFileError("first_light.png");
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kLoading);
  EXPECT_EQ(game->playMode, GamePlay::kPlayRace);
  game->playMode = GamePlay::kPlayNormal;
}

TEST_F(MusicInfoTest, TheRankListAndTheRaceBest) {
  UserInfoNotify me;
  std::snprintf(me.text2, sizeof me.text2, "%s", "Mira");
  GamePlay::MessageManager::GetInstance()->SetUserInfo(me);
  EnterFrom(StageId::kSelectSong);
  EXPECT_EQ(Requests().size(), 0u);
  FetchRankResponse empty;
  Deliver(Message(112, empty));
  EXPECT_EQ(Screen()->Label13->Text, L"");
  EXPECT_EQ(Screen()->Label19->Text, L"Mira");
  EXPECT_EQ(Screen()->Label20->Text, L"") << "no record, no best";

  FetchRankResponse five;
  five.wM_ushNumber = 5;
  for (int i = 0; i < 5; ++i) {
    std::snprintf(five.entries[i].nickName, sizeof five.entries[i].nickName, "Player%d", i + 1);
    // Scores fall by 1000 a place, so the third line, Label18, reads 898000.
    five.entries[i].score = 900000 - i * 1000;
  }
  // A name without its terminator, cut mid-character.
  std::memset(five.entries[1].nickName, 'x', sizeof five.entries[1].nickName);
  // 0xC3 opens a two-byte UTF-8 character, but an 'x' or the end of the field follows it. Reading
  // the name must stop at the field's size and cope with the broken character.
  five.entries[1].nickName[36] = '\xC3';
  Deliver(Message(112, five));
  EXPECT_EQ(Screen()->Label13->Text, L"Player1");
  EXPECT_EQ(Screen()->Label18->Text, L"898000");
  EXPECT_EQ(Screen()->Label20->Text, L"") << "never another player's score on the own line";
  EXPECT_LE(Screen()->Label15->Text.size(), 40u);
  // The own line is filled from the player's local record when a rank list arrives, not from the
  // list's entries.
  GiveRecord(1, 1, 812000, 0);
  Deliver(Message(112, five));
  EXPECT_EQ(Screen()->Label20->Text, L"812000");

  game->playMode = GamePlay::kPlayRace;
  EnterFrom(StageId::kRaceMusicList);
  Deliver(SubMessage(339, [] {
    FetchMusicInfoResponse best;
    best.value1 = 654321;
    return best;
  }()));
  EXPECT_EQ(Screen()->Label20->Text, L"654321");
  EXPECT_EQ(chart()->raceBest, 654321);
  // The 812000 record is still there, so this also shows that in a race the list answer does not
  // put it back over the race best.
  Deliver(Message(112, five));
  EXPECT_EQ(Screen()->Label20->Text, L"654321") << "the race best stays";
  game->playMode = GamePlay::kPlayNormal;

  // A mark answer after leaving updates the list and shows nothing.
  game->ChangeStage(StageId::kSelectSong);
  // Counted after leaving, so that only an alert caused by the late answer would change it.
  const size_t shown = alerts.shown.size();
  MarkSongResponse removed;
  removed.songId = 1;
  Deliver(Message(144, removed));
  EXPECT_EQ(alerts.shown.size(), shown);
}

TEST_F(MusicInfoTest, Picture) {
  // Written before the entry so that the title picture is part of the saved screen.
  data_.Write("Library/Caches/res/song/first_light/first_light_title_ipad.png",
              ServerSongPicture("first_light/first_light_title_ipad.jpg"));
  GiveRecord(1, 1, 812000, 9);
  UserInfoNotify me;
  std::snprintf(me.text2, sizeof me.text2, "%s", "Mira");
  GamePlay::MessageManager::GetInstance()->SetUserInfo(me);
  EnterFrom(StageId::kSelectSong);
  FetchRankResponse three;
  three.wM_ushNumber = 3;
  const char* names[] = {"Jonas", "Tove", "Ravi"};
  for (int i = 0; i < 3; ++i) {
    std::snprintf(three.entries[i].nickName, sizeof three.entries[i].nickName, "%s", names[i]);
    three.entries[i].score = 950000 - i * 40000;
  }
  Deliver(Message(112, three));
  for (int i = 0; i < 2; ++i) DrawWithBoards();
  SaveScreen("music_info");
  // The song's card, the rank list with the player's best under it and
  // the options: every text drawn, none over another; the start and the
  // other buttons clear of them.
  EXPECT_TRUE(DrawnApart(Screen(), {"Label4", "Label5", "multilevel", "Label8", "Label2", "Label6", "Label7", "Button4",
                                    "LabelEffect", "LabelSuperTime", "LabelMirror", "MPicEffect", "MPicSuperTime",
                                    "MPicMirror", "Label9", "Label10", "Label11", "Label13", "Label14", "Label15",
                                    "Label16", "Label17", "Label18", "Label12", "Label19", "Label20", "Button2",
                                    "btnStart"}));
  EXPECT_EQ(Screen()->Label20->Text, L"812000") << "the player's best";
  // The pixel boxes are measured from the button's own position, so they follow it if the layout
  // moves it.
  const MYUI::Point start = Screen()->btnStart->GetScreenPosition();
  EXPECT_GT(BrightPixels(start.x + 40, start.y + 30, start.x + 220, start.y + 80), 100) << "the start's caption";
  // The halo loops behind the button: the caption's last letter is as
  // white as its first.
  const int first = BrightPixels(start.x + 40, start.y + 30, start.x + 100, start.y + 80);
  const int last = BrightPixels(start.x + 160, start.y + 30, start.x + 220, start.y + 80);
  // The letters differ in shape, so the counts need not match: with 200 bright pixels at the
  // start, the end must have more than 100.
  EXPECT_GT(last, first / 2) << first << " bright pixels in \"ST\", " << last << " in \"RT\"";
}

}  // namespace
