// Public notices.
#pragma once

#include <cstdint>

namespace GamePlay {

class PublicNotifyManager {
 public:
  static PublicNotifyManager* GetInstance();
  void Init();
  void Update(float elapsedMs);

 private:
  PublicNotifyManager() = default;
};

}  // namespace GamePlay
