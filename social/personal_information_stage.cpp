#include "social/personal_information_stage.h"

#include "platform/gaps.h"

namespace GamePlay {

PersonalInformationStage* PersonalInformationStage::GetInstance() {
  static PersonalInformationStage* instance = new PersonalInformationStage();
  return instance;
}

void PersonalInformationStage::ShowOwnInformation() {
  lb::LogNotBuilt("PersonalInformationStage::ShowOwnInformation", "the personal information popup");
}

}  // namespace GamePlay
