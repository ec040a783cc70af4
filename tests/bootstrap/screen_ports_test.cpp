// Start-up puts the shipped answer behind every port of the screens: the
// feature's own object, or the stages themselves for the start locks. A
// port left out would only log that it is not wired and answer "nothing
// there" in the game, while every screen test, which installs its own
// double, still passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bootstrap/screen_ports_wiring.h"
#include "bootstrap/stage_registry.h"
#include "core/stage.h"
#include "core/stage_id.h"
#include "fakes/recording_game.h"
#include "guild/guild_ports.h"
#include "modes/floor/floor_ports.h"
#include "modes/papa/papa_ports.h"
#include "modes/race/race_ports.h"
#include "ranks/rank_ports.h"
#include "screens/kit/start_lock_port.h"
#include "shop/energy_monitor.h"
#include "shop/shop_ports.h"
#include "social/social_ports.h"
#include "support/scoped_state.h"

namespace {

template <class Boot, class Port>
bool Shipped(Port& port) {
  return dynamic_cast<Boot*>(&port) != nullptr;
}

TEST(ScreenPorts, StartUpWiresEveryPortAndNullRestoresTheDefaults) {
  using namespace GamePlay;
  InstallScreenPorts();
  const std::vector<std::pair<std::string, bool>> wired = {
      {"energy", Shipped<EnergyMonitor>(Energy())},
      {"energy presents", Shipped<ShopEnergyPresents>(EnergyPresents())},
      {"shares", Shipped<SocialShares>(Shares())},
      {"roles", Shipped<SocialRoles>(Roles())},
      {"players", Shipped<SocialPlayers>(Players())},
      {"PaPa play", Shipped<PaPaStagePort>(PaPaPlay())},
      {"song selection", Shipped<PaPaSongSelection>(SongSelection())},
      {"start locks", Shipped<StageStartLocks>(StartLocks())},
      {"floors", Shipped<FloorStagePort>(Floors())},
      {"ranks", Shipped<RankScreens>(Ranks())},
      {"winners", Shipped<SocialWinners>(Winners())},
      {"items", Shipped<ShopItems>(Items())},
      {"privileges", Shipped<ShopPrivileges>(Privileges())},
      {"top-up", Shipped<ShopTopUp>(TopUp())},
      {"shop popups", Shipped<ShopMainPagePopups>(ShopPopups())},
      {"notices", Shipped<SocialNotices>(Notices())},
      {"race notices", Shipped<RaceNoticeBoard>(RaceNotices())},
      {"guild", Shipped<GuildStorePort>(Guild())},
  };
  for (const auto& [port, shipped] : wired) EXPECT_TRUE(shipped) << port << " left at its defaults";

  SetGuildPort(nullptr);
  EXPECT_FALSE(Shipped<GuildStorePort>(Guild()));
  InstallScreenPorts();
  EXPECT_TRUE(Shipped<GuildStorePort>(Guild())) << "installing again puts it back";
}

// The top bar's back waits for a start under way on exactly these
// screens: each is a start stage of its own that answers for its lock.
TEST(ScreenPorts, TheStartScreensAnswerForTheirOwnLocks) {
  using namespace GamePlay;
  lbtest::ScopedLogMute mute;
  lbtest::CallLog log;
  lbtest::RecordingSteps steps(log);
  lbtest::RecordingServices services(log);
  Game game;
  game.SetFrameSteps(&steps);
  game.SetServices(&services);
  StageRegistry::CreateStages(&game);

  std::vector<int> locking;
  for (IStage* stage : game.stages)
    if (dynamic_cast<LockingStart*>(stage) != nullptr) locking.push_back(stage->GetStageId());
  std::sort(locking.begin(), locking.end());
  std::vector<int> expected = {StageId::kFriendsFloorStart, StageId::kGuildSongStart, StageId::kMusicInfo,
                               StageId::kFloorStart, StageId::kPaPaMusicInfo};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(locking, expected);

  StageStartLocks locks;
  for (int id : expected) EXPECT_FALSE(locks.IsClickLocked(id)) << id << ": no start pressed yet";
  EXPECT_FALSE(locks.IsClickLocked(StageId::kMainPage)) << "a screen without a start";
  EXPECT_FALSE(locks.IsClickLocked(-5)) << "no such stage";
}

}  // namespace
