/*
 * Keeps three on/off markers in one object shared by the whole process; a number outside 0 to 2
 * always reads as not set.
 */
#include "screens/new_flag_manager.h"

namespace GamePlay {

NewFlagManager* NewFlagManager::GetInstance() {
  static NewFlagManager* instance = new NewFlagManager();
  return instance;
}

void NewFlagManager::SetFlag(int marker) {
  if (marker >= 0 && marker < kMarkerCount) flags_[marker] = true;
}

bool NewFlagManager::IsFlagSet(int marker) const { return marker >= 0 && marker < kMarkerCount && flags_[marker]; }

void NewFlagManager::ClearFlag(int marker) {
  if (IsFlagSet(marker)) flags_[marker] = false;
}

}  // namespace GamePlay
