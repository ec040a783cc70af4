// Start-up puts the shipped answer behind every port of the screens: the
// feature's own object where one feature answers, bootstrap's where several do. A port
// left out would only log that it is not wired and answer "nothing there"
// in the game, while every screen test, which installs its own double,
// still passes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bootstrap/screen_ports_wiring.h"
#include "guild/guild_ports.h"
#include "modes/floor/floor_ports.h"
#include "modes/papa/papa_ports.h"
#include "shop/energy_monitor.h"
#include "shop/shop_ports.h"
#include "social/social_ports.h"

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
      {"start locks", Shipped<BootStartLocks>(StartLocks())},
      {"floors", Shipped<FloorStagePort>(Floors())},
      {"ranks", Shipped<BootRanks>(Ranks())},
      {"items", Shipped<ShopItems>(Items())},
      {"privileges", Shipped<ShopPrivileges>(Privileges())},
      {"top-up", Shipped<ShopTopUp>(TopUp())},
      {"popups", Shipped<BootPopups>(Popups())},
      {"guild", Shipped<GuildStorePort>(Guild())},
  };
  for (const auto& [port, shipped] : wired) EXPECT_TRUE(shipped) << port << " left at its defaults";

  SetGuildPort(nullptr);
  EXPECT_FALSE(Shipped<GuildStorePort>(Guild()));
  InstallScreenPorts();
  EXPECT_TRUE(Shipped<GuildStorePort>(Guild())) << "installing again puts it back";
}

}  // namespace
