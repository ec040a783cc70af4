// The action router as a test sees it: every action as "type" or
// "type url", in order.
#pragma once

#include <string>
#include <vector>

#include "app/action_router.h"

namespace lbtest {

class RecordingActionRouter : public GamePlay::ActionRouter {
 public:
  void DoAction(int type, const std::string& url) override {
    actions.push_back(url.empty() ? std::to_string(type) : std::to_string(type) + " " + url);
  }
  std::vector<std::string> actions;
};

}  // namespace lbtest
