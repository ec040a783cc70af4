// The personal information popup: a player's profile, the player's own
// or another's.
#pragma once

namespace GamePlay {

class PersonalInformationStage {
 public:
  static PersonalInformationStage* GetInstance();
  // Fills the popup with the player's own data and shows it.
  void ShowOwnInformation();

 private:
  PersonalInformationStage() = default;
};

}  // namespace GamePlay
