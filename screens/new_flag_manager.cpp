#include "screens/new_flag_manager.h"

namespace GamePlay {

NewFlagManager* NewFlagManager::GetInstance() {
  static NewFlagManager* instance = new NewFlagManager();
  return instance;
}


}  // namespace GamePlay
