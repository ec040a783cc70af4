// The guild song start (stage 64) through the shipped layout: the guild
// song row read into the chart and the screen, its cover, the member rank
// pages and rows, the start with its energy flight and the play in mode 9,
// the alerts, and the refusals of rows and starts that cannot play.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/text_ids.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/game_board.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_start.h"
#include "guild/guild_data_manager.h"
#include "guild/guild_song_start_stage.h"
#include "guild/guild_song_start_ui.h"
#include "net/protocol/subs_526_562.h"
#include "support/scoped_state.h"
#include "support/song_screens.h"
#include "ui/button.h"
#include "ui/list_box.h"

namespace {

using GamePlay::GuildDataManager;
using GamePlay::GuildSongStartStage;
namespace StageId = GamePlay::StageId;

// Paths under the test's data directory where the stage looks for the pictures of song 1. A test
// that writes a file here makes the picture count as already downloaded.
constexpr const char* kCover = "Library/Caches/res/song/first_light/first_light.png";
constexpr const char* kTitle = "Library/Caches/res/song/first_light/first_light_title_ipad.png";

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

// A guild song row: id, song, difficulty, key mode, target kind and value.
std::vector<std::string> Row(int id, int song, int difficulty, int keyMode, int kind, int value) {
  return {std::to_string(id),      std::to_string(song), std::to_string(difficulty), std::to_string(keyMode),
          std::to_string(kind), std::to_string(value), "0"};
}

// Builds a rank answer (548) whose entries follow from the first index, so pages can be told apart
// by content. Entry 20 is "Member 21" with 90000 - 100 * 20 = 88000 points. Kind 1 is the member
// list of this screen; an answer of kind 0 must leave it alone.
FetchGuildPageResponse Ranks(uint16_t first, int n, uint16_t total, uint8_t kind = 1, uint16_t result = 0) {
  FetchGuildPageResponse a;
  a.result = result;
  a.kind = kind;
  a.first = first;
  a.total = total;
  for (int i = 0; i < n; ++i) {
    GuildSongPlayerInfo e;
    std::snprintf(e.openId, sizeof e.openId, "m-%d", first + i);
    std::snprintf(e.nickName, sizeof e.nickName, "Member %d", first + i + 1);
    e.score = static_cast<uint32_t>(90000 - 100 * (first + i));
    e.roleId = 2;
    e.roleLevel = 3;
    a.entries.push_back(e);
  }
  a.entryCount = static_cast<uint16_t>(n);
  return a;
}

// Runs the real song start stage with a hand-driven clock, faked downloads and links, and four
// guild song rows. Open begins a visit, Tick moves time, Answer delivers a rank page, and the send
// observer notes which pages the stage asked for.
class GuildSongStartTest : public lbtest::SongScreensTest {
 protected:
  void SetUp() override {
    GuildDataManager::GetInstance()->Reset();
    lbtest::SongScreensTest::SetUp();
    if (IsSkipped()) return;
    // Time stands still unless Tick moves now_, which makes the flight and the three second lock
    // exact to the millisecond.
    clock_ = std::make_unique<lbtest::ScopedTimeSource>([this] { return now_; });
    GamePlay::SongCatalog* catalog = GamePlay::SongCatalog::GetInstance();
    catalog->ResetForTesting();
    ASSERT_TRUE(catalog->Load(std::string(LANEBEAT_BUNDLE_DIR) + "/Table/vireo_song_client.bin", 1));
    for (int id : {StageId::kLoading, StageId::kMainPage, StageId::kMyGuild}) AddStage(id);
    stage = AddRealStage<GuildSongStartStage>();
    std::snprintf(game->openId, sizeof game->openId, "%s", "me");
    links.energyCharged = true;
    links.energy = 5;
    // Rows 1 and 2 can be played. Row 3 names song 99, which the catalogue lacks, and row 4 has a
    // difficulty and a key mode outside the range the chart takes.
    SetTableRows("vireo_guild_song_client",
                 {Row(1, 1, 2, 1, 5, 30), Row(2, 1, 3, 3, 7, 4), Row(3, 99, 1, 1, 5, 1), Row(4, 1, 0, 4, 5, 1)});
    GuildDataManager::GetInstance()->guildSongId = 1;
    GamePlay::MessageManager::GetInstance()->SetSendObserver([this](const MessageRecord& r) {
      if (const auto* b = r.Body<FetchGuildPageRequest>(); b && r.subId == 547)
        asked.push_back({b->kind, b->first, b->count});
    });
  }
  void TearDown() override {
    if (!IsSkipped()) {
      // Leaving comes first, while the clock and the stage's surroundings still stand, since
      // leaving has effects of its own, such as giving back an unused unit. The shared chart,
      // chosen song and play mode are put back after it for the next test.
      game->ChangeStage(StageId::kMainPage);
      GamePlay::ShareChosenSong(-1);
      GamePlay::SongChart::GetInstance()->keyMode = 0;
      GamePlay::SongChart::GetInstance()->difficulty = 0;
      game->playMode = GamePlay::kPlayNormal;
      clock_.reset();
    }
    GuildDataManager::GetInstance()->Reset();
    GuildDataManager::GetInstance()->guildSongId = 0;
    lbtest::SongScreensTest::TearDown();
  }
  // Passes through kMyGuild so that each call is a fresh visit, even when the song start is
  // already the current stage. With withCover false no cover is written, but one that is there
  // stays, so tests that need it missing remove it first.
  void Open(uint32_t songRow = 1, bool withCover = true) {
    if (withCover) data_.Write(kCover, ServerSongPicture("first_light/first_light.jpg"));
    GuildDataManager::GetInstance()->guildSongId = songRow;
    game->ChangeStage(StageId::kMyGuild);
    game->ChangeStage(GuildSongStartStage::kStageId);
    Frames(1);
  }
  GuildSongStartUIImpl* Screen() { return stage->GetScreen(); }
  // Moves the clock and the stage by the same step, then runs a game frame. The steps add up:
  // Tick(50, 30) is 1500 ms in thirty updates, not one long one.
  void Tick(int ms, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      now_ += static_cast<uint32_t>(ms);
      stage->Update(ms);
      GameFrame();
    }
  }
  void Answer(const FetchGuildPageResponse& body) {
    Deliver(SubMessage(548, body));
    Frames(1);
  }
  MYUI::Control* RankRow(size_t i) { return Screen()->ListBoxAdv1->Items.at(i); }
  template <class T = MYUI::Control>
  static T* In(MYUI::Control* row, const char* name) {
    return MYUI::ControlAs<T>(row->FindControlByName(name));
  }
  // Reads a row's rank as picture states: one number when a medal shows, otherwise three digits
  // from left to right, with -1 for a digit that is hidden or not there.
  static std::vector<int> RankPictures(MYUI::Control* row) {
    auto* medal = In<MYUI::MultiPicture>(row, "MPTop3");
    if (medal && medal->Visible) return {static_cast<int>(medal->State)};
    std::vector<int> digits;
    for (const char* name : {"MPRank1", "MPRank2", "MPRank3"}) {
      auto* d = In<MYUI::MultiPicture>(row, name);
      digits.push_back(d && d->Visible ? static_cast<int>(d->State) : -1);
    }
    return digits;
  }
  // The downloads begun, in order.
  std::vector<std::string> Started() {
    // The manager is updated first so that queued downloads reach the fake platform's log. The log
    // is not emptied here, so a second call lists the earlier starts again.
    GamePlay::DownloadManager::GetInstance()->Update();
    std::vector<std::string> out;
    for (const std::string& line : downloads.log)
      if (line.rfind("start ", 0) == 0) out.push_back(line);
    return out;
  }
  int Count(int sound) const {
    int n = 0;
    for (int s : Sounds()) n += s == sound;
    return n;
  }
  // The text the alert log holds for a box with one OK button. An empty title still leaves its
  // brackets: "[] text <OK>".
  std::string Box(const std::string& title, int32_t text) const {
    return "[" + title + "] " + Config()->GetTableText(text) + " <" + Config()->GetTableText(TextId::kMessageOk) + ">";
  }

  struct Ask {
    int32_t kind, first, count;
    bool operator==(const Ask&) const = default;
  };
  GuildSongStartStage* stage = nullptr;
  std::vector<Ask> asked;
  uint32_t now_ = 100000;
  std::unique_ptr<lbtest::ScopedTimeSource> clock_;
};

// [SECTION] the song

TEST_F(GuildSongStartTest, TheRowSetsTheChartAndTheScreen) {
  // The table counts key modes and difficulties from 1, the chart from 0. Row 1 has key mode 1 and
  // difficulty 2, which become 0 and 1; row 2 has 3 and 3, which become 2 and 2.
  const struct {
    uint32_t row;
    int32_t keyMode, difficulty;
    const wchar_t* keys;
    int32_t difficultyText;
    std::wstring target;
  } cases[] = {{1, 0, 1, L"4KEY", TextId::kNormal, L"Max combo at least 30"},
               {2, 2, 2, L"6KEY", TextId::kHard, L"Reach grade A"}};
  for (const auto& c : cases) {
    Open(c.row);
    ASSERT_NE(stage->song, nullptr);
    EXPECT_EQ(stage->song->resName, "first_light");
    EXPECT_EQ(GamePlay::SongChart::GetInstance()->keyMode, c.keyMode) << c.row;
    EXPECT_EQ(GamePlay::SongChart::GetInstance()->difficulty, c.difficulty) << c.row;
    EXPECT_EQ(Screen()->Label10->Text, c.keys) << c.row;
    EXPECT_EQ(Screen()->Label11->Text, Config()->GetTableTextW(c.difficultyText)) << c.row;
    EXPECT_EQ(Screen()->ConditionTxt->Text, c.target) << c.row;
    EXPECT_EQ(Screen()->SongName->Text, L"First Light");
  }
  EXPECT_EQ(asked, (std::vector<Ask>{{1, 0, 20}, {1, 0, 20}})) << "every visit starts the member list again";
}

TEST_F(GuildSongStartTest, APresentCoverShowsAndOnlyTheTitleIsFetched) {
  Open();
  EXPECT_TRUE(stage->coverReady);
  EXPECT_TRUE(Screen()->SongPic->Visible);
  ASSERT_EQ(Started().size(), 1u);
  EXPECT_NE(Started()[0].find("res/song/first_light/first_light_title_ipad.png"), std::string::npos)
      << Started()[0];

  // The title's download is over.
  GamePlay::DownloadManager::GetInstance()->ResetForTesting();
  // The platform is set again after the reset, so that a download begun by the second visit would
  // still show in the log.
  GamePlay::DownloadManager::GetInstance()->SetPlatformForTesting(&downloads);
  data_.Write(kTitle, ServerSongPicture("first_light/first_light.jpg"));
  downloads.log.clear();
  Open();
  EXPECT_TRUE(Started().empty()) << "both pictures there: nothing fetched " << ::testing::PrintToString(downloads.log);
}

TEST_F(GuildSongStartTest, AMissingCoverIsDownloadedOnceAndTheStartWaitsForIt) {
  // An earlier test may have left the cover in the data directory, and with it there nothing would
  // be waited for.
  std::remove((data_.path() + "/" + kCover).c_str());
  Open(1, false);
  ASSERT_EQ(Started().size(), 1u);
  EXPECT_NE(Started()[0].find("res/song/first_light/first_light.png"), std::string::npos) << Started()[0];
  EXPECT_NE(Started()[0].find("song/first_light/first_light.jpg"), std::string::npos) << Started()[0];
  stage->LoadCover();
  EXPECT_EQ(Started().size(), 1u) << "one download a visit";

  ASSERT_TRUE(Press("ButtonGuildSongStart"));
  // This is 10 seconds, far beyond the one second flight, so the missing cover is all that holds
  // the play back.
  Tick(50, 200);
  EXPECT_TRUE(Screen()->startConfirmed);
  EXPECT_EQ(game->GetCurrentStageId(), GuildSongStartStage::kStageId) << "no cover, no play";
  data_.Write(kCover, ServerSongPicture("first_light/first_light.jpg"));
  stage->OnFinish("first_light_title_ipad.png");
  Tick(16);
  EXPECT_EQ(game->GetCurrentStageId(), GuildSongStartStage::kStageId) << "only the awaited file counts";
  stage->OnFinish("first_light.png");
  Tick(16);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kLoading);
  EXPECT_EQ(GamePlay::StartedPlay().songId, 1) << "the guild's song";
  EXPECT_EQ(game->playMode, GamePlay::kPlayGuildSong);
}

TEST_F(GuildSongStartTest, RowsThatCannotPlayAreRefusedWithoutTakingEnergy) {
  const struct {
    uint32_t row;
    const char* why;
  } cases[] = {{0, "no guild song"}, {3, "a song the catalogue lacks"}, {4, "difficulty 0, key mode 4"}};
  for (const auto& c : cases) {
    // The chart starts at 1 and 1, values none of these rows would give: row 3 would set 0 and 0,
    // row 4 would set 3 and -1. Unchanged values therefore show that nothing was written.
    GamePlay::SongChart::GetInstance()->keyMode = 1;
    GamePlay::SongChart::GetInstance()->difficulty = 1;
    alerts.shown.clear();
    Open(c.row);
    EXPECT_EQ(GamePlay::SongChart::GetInstance()->keyMode, 1) << c.why << ": no chart index from the row";
    EXPECT_EQ(GamePlay::SongChart::GetInstance()->difficulty, 1) << c.why;
    // Cleared again after the visit, so the alert checked below comes from the press and not from
    // opening the screen.
    alerts.shown.clear();
    ASSERT_TRUE(Press("ButtonGuildSongStart")) << c.why;
    EXPECT_EQ(LastAlert(), Box("", TextId::kSongUnavailable)) << c.why;
    EXPECT_EQ(links.energy, 5) << c.why;
    EXPECT_FALSE(links.energySpent) << c.why;
    // 1500 ms is longer than a flight takes, so a start that had slipped through would have left
    // the stage by now.
    Tick(50, 30);
    EXPECT_EQ(game->GetCurrentStageId(), GuildSongStartStage::kStageId) << c.why;
  }
}

TEST_F(GuildSongStartTest, AResourceNameThatIsNoPathComponentGetsNoCover) {
  GamePlay::SongRecord* song = GamePlay::SongCatalog::GetInstance()->FindSong(1);
  ASSERT_NE(song, nullptr);
  const std::string saved = song->resName;
  song->resName = "../first_light";
  Open(1, false);
  // The record belongs to the shared catalogue, so its name is put back right after the visit and
  // before any check.
  song->resName = saved;
  EXPECT_FALSE(stage->coverReady);
  EXPECT_TRUE(Started().empty());
}

// [SECTION] member ranks

TEST_F(GuildSongStartTest, RankPagesReplaceOrAppendAndFailuresAreTold) {
  Open();
  Answer(Ranks(0, 20, 45));
  // 20 of 45 rows are held, so the next page begins at index 20. The first index counts from 0
  // while the names count from 1, hence "Member 21" in row 20.
  stage->RequestNextPage();
  EXPECT_EQ(asked.back(), (Ask{1, 20, 20}));
  Answer(Ranks(20, 20, 45));
  ASSERT_EQ(Screen()->GetEntryCount(), 40);
  EXPECT_EQ(In<MYUI::Label>(RankRow(20), "userName")->Text, L"Member 21");
  EXPECT_EQ(In<MYUI::Label>(RankRow(20), "lblScore")->Text, L"88000");
  EXPECT_EQ(In<MYUI::Label>(RankRow(20), "lblScoreTxt")->Text, Config()->GetTableTextW(TextId::kGuildSongScore));

  alerts.shown.clear();
  Answer(Ranks(0, 0, 45, 1, 1012));
  EXPECT_TRUE(alerts.shown.empty()) << "1012 is silent";
  // This refusal carries two entries and a total of 2. The list must still hold 40 rows
  // afterwards, so a failed answer's entries are not read.
  Answer(Ranks(0, 2, 2, 1, 5024));
  EXPECT_EQ(LastAlert(), "[] " + Config()->GetErrorText(5024) + " <" + Config()->GetTableText(TextId::kMessageOk) + ">");
  EXPECT_EQ(Screen()->GetEntryCount(), 40) << "a refusal changes nothing";

  Answer(Ranks(0, 3, 3, 0));
  EXPECT_EQ(Screen()->GetEntryCount(), 40) << "the week rank's answers never touch this list";

  Answer(Ranks(0, 3, 3));
  EXPECT_EQ(Screen()->GetEntryCount(), 3) << "a first index of 0 replaces the list";
  asked.clear();
  stage->RequestNextPage();
  EXPECT_TRUE(asked.empty()) << "every row is held";
}

TEST_F(GuildSongStartTest, RowsShowMedalsDigitsAndTheOwnRow) {
  links.hasRole = true;  // the current role: picture 101, level 4
  Open();
  // Place 3 shows the medal with state 2, as medal states count from 0. The role picture is 100
  // plus the role id, so role 3 gives 103.
  Screen()->AddRankEntry(3, "a", "Third", 900, 3, 5);
  Screen()->AddRankEntry(4, "b", "Fourth", 800, 0, 0);
  // "me" is the open id given to the game in SetUp, which makes this the own row. Its role 7 and
  // level 9 give way to the current role's picture and level. Of place 1234 the three digit
  // pictures show the last three digits, 2, 3 and 4.
  Screen()->AddRankEntry(1234, "me", "Me", 700, 7, 9);
  ASSERT_EQ(Screen()->GetEntryCount(), 3);
  EXPECT_EQ(RankPictures(RankRow(0)), std::vector<int>{2});
  EXPECT_EQ(RankPictures(RankRow(1)), (std::vector<int>{0, 0, 4}));
  EXPECT_EQ(RankPictures(RankRow(2)), (std::vector<int>{2, 3, 4}));
  EXPECT_TRUE(In(RankRow(0), "PictureRole")->Visible);
  EXPECT_EQ(In(RankRow(0), "PictureRole")->UserValue, 103);
  EXPECT_FALSE(In(RankRow(1), "PictureRole")->Visible) << "no role";
  EXPECT_FALSE(In(RankRow(1), "ButtonRoleLevel")->Visible);
  MYUI::Control* own = RankRow(2);
  EXPECT_TRUE(In(own, "picSelfBG")->Visible);
  EXPECT_FALSE(In(own, "picBG")->Visible);
  EXPECT_FALSE(In(RankRow(0), "picSelfBG")->Visible);
  EXPECT_EQ(In(own, "PictureRole")->UserValue, 101) << "the current role's picture";
  EXPECT_EQ(In<MYUI::Label>(own, "ButtonRoleLevel")->Text, L"Lv 4") << "the current role's level";
  EXPECT_EQ(own->UserString, "me");
}

// [SECTION] the start

TEST_F(GuildSongStartTest, TheFlightStartsAtTheSpentUnit) {
  // The energy units stand 21 pixels apart, and the flight starts at the last one held before the
  // press: 3 units give 491, 5 give 533 and 7 give 575.
  for (const auto& [energy, x] : std::vector<std::pair<int, int>>{{7, 575}, {3, 491}}) {
    Open();  // leaving the last visit gave its spent unit back
    links.energy = energy;
    ASSERT_TRUE(Press("ButtonGuildSongStart"));
    EXPECT_EQ(Screen()->flight.fromX, x) << energy;
    EXPECT_EQ(Screen()->flight.fromY, 52);
    EXPECT_EQ(links.energy, energy - 1) << "spent at the press";
    EXPECT_TRUE(links.energySpent);
  }
}

TEST_F(GuildSongStartTest, TheFlightGrowsTravelsLandsAndStartsTheSongInMode9) {
  Open();
  ClearRecords();
  ASSERT_TRUE(Press("ButtonGuildSongStart"));  // 5 units: from (533, 52)
  GamePlay::GameBoard* unit = Screen()->energyBoard;
  ASSERT_NE(unit, nullptr);
  // The steps add up to 50, 100, 300, 450 and 600 ms. The unit doubles in size over the first 100,
  // rests until 300, then travels for 300 while shrinking back. At 450 it is halfway: x is (533 +
  // 803) / 2 = 668, y is (52 + 578) / 2 = 315, and the scale is 1.5.
  const struct {
    int ms;
    float scale;
    int x, y;  // the unit's point
  } frames[] = {{50, 1.5f, 533, 52}, {50, 2.0f, 533, 52}, {200, 2.0f, 533, 52}, {150, 1.5f, 668, 315},
                {150, 1.0f, 803, 578}};
  // When the board has a clip, the clip is what gets moved, so the position is read from there.
  const Flash::DisplayObject* drawn = unit->clip ? static_cast<const Flash::DisplayObject*>(unit->clip) : unit;
  for (const auto& f : frames) {
    Tick(f.ms);
    EXPECT_NEAR(unit->scaleX, f.scale, 0.01f) << Screen()->flight.time;
    // The stored position is the corner, which lies 14 and 17 pixels times the scale before the
    // unit's point. At scale 2 and x 533 that is 533 - 28 = 505. Fractions are cut off, so y at
    // scale 1.5 is 26.5 and becomes 26.
    EXPECT_EQ(drawn->localX, static_cast<int32_t>(f.x - 14 * f.scale)) << Screen()->flight.time;
    EXPECT_EQ(drawn->localY, static_cast<int32_t>(f.y - 17 * f.scale)) << Screen()->flight.time;
  }
  EXPECT_EQ(Count(8), 1) << "sound 8 on the first frame";
  EXPECT_EQ(Count(5), 0);
  EXPECT_FALSE(Screen()->StartSfx->Visible);
  Tick(150);  // 250 left: landed
  EXPECT_EQ(Count(5), 1);
  EXPECT_TRUE(Screen()->StartSfx->Visible);
  EXPECT_FALSE(Screen()->startConfirmed);
  EXPECT_EQ(game->GetCurrentStageId(), GuildSongStartStage::kStageId);
  // 750 ms have passed, and these 250 end the flight at 1000. The start is confirmed in the same
  // update that finds the cover ready, so the stage changes without another tick.
  Tick(250);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kLoading) << "start confirmed at 0 with the cover there";
  EXPECT_EQ(game->playMode, GamePlay::kPlayGuildSong);
  EXPECT_EQ(GamePlay::SongChart::GetInstance()->keyMode, 0);
  EXPECT_EQ(GamePlay::SongChart::GetInstance()->difficulty, 1);
  EXPECT_TRUE(links.energySpent) << "the loading keeps the spent unit";
}

TEST_F(GuildSongStartTest, AStartIgnoresTouchesAndTheBarsBackForThreeSeconds) {
  Open();
  stage->coverReady = false;  // keeps the play from starting: only the lock is looked at
  ASSERT_TRUE(Press("ButtonGuildSongStart"));
  ASSERT_TRUE(stage->IsStarting());
  ASSERT_TRUE(Press("ButtonGuildSongStart"));
  EXPECT_EQ(links.energy, 4) << "one start spends once";
  // The lock still holds at exactly 3000 ms and opens at 3001, so its end is exclusive.
  Tick(1000, 3);
  EXPECT_TRUE(stage->IsStarting());
  Tick(1);
  EXPECT_FALSE(stage->IsStarting()) << "3001 ms after the press";
}

TEST_F(GuildSongStartTest, FreePlaysStartAtOnceWithoutAFlight) {
  links.energyCharged = false;
  Open();
  ASSERT_TRUE(Press("ButtonGuildSongStart"));
  EXPECT_EQ(links.energy, 5);
  EXPECT_FALSE(links.energySpent);
  EXPECT_FALSE(Screen()->flight.IsFlying());
  Tick(16);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kLoading);
}

TEST_F(GuildSongStartTest, NoEnergyAsksToBuySomeOnlyFromThisScreen) {
  links.energy = 0;
  Open();
  ASSERT_TRUE(Press("ButtonGuildSongStart"));
  EXPECT_EQ(AnswerAlert(1), 8);
  EXPECT_EQ(links.buyEnergyShown, 1);
  EXPECT_EQ(game->currentAlertId, 0);
  EXPECT_FALSE(stage->IsStarting());

  // The same ids raised by another screen are that screen's.
  game->ChangeStage(StageId::kMyGuild);
  // The ids are set by hand with another stage current. A handler that took the alert would set
  // currentAlertId back to 0, so the unchanged id shows that this screen let it pass.
  for (int32_t id : {8, 6}) {
    game->currentAlertId = id;
    EventManager::GetInstance()->PostEvent(GameEvent::kAlertConfirmed);
    EventManager::GetInstance()->Update();
    EXPECT_EQ(game->currentAlertId, id);
  }
  EXPECT_EQ(links.buyEnergyShown, 1);
  EXPECT_TRUE(links.openedTabs.empty());

  Open();
  game->currentAlertId = 6;
  EventManager::GetInstance()->PostEvent(GameEvent::kAlertConfirmed);
  EventManager::GetInstance()->Update();
  EXPECT_EQ(links.openedTabs, std::vector<int32_t>{2}) << "the gold exchange on its diamond tab";
}

TEST_F(GuildSongStartTest, LeavingWithoutPlayingGivesTheUnitBack) {
  std::remove((data_.path() + "/" + kCover).c_str());
  Open(1, false);  // the cover never comes
  ASSERT_TRUE(Press("ButtonGuildSongStart"));
  // 1500 ms finish the flight and confirm the start, but without a cover no play begins. The unit
  // is spent and unused when the stage is left.
  Tick(50, 30);
  ASSERT_TRUE(Screen()->startConfirmed);
  EXPECT_EQ(links.energy, 4);
  game->ChangeStage(StageId::kMyGuild);
  EXPECT_EQ(links.energy, 5);
  EXPECT_FALSE(links.energySpent);

  // A unit a play took stays spent, though its mark outlives the play.
  Open();
  ASSERT_TRUE(Press("ButtonGuildSongStart"));
  Tick(50, 30);
  ASSERT_EQ(game->GetCurrentStageId(), StageId::kLoading);
  // Coming back and leaving again without a new press must not return the unit, because the play
  // has used it up. Energy therefore stays at 4.
  game->ChangeStage(GuildSongStartStage::kStageId);  // back from the result
  game->ChangeStage(StageId::kMyGuild);
  EXPECT_EQ(links.energy, 4);
}

TEST_F(GuildSongStartTest, ThePicturesOfTheScreen) {
  links.hasRole = true;
  Open();
  Answer(Ranks(0, 5, 5));
  Screen()->AddRankEntry(6, "me", "Me", 700, 7, 9);
  Frames(2);
  SaveScreen("guild_song_start");
  ASSERT_TRUE(Press("ButtonGuildSongStart"));
  // At 500 ms the unit is two thirds of the way along its travel, which runs from 300 to 600 ms,
  // so the picture shows it in mid flight.
  Tick(100, 5);
  Frames(1);
  SaveScreen("guild_song_start_flight");
}

}  // namespace
