#include "social/winner_reward_pop.h"

#include "platform/log.h"

namespace GamePlay {

WinnerRewardPop* WinnerRewardPop::GetInstance() {
  static WinnerRewardPop* instance = new WinnerRewardPop();
  return instance;
}

void WinnerRewardPop::ShowRewardDesc() { LB_LOG("WinnerRewardPop::ShowRewardDesc...no winner reward is pending"); }

}  // namespace GamePlay
