// In-game notices.
#pragma once

#include <cstdint>

namespace GamePlay {

class InnerPublicNotifyManager {
 public:
  static InnerPublicNotifyManager* GetInstance();
  void Init();
  void Update(float elapsedMs);
  bool HasNotices() const { return noticeCount > 0; }
  // Opens the notice popup.
  void ShowNotices();
  // Hides the notice popup (nothing while it is not built).
  void Close() {}
  int noticeCount = 0;
  int shownCount = 0;

 private:
  InnerPublicNotifyManager() = default;
};

}  // namespace GamePlay
