// The personal information popup: a player's profile, the player's own
// or another's.
#pragma once

#include <cstdint>
#include <string>

namespace GamePlay {

class PersonalInformationStage {
 public:
  static PersonalInformationStage* GetInstance();
  // Fills the popup with the player's own data and shows it.
  void ShowOwnInformation();
  // Fills the popup for another player and shows it.
  void ShowPlayerInformation(const std::string& openId, int32_t level, const std::string& nickname,
                             int32_t rolePictureId, int32_t pvpLevel, int32_t noble, int32_t vip);

 private:
  PersonalInformationStage() = default;
};

}  // namespace GamePlay
