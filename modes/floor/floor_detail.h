// The rules and help popup that the floor start screen (and later other
// screens) open with a kind: 0 the floor rules. Its window is not built
// yet: showing it says so, closing it does nothing.
#pragma once

#include <cstdint>

namespace GamePlay {

class FloorDetailUIImpl {
 public:
  // Made once by its owner on the first press of its help button.
  static FloorDetailUIImpl* Create();
  void Show(int32_t kind);
  void Close() {}
};

}  // namespace GamePlay
