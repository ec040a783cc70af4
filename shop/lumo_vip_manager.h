// Platform membership gifts.
#pragma once

#include <cstdint>

namespace GamePlay {

class LumoVIPManager {
 public:
  static LumoVIPManager* GetInstance();
  void Init();
  // Membership applies: login platform 2 and system parameter 194 above 0.
  bool VIPEnabled() const;
  bool VIPSignsOn() const { return VIPEnabled(); }
  // 0 unless the signs are on; else 2 for the higher membership, 1 for the
  // lower, 0 for none (from the membership answers).
  int32_t GetOwnVIPKind() const { return VIPSignsOn() ? ownKind : 0; }
  int32_t ownKind = 0;
  // The membership popup is not built yet: says so.
  void ShowVIPUI();

 private:
  LumoVIPManager() = default;
};

}  // namespace GamePlay
