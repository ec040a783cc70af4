// Noble membership data.
#pragma once

#include <cstdint>

namespace GamePlay {

class NobleDataManager {
 public:
  static NobleDataManager* GetInstance();
  void Init();
  void Tick(int elapsedMs);

 private:
  NobleDataManager() = default;
};

}  // namespace GamePlay
