#include "shop/noble_data_manager.h"

#include "data/table_helper.h"

namespace GamePlay {

NobleDataManager* NobleDataManager::GetInstance() {
  static NobleDataManager* instance = new NobleDataManager();
  return instance;
}

void NobleDataManager::Init() {}

void NobleDataManager::Tick(int elapsedMs) { (void)elapsedMs; }

int32_t NobleDataManager::GetBestPrivilege(int32_t privilegeType, int32_t* level) const {
  int32_t best = 0, bestLevel = 0;
  for (int32_t held : heldLevels) {
    const int32_t value = TableHelper::GetInstance()->GetNobleValue(held, privilegeType);
    if (value > best) {
      best = value;
      bestLevel = held;
    }
  }
  if (level) *level = bestLevel;
  return best;
}

}  // namespace GamePlay
