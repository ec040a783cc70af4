// Buying keys.
#pragma once

#include <cstdint>

namespace GamePlay {

class KeyBuyManager {
 public:
  static KeyBuyManager* GetInstance();
  void Init();
  void Update(int elapsedMs);

 private:
  KeyBuyManager() = default;
};

}  // namespace GamePlay
