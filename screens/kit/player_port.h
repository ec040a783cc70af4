// What the screens ask of the players: the own level, and the personal
// information popup for the player or another. The social feature's level
// and personal information stage answer; bootstrap wires them. Every
// default logs once that it is not wired and answers "level 0, no popup",
// so a screen runs without it and a test installs a double (tests/fakes/).
#pragma once

#include <cstdint>
#include <string>

namespace GamePlay {

class PlayerPort {
 public:
  virtual ~PlayerPort() = default;

  virtual int32_t GetPlayerLevel();
  // The personal information popup filled with the player's own data.
  virtual void ShowOwnProfile();
  // Another player's personal information popup.
  struct PlayerCard {
    std::string openId, nickname;
    int32_t level = 0, rolePictureId = 0, pvpLevel = 0, noble = 0, vip = 0;
  };
  virtual void ShowPlayerInformation(const PlayerCard& card);
};

// Not owned; null restores the defaults.
void SetPlayerPort(PlayerPort* port);
PlayerPort& Players();

}  // namespace GamePlay
