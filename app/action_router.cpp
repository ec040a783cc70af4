/*
 * Keeps a non-owning pointer to the installed router and falls back to a static one, whose
 * DoAction only logs, while none is set.
 */
#include "app/action_router.h"

#include "platform/gaps.h"

namespace GamePlay {

namespace {
ActionRouter* gRouter = nullptr;
}  // namespace

ActionRouter* ActionRouter::GetInstance() {
  static ActionRouter defaults;
  return gRouter ? gRouter : &defaults;
}

void ActionRouter::SetInstance(ActionRouter* router) { gRouter = router; }

void ActionRouter::DoAction(int, const std::string&) { lb::LogUnwired("ActionRouter::DoAction"); }

}  // namespace GamePlay
