// The action router the game runs with: every action type's target.
#pragma once

#include "app/action_router.h"

namespace GamePlay {

class ShellActionRouter : public ActionRouter {
 public:
  void DoAction(int type, const std::string& url) override;
};

}  // namespace GamePlay
