// Public notices.
#pragma once

#include <cstdint>

namespace MYUI {
class Window;
}

namespace GamePlay {

class PublicNotifyManager {
 public:
  static PublicNotifyManager* GetInstance();
  void Init();
  void Update(float elapsedMs);
  // The public notice popup, made on first use with its sprite sets
  // released; null while the popup is not built.
  MYUI::Window* GetWindow();

 private:
  PublicNotifyManager() = default;
};

}  // namespace GamePlay
