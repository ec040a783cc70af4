// The "new" markers of screens (0 to 2).
#pragma once

#include <cstdint>

namespace GamePlay {

class NewFlagManager {
 public:
  static constexpr int kMarkerCount = 3;

  static NewFlagManager* GetInstance();

  void SetFlag(int marker);
  bool IsFlagSet(int marker) const;
  // Clears a set marker; other numbers are ignored.
  void ClearFlag(int marker);

 private:
  NewFlagManager() = default;
  bool flags_[kMarkerCount] = {};
};

}  // namespace GamePlay
