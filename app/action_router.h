// Server-given content (activity icons, notices, advertisements, main page
// entries) names places of the game by an action type; the router turns a
// type into the jump. Its targets lie in every feature above this layer, so
// the shell installs the router that knows them; until then every action
// logs once that it is not wired.
#pragma once

#include <string>

namespace GamePlay {

class ActionRouter {
 public:
  // The installed router, or the do-nothing one.
  static ActionRouter* GetInstance();
  // The router stays owned by the caller; null restores the default.
  static void SetInstance(ActionRouter* router);

  virtual ~ActionRouter() = default;
  // `url` is read by type 1 only (an http or https address); types outside
  // 1 to 26 do nothing.
  virtual void DoAction(int type, const std::string& url = std::string());
};

}  // namespace GamePlay
