// The weekly rank summary popup's owner.
#pragma once

namespace GamePlay {

class WeekRankSumManager {
 public:
  static WeekRankSumManager* GetInstance();
  // Hides the summary popup. Nothing shows it yet, so there is nothing to
  // make or hide.
  void HideSummary();
  int hideCount = 0;

 private:
  WeekRankSumManager() = default;
};

}  // namespace GamePlay
