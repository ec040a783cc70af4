/*
 * Supplies the base behaviour of the item calls: the counts and the pack id log the call and
 * return 0, the other three log it and change nothing.
 */
#include "screens/kit/item_port.h"

#include "platform/gaps.h"
#include "screens/kit/port_slot.h"

namespace GamePlay {

// The id goes unread because each item gets 0, so a caller cannot tell an unwired port from an
// item the player lacks.
int32_t ItemPort::GetOwnedItemCount(int32_t) {
  lb::LogUnwired("ItemPort::GetOwnedItemCount");
  return 0;
}
int32_t ItemPort::GetItemCountByType(int32_t) {
  lb::LogUnwired("ItemPort::GetItemCountByType");
  return 0;
}
int32_t ItemPort::CountMarkedItems() {
  lb::LogUnwired("ItemPort::CountMarkedItems");
  return 0;
}
void ItemPort::ClearLifeRecoverType() { lb::LogUnwired("ItemPort::ClearLifeRecoverType"); }
void ItemPort::SetTrialSongBackedOut() { lb::LogUnwired("ItemPort::SetTrialSongBackedOut"); }
int32_t ItemPort::GetTrialPackageId() {
  lb::LogUnwired("ItemPort::GetTrialPackageId");
  return 0;
}
void ItemPort::RequestShopForTrialPack() { lb::LogUnwired("ItemPort::RequestShopForTrialPack"); }

namespace {
constinit PortSlot<ItemPort> gSlot;
}  // namespace

void SetItemPort(ItemPort* port) { gSlot.Set(port); }
ItemPort& Items() { return gSlot.Get(); }

}  // namespace GamePlay
