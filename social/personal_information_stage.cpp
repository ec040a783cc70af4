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

void PersonalInformationStage::ShowPlayerInformation(const std::string&, int32_t, const std::string&, int32_t,
                                                     int32_t, int32_t, int32_t) {
  lb::LogNotBuilt("PersonalInformationStage::ShowPlayerInformation", "the personal information popup");
}

}  // namespace GamePlay
