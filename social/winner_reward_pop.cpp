#include "social/winner_reward_pop.h"

namespace GamePlay {

WinnerRewardPop* WinnerRewardPop::GetInstance() {
  static WinnerRewardPop* instance = new WinnerRewardPop();
  return instance;
}


}  // namespace GamePlay
