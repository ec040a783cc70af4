// The player's items.
#pragma once

#include <cstdint>

namespace GamePlay {

class ItemManager {
 public:
  static ItemManager* GetInstance();
  void Init();
  // With the clock's current time in ms, not a frame time.
  void Update(uint32_t nowMs);

 private:
  ItemManager() = default;
};

}  // namespace GamePlay
