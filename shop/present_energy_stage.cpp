#include "shop/present_energy_stage.h"

#include "net/message_manager.h"

namespace GamePlay {

PresentEnergyStage* PresentEnergyStage::GetInstance() {
  static PresentEnergyStage* instance = new PresentEnergyStage();
  return instance;
}

void PresentEnergyStage::SendFetchPresentList() { MessageManager::GetInstance()->SendFetchPresentList(); }

void PresentEnergyStage::SendPresentEnergy(const char* openId) { MessageManager::GetInstance()->SendPresentEnergy(openId); }

void PresentEnergyStage::SendAskForEnergy(const char* openId) { MessageManager::GetInstance()->SendAskEnergy(openId); }

}  // namespace GamePlay
