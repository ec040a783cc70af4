// The winner reward popup handler.
#pragma once

#include <cstdint>

namespace GamePlay {

class WinnerRewardPop {
 public:
  static WinnerRewardPop* GetInstance();

 private:
  WinnerRewardPop() = default;
};

}  // namespace GamePlay
