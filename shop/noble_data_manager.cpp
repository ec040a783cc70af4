#include "shop/noble_data_manager.h"

#include <algorithm>

#include "data/table_helper.h"
#include "data/table_reader.h"
#include "data/table_records.h"

namespace GamePlay {

NobleDataManager* NobleDataManager::GetInstance() {
  static NobleDataManager* instance = new NobleDataManager();
  return instance;
}

void NobleDataManager::Init() {}

void NobleDataManager::Tick(int elapsedMs) { (void)elapsedMs; }

bool NobleDataManager::IsNobleEnabled() const { return TableHelper::GetInstance()->GetSysParam(191) == 0; }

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

bool NobleDataManager::IsFeatureOn() {
  const TableReader* tables = TableReader::GetInstance();
  const SysParamRow* row = tables ? tables->Find<SysParamRow>(191) : nullptr;
  return !row || row->value == 0;
}

int32_t NobleDataManager::GetMaxPrivilegeValue(int32_t privilegeType) const {
  return IsFeatureOn() ? GetBestPrivilege(privilegeType, nullptr) : 0;
}

bool NobleDataManager::HasNobleLevelTwo() const {
  return IsFeatureOn() && std::find(heldLevels.begin(), heldLevels.end(), 2) != heldLevels.end();
}

}  // namespace GamePlay
