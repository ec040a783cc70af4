// What the screens ask of the shop's items and song packs: owned counts,
// the life-recovery mark and the pack being tried. The shop's item manager
// and its trial-song manager answer; bootstrap wires them. Every default
// logs once that it is not wired and answers "nothing owned", so a screen
// runs without it and a test installs a double (tests/fakes/).
#pragma once

#include <cstdint>

namespace GamePlay {

class ItemPort {
 public:
  virtual ~ItemPort() = default;

  // The owned count of an item; 0 when none is owned.
  virtual int32_t GetOwnedItemCount(int32_t itemId);
  // Owned items of a type (1 to 10: the free entry tickets of those PVP
  // room types); 0 for other types.
  virtual int32_t GetItemCountByType(int32_t type);
  // Owned items of types 1 to 10 plus the owned count of item 402.
  virtual int32_t CountMarkedItems();
  // The item manager forgets the life-recovery effect of the last item.
  virtual void ClearLifeRecoverType();
  // The trial-song manager's mark that a trial play was backed out of.
  virtual void SetTrialSongBackedOut();
  // The song pack being tried (the trial manager's); 0 when none.
  virtual int32_t GetTrialPackageId();
  // The shop opens on the tried pack when it is next refreshed.
  virtual void RequestShopForTrialPack();
};

// Not owned; null restores the defaults.
void SetItemPort(ItemPort* port);
ItemPort& Items();

}  // namespace GamePlay
