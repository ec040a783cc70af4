// In-game race notices.
#pragma once

#include <cstdint>

namespace GamePlay {

class InnerRaceManager {
 public:
  static InnerRaceManager* GetInstance();
  void Init();
  void Update(float elapsedMs);
  bool HasNotices() const { return noticeCount > 0; }
  // Opens the notice popup.
  void ShowNotices();
  int noticeCount = 0;
  int shownCount = 0;

 private:
  InnerRaceManager() = default;
};

}  // namespace GamePlay
