// Start-up puts the shipped answer behind every port of the screens. A port
// left out would only log that it is not wired and answer "nothing there"
// in the game, while every screen test, which installs its own double,
// still passes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bootstrap/screen_ports_wiring.h"

namespace {

template <class Boot, class Port>
bool Shipped(Port& port) {
  return dynamic_cast<Boot*>(&port) != nullptr;
}

TEST(ScreenPorts, StartUpWiresEveryPortAndNullRestoresTheDefaults) {
  using namespace GamePlay;
  InstallScreenPorts();
  const std::vector<std::pair<std::string, bool>> wired = {
      {"energy", Shipped<BootEnergy>(Energy())},
      {"energy presents", Shipped<BootEnergyPresents>(EnergyPresents())},
      {"shares", Shipped<BootShares>(Shares())},
      {"roles", Shipped<BootRoles>(Roles())},
      {"players", Shipped<BootPlayers>(Players())},
      {"PaPa play", Shipped<BootPaPaPlay>(PaPaPlay())},
      {"song selection", Shipped<BootSongSelection>(SongSelection())},
      {"start locks", Shipped<BootStartLocks>(StartLocks())},
      {"floors", Shipped<BootFloors>(Floors())},
      {"ranks", Shipped<BootRanks>(Ranks())},
      {"items", Shipped<BootItems>(Items())},
      {"privileges", Shipped<BootPrivileges>(Privileges())},
      {"top-up", Shipped<BootTopUp>(TopUp())},
      {"popups", Shipped<BootPopups>(Popups())},
      {"guild", Shipped<BootGuild>(Guild())},
  };
  for (const auto& [port, shipped] : wired) EXPECT_TRUE(shipped) << port << " left at its defaults";

  SetGuildPort(nullptr);
  EXPECT_FALSE(Shipped<BootGuild>(Guild()));
  InstallScreenPorts();
  EXPECT_TRUE(Shipped<BootGuild>(Guild())) << "installing again puts it back";
}

}  // namespace
