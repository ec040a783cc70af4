// The player's items.
#pragma once

#include <cstdint>

#include "gameplay/play/play_context.h"

namespace GamePlay {

class ItemManager : public PlayItemView {
 public:
  static ItemManager* GetInstance();
  void Init();
  // With the clock's current time in ms, not a frame time.
  void Update(uint32_t nowMs);

  // What the play rules ask of the items chosen for a play. No item can be
  // chosen yet, so none is ever used and grades stay as they are.
  bool UseItem(int32_t itemId) override;
  int ApplyProtectItems(int grade, int lane) override;
  int ApplyUpgradeItems(int grade) override;
  bool IsItemEffectRunning() const override { return itemEffectRunning_; }

 private:
  ItemManager() = default;
  bool itemEffectRunning_ = false;
};

}  // namespace GamePlay
