// The energy presents between friends: the requests the rank rows send;
// the present answers and their popups come with the present feature.
#pragma once

namespace GamePlay {

class PresentEnergyStage {
 public:
  static PresentEnergyStage* GetInstance();
  // The friends' present list (334).
  void SendFetchPresentList();
  // A present to a friend (329) and an ask for energy (403).
  void SendPresentEnergy(const char* openId);
  void SendAskForEnergy(const char* openId);

 private:
  PresentEnergyStage() = default;
};

}  // namespace GamePlay
