// The loading screen through its shipped layout: tips and goals, the back
// button's refund and destinations, the cover board.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/table_records.h"
#include "engine/flash_display.h"
#include "fakes/fake_request_sources.h"
#include "fakes/play_views.h"
#include "gameplay/game_board.h"
#include "gameplay/play/play_context.h"
#include "screens/loading/loading_ui.h"
#include "support/song_screens.h"
#include "ui/button.h"

namespace {

namespace StageId = GamePlay::StageId;

// Enters the loading screen in different play modes and checks what it shows, where going back
// leads and how its cover board comes and goes. SetUp registers the stages that back can lead to,
// then creates the screen. Each test points window at that screen before calling Enter, which
// replays a stage entry. The tests steer the outcome through shared state: the game's play mode,
// the config's tip count, the energy fields in links, the room id in sources and the cover file on
// disk. TearDown undoes the global parts for the next test.
class LoadingScreenTest : public lbtest::SongScreensTest {
 protected:
  void SetUp() override {
    GamePlay::SongCatalog::GetInstance();
    lbtest::SongScreensTest::SetUp();
    if (IsSkipped()) return;
    for (int id : {StageId::kMusicInfo, StageId::kFloorStart, StageId::kRaceMusicList, StageId::kShopping,
                   StageId::kSurviveBegin, StageId::kFriendsFloorStart, StageId::kGuildSongStart, StageId::kLogin,
                   StageId::kSelectSong, StageId::kLoading})
      AddStage(id);
    GamePlay::SetRequestSources(&sources);
    screen = static_cast<LoadingUIImpl*>(LoadingUI::Create());
  }
  void TearDown() override {
    // A skipped SetUp returns before the screen and the request sources are set, so there is
    // nothing to undo.
    if (!IsSkipped()) {
      // The flash layer manager is a singleton that outlives the test, and leaving is what takes
      // the screen's cover board out of it.
      if (screen) screen->OnLeave();
      GamePlay::SetRequestSources(nullptr);
      GamePlay::SetGuildSongView(nullptr);
      // The tip count that a test writes lives in the GameConfig singleton and would otherwise
      // carry over into later tests.
      GamePlay::GameConfig::GetInstance()->info.SetStartValues();
    }
    lbtest::SongScreensTest::TearDown();
  }
  // What the loading stage does on entry.
  void Enter(int playMode) {
    game->ChangeStage(StageId::kLoading);
    // The mode is set before the screen is entered and refreshed, because it decides between tip
    // and goal.
    game->playMode = static_cast<GamePlay::PlayMode>(playMode);
    screen->SetProgressText("");
    ScreenKit::EnterScreen(window, &LoadingUI::Create);
    screen->Refresh();
    // The cover file is looked for during entry, so a test that wants a board must write the
    // picture before calling Enter.
    screen->ShowSongCover(GamePlay::SongCatalog::GetInstance()->FindSong(1));
    Frames(1);
  }
  MYUI::Label* Tip() { return static_cast<MYUI::Label*>(screen->FindControlByName("Label2")); }

  lbtest::FakeRequestSources sources;
  LoadingUIImpl* screen = nullptr;
  MYUI::Window* window = nullptr;
};

TEST_F(LoadingScreenTest, TipsComeFromTheirCount) {
  window = screen;
  auto& info = GamePlay::GameConfig::GetInstance()->info;
  auto* config = GamePlay::GameConfig::GetInstance();
  // Even a count of 0 leaves a tip on screen, the first text, 1210.
  info.LoadingTipCount = 0;
  Enter(GamePlay::kPlayNormal);
  EXPECT_EQ(Tip()->Text, config->GetTableTextW(1210));
  EXPECT_TRUE(Tip()->Visible);
  EXPECT_FALSE(screen->FloorTip->Visible);
  info.LoadingTipCount = 3;
  // The pick can differ between refreshes, so the loop accepts any of the three: a count of 3
  // covers texts 1210 to 1212.
  for (int i = 0; i < 20; ++i) {
    screen->Refresh();
    const std::wstring t = Tip()->Text;
    EXPECT_TRUE(t == config->GetTableTextW(1210) || t == config->GetTableTextW(1211) || t == config->GetTableTextW(1212));
  }
  info.LoadingTipCount = 100000;
  screen->Refresh();
  EXPECT_TRUE(Tip()->Visible) << "a count from a download is bounded";
  EXPECT_EQ(screen->Label3->Text, config->GetTableTextW(969));
}

TEST_F(LoadingScreenTest, TheGoalReplacesTheTipInFloorsAndGuildSongs) {
  window = screen;
  links.floorGoal = L"Reach the top";
  Enter(GamePlay::kPlayFloor);
  EXPECT_FALSE(Tip()->Visible);
  EXPECT_TRUE(screen->FloorTipHead->Visible);
  EXPECT_EQ(screen->FloorTipHead->Text, GamePlay::GameConfig::GetInstance()->GetTableTextW(67));
  EXPECT_EQ(screen->FloorTip->Text, L"Reach the top");

  GamePlay::GuildSongRow row{};
  // f16 selects the wording of the goal and f20 supplies its number, so 5 and 120 read "Max combo
  // at least 120".
  row.f16 = 5;  // max combo at least
  row.f20 = 120;
  lbtest::FakeGuild guild;
  guild.row = &row;
  GamePlay::SetGuildSongView(&guild);
  Enter(GamePlay::kPlayGuildSong);
  EXPECT_EQ(screen->FloorTip->Text, L"Max combo at least 120");
  // The mode hides the tip, not the presence of a goal: here the goal is empty and the tip still
  // stays away.
  Enter(GamePlay::kPlayFriendsFloor);
  EXPECT_EQ(screen->FloorTip->Text, L"") << "no map step chosen";
  EXPECT_FALSE(Tip()->Visible);
}

TEST_F(LoadingScreenTest, BackInAVersusRoomIsHiddenAndDisabledAfterTheStart) {
  window = screen;
  // A room counts only when both words are non-zero: 7 and 0 leave the back button visible, 7 and
  // 9 hide it together with its label.
  sources.roomId.word1 = 7;
  Enter(GamePlay::kPlayNormal);
  EXPECT_TRUE(screen->Button1->Visible) << "one half of the room id is no room";
  sources.roomId.word2 = 9;
  screen->Refresh();
  EXPECT_FALSE(screen->Button1->Visible);
  EXPECT_FALSE(screen->Label3->Visible);
  // Clearing the room and refreshing first makes sure that what holds the player back below is
  // DisableBack, not the hidden button.
  sources.roomId = LongId{};
  screen->Refresh();
  screen->DisableBack();
  Frames(1);
  // Press reports true even now, so the unchanged stage is the proof that back is disabled.
  ASSERT_TRUE(Press("Button1"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kLoading) << "the server took the play";
  // Leaving lifts the block, so the next loading starts with a working back button.
  screen->OnLeave();
  EXPECT_TRUE(screen->Button1->CanPress);
}

TEST_F(LoadingScreenTest, BackGivesTheSpentEnergyBackOnceAndLeadsByMode) {
  window = screen;
  // The mark says that one unit was spent: going back turns 4 into 5 and clears the mark, so the
  // second visit, without a mark, stays at 5.
  links.energy = 4;
  links.energySpent = true;
  Enter(GamePlay::kPlayNormal);
  ASSERT_TRUE(Press("Label3"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMusicInfo);
  EXPECT_EQ(links.energy, 5);
  EXPECT_FALSE(links.energySpent);
  EXPECT_EQ(Sounds(), (std::vector<int>{3}));
  Enter(GamePlay::kPlayNormal);
  ASSERT_TRUE(Press("Button1"));
  EXPECT_EQ(links.energy, 5) << "no mark, nothing back";

  const struct {
    int mode;
    int stage;
    // Whether back returns the unit in this mode; the mark is set for each case, so a false row
    // shows that the mode alone withholds it.
    bool refund;
  } cases[] = {{GamePlay::kPlayFloor, StageId::kFloorStart, true},
               {GamePlay::kPlayRace, StageId::kRaceMusicList, false},
               {GamePlay::kPlayTrial, StageId::kShopping, false},
               {GamePlay::kPlaySurvival, StageId::kSurviveBegin, true},
               {GamePlay::kPlayFriendsFloor, StageId::kFriendsFloorStart, true},
               {GamePlay::kPlayGuildSong, StageId::kGuildSongStart, true},
               {GamePlay::kPlayNovice, StageId::kLogin, false},
               {GamePlay::kPlayPaPa, StageId::kSelectSong, false}};
  for (const auto& c : cases) {
    // Both values are reset for each case, so a refund reads 3 and no refund reads 2, whatever the
    // case before did.
    links.energy = 2;
    links.energySpent = true;
    Enter(c.mode);
    ASSERT_TRUE(Press("Button1")) << c.mode;
    EXPECT_EQ(game->GetCurrentStageId(), c.stage) << c.mode;
    EXPECT_EQ(links.energy, c.refund ? 3 : 2) << c.mode;
  }
  // Of the eight cases, the trial alone reports that it was backed out of.
  EXPECT_EQ(links.trialBackedOut, 1);
}

// The frame's dim note stands in for the cover until its board is there;
// the board lies under the windows, so the note goes when it comes.
TEST_F(LoadingScreenTest, TheCoverBoardOnlyForAPictureFile) {
  window = screen;
  auto* layers = FlashLayerManager::GetInstance();
  // Boards are counted against this starting number, so layers that were already there do not
  // matter.
  const size_t before = layers->LayerCount();
  ASSERT_NE(screen->pnlCoverWait, nullptr);
  Enter(GamePlay::kPlayNormal);
  EXPECT_EQ(screen->CoverBoard(), nullptr) << "no cover file";
  EXPECT_FALSE(screen->CoverPath().empty());
  EXPECT_TRUE(screen->pnlCoverWait->Visible) << "the dim note while the cover downloads";
  SaveScreen("loading_cover_waits");
  data_.Write("Library/Caches/res/song/first_light/first_light.png", ServerSongPicture("first_light/first_light.jpg"));
  // The stored file is picked up by leaving and entering again, which looks for the cover anew.
  screen->OnLeave();
  Enter(GamePlay::kPlayNormal);
  ASSERT_NE(screen->CoverBoard(), nullptr);
  EXPECT_FALSE(screen->pnlCoverWait->Visible);
  EXPECT_EQ(layers->LayerCount(), before + 1);
  screen->OnLeave();
  screen->OnLeave();
  EXPECT_EQ(layers->LayerCount(), before) << "leaving twice touches no board";

  // The first 60 bytes leave a file that exists but cannot be decoded, so a file's presence alone
  // must not bring a board or hide the note.
  data_.Write("Library/Caches/res/song/first_light/first_light.png", ServerSongPicture("first_light/first_light.jpg").substr(0, 60));
  Enter(GamePlay::kPlayNormal);
  EXPECT_EQ(screen->CoverBoard(), nullptr) << "a cut picture makes no board";
  EXPECT_TRUE(screen->pnlCoverWait->Visible) << "a picture that never comes keeps the note";
  EXPECT_EQ(layers->LayerCount(), before);
}

TEST_F(LoadingScreenTest, Picture) {
  window = screen;
  data_.Write("Library/Caches/res/song/first_light/first_light.png", ServerSongPicture("first_light/first_light.jpg"));
  Enter(GamePlay::kPlayNormal);
  screen->SetProgressText("45 %");
  for (int i = 0; i < 2; ++i) DrawWithBoards();
  // The cover, twice its size: First Light's rising sun, and the lit edge
  // of its title band across the width below it.
  EXPECT_TRUE(lbtest::Near(PixelAt(545, 268), 0xfff6d8, 40)) << "the cover's sun";
  // Three points on the same row, spread from 300 to 700, show that the edge runs across the cover
  // and is not a single matching pixel.
  for (int x : {300, 600, 700}) EXPECT_TRUE(lbtest::Near(PixelAt(x, 352), 0x98ae9f, 40)) << "the band's edge at " << x;
  SaveScreen("loading");
}

}  // namespace
