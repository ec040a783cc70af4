// In-game notices.
#pragma once

#include <cstdint>

namespace GamePlay {

class InnerPublicNotifyManager {
 public:
  static InnerPublicNotifyManager* GetInstance();
  void Init();
  void Update(float elapsedMs);

 private:
  InnerPublicNotifyManager() = default;
};

}  // namespace GamePlay
