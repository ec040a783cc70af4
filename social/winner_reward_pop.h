// The winner reward popup handler.
#pragma once

#include <cstdint>

namespace GamePlay {

class WinnerRewardPop {
 public:
  static WinnerRewardPop* GetInstance();
  // The description of a pending winner reward. No reward arrives yet, so
  // there is never one to describe: the call is logged.
  void ShowRewardDesc();

 private:
  WinnerRewardPop() = default;
};

}  // namespace GamePlay
