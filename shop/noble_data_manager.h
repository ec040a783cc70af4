// Noble membership data: the noble levels the player holds and what they
// grant.
#pragma once

#include <cstdint>
#include <vector>

namespace GamePlay {

class NobleDataManager {
 public:
  static NobleDataManager* GetInstance();
  void Init();
  void Tick(int elapsedMs);

  // The largest value of the privilege type over the held nobles, with the
  // noble level that gives it in *level (0 and 0 when none gives it).
  int32_t GetBestPrivilege(int32_t privilegeType, int32_t* level) const;
  // The same value, 0 while the noble feature is off (system parameter 191
  // not 0).
  int32_t GetMaxPrivilegeValue(int32_t privilegeType) const;
  // The feature is on and a held noble has level 2.
  bool HasNobleLevelTwo() const;
  static bool IsFeatureOn();

  // The noble feature is on while system parameter 191 is 0.
  bool IsNobleEnabled() const;
  // A noble gift is waiting to be received (from the noble answers).
  bool HasUnreceivedGift() const { return unreceivedGift; }
  bool unreceivedGift = false;
  // Held noble levels; filled from the server's noble data.
  std::vector<int32_t> heldLevels;

 private:
  NobleDataManager() = default;
};

}  // namespace GamePlay
