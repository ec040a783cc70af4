// The action router's targets.
#include "app/action_router.h"
#include "core/message_dispatcher.h"
#include "data/game_config.h"
#include "gameplay/chart/song_chart.h"
#include "guild/guild_data_manager.h"
#include "modes/floor/floor_start.h"
#include "modes/papa/select_song_info.h"
#include "shell_fixture.h"
#include "shop/wheel_fortune_manager.h"

namespace shelltest {
namespace {

using GamePlay::ActionRouter;

// Stage 25 is entered once, before the loop, so a type that moved the game would also fail the
// types after it. The log is read once at the end and covers all five.
TEST_F(ShellTest, RouterTypesOutsideTheTableAndTheEmptyOnesDoNothing) {
  EnterStage(25);
  for (int type : {0, 10, 21, 27, -1}) {
    ActionRouter::GetInstance()->DoAction(type);
    EXPECT_EQ(game->GetCurrentStageId(), 25) << type;
  }
  EXPECT_TRUE(log.empty());
}

TEST_F(ShellTest, RouterGoesToItsStages) {
  struct Case {
    int type;
    int stage;
  } cases[] = {{2, 4}, {9, 25}, {11, 11}, {12, 11}, {4, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Back to stage 0 before each case: 11 and 12 both end on stage 11, so without this the second
    // would pass even if it did nothing.
    EnterStage(0);
    ActionRouter::GetInstance()->DoAction(c.type);
    EXPECT_EQ(game->GetCurrentStageId(), c.stage);
  }
  // Depends on the table's order: 12 runs after 11, which clears the flag, and the last case, 4,
  // leaves it set.
  EXPECT_TRUE(game->papaTutorial) << "12 asks for the PaPa tutorial";
  ActionRouter::GetInstance()->DoAction(11);
  EXPECT_FALSE(game->papaTutorial);
  ActionRouter::GetInstance()->DoAction(5);
  EXPECT_EQ(GamePlay::SongChart::GetInstance()->keyMode, 2);
  EXPECT_EQ(GamePlay::PaPaGaming::SelectSongInfo::GetInstance()->source, 1);
}

TEST_F(ShellTest, RouterWheelOnlyFromTheMainPageAndGuildsByMembership) {
  GamePlay::WheelFortuneManager* wheel = GamePlay::WheelFortuneManager::GetInstance();
  // The manager is a singleton, so its count is compared with this starting value, not with zero.
  const int entered = wheel->enterCount;
  EnterStage(0);
  ActionRouter::GetInstance()->DoAction(23);
  EXPECT_EQ(wheel->enterCount, entered);
  EnterStage(25);
  ActionRouter::GetInstance()->DoAction(23);
  EXPECT_EQ(wheel->enterCount, entered + 1);

  // With a default id all three guild types lead to stage 60; with the id set further down they
  // part to 61, 66 and 64.
  GamePlay::GuildDataManager::GetInstance()->details.guildId = GamePlay::GuildKey{};
  ActionRouter::GetInstance()->DoAction(24);
  EXPECT_EQ(game->GetCurrentStageId(), 60);
  // The current stage shows only where the game ended up, so the log is searched for a pass
  // through 61.
  EXPECT_FALSE(Logged("Enter 61"));
  for (int type : {25, 26}) {
    // The game already stands on 60 after type 24, so it is moved away first to make each type do
    // its own change.
    EnterStage(25);
    ActionRouter::GetInstance()->DoAction(type);
    EXPECT_EQ(game->GetCurrentStageId(), 60) << type;
  }
  GamePlay::GuildDataManager::GetInstance()->details.guildId = GamePlay::GuildKey{{0, 7}};
  ActionRouter::GetInstance()->DoAction(24);
  EXPECT_EQ(game->GetCurrentStageId(), 61);
  ActionRouter::GetInstance()->DoAction(25);
  EXPECT_EQ(game->GetCurrentStageId(), 66);
  ActionRouter::GetInstance()->DoAction(26);
  EXPECT_EQ(game->GetCurrentStageId(), 64);
  // Singleton state outlives the test, so the guild id is put back.
  GamePlay::GuildDataManager::GetInstance()->details.guildId = GamePlay::GuildKey{};
}

TEST_F(ShellTest, RouterOpensOnlyWebAddresses) {
  sdk.calls.clear();
  ActionRouter::GetInstance()->DoAction(1, "https://example.test/notice");
  ActionRouter::GetInstance()->DoAction(1, "file:///etc/passwd");
  ActionRouter::GetInstance()->DoAction(1, "javascript:alert(1)");
  ActionRouter::GetInstance()->DoAction(1);
  // One exact comparison covers all four calls: a second entry would mean that a refused address,
  // or the call without one, was opened.
  EXPECT_EQ(sdk.calls, (std::vector<std::string>{"OpenUrl https://example.test/notice"}));
}

TEST_F(ShellTest, RouterShowsAMessageWhenNoNoticesWait) {
  ActionRouter::GetInstance()->DoAction(14);
  ActionRouter::GetInstance()->DoAction(15);
  EXPECT_EQ(alerts.shown, (std::vector<std::string>{"T1154|T1062", "T1154|T1062"}));
}

// The floors: refused while the floor start says they are closed, else a
// fresh fetch of the tower (not of a short floor) as a key-mode play.
TEST_F(ShellTest, RouterOpensTheFloorsUnlessClosed) {
  GamePlay::FloorStart floor(game.get());
  game->AddStage(new lbtest::RecordingStage(game.get(), GamePlay::StageId::kFloorStart, log));
  EnterStage(25);
  floor.floorClosed = true;
  ActionRouter::GetInstance()->DoAction(6);
  EXPECT_EQ(game->GetCurrentStageId(), 25);
  EXPECT_EQ(alerts.shown, (std::vector<std::string>{GamePlay::GameConfig::GetInstance()->GetErrorText(1166) + "|T74"}));

  // Each field starts at a value other than the expected one (false to true, 7 to 0, 2 to 1), so
  // the checks prove that the router wrote them.
  floor.floorClosed = false;
  floor.fetchOnEnter = false;
  floor.shortFloorId = 7;
  GamePlay::PaPaGaming::SelectSongInfo::GetInstance()->source = 2;
  ActionRouter::GetInstance()->DoAction(6);
  EXPECT_EQ(game->GetCurrentStageId(), GamePlay::StageId::kFloorStart);
  EXPECT_TRUE(floor.fetchOnEnter);
  EXPECT_EQ(floor.shortFloorId, 0);
  EXPECT_EQ(GamePlay::PaPaGaming::SelectSongInfo::GetInstance()->source, 1);
  // The floor is a local object, so both singletons must drop it before it is destroyed.
  GamePlay::MessageDispatcher::GetInstance()->UnregisterHandler(&floor);
  EventManager::GetInstance()->RemoveHandler(&floor);
}

}  // namespace
}  // namespace shelltest
