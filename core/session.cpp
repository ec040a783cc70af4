/*
 * Keeps gSession on the first session constructed and answers for it, with fallback services and
 * platform 0 while there is none.
 */
#include "core/session.h"

#include "core/game_services.h"
#include "core/login_platform.h"

GamePlay::Session* gSession = nullptr;

namespace GamePlay {

namespace {
GameServices& NoServices() {
  static GameServices services;
  return services;
}
}  // namespace

Session::Session() {
  if (gSession == nullptr) gSession = this;
}

Session::~Session() {
  // The end of a session that never became gSession leaves the pointer alone.
  if (gSession == this) gSession = nullptr;
}

GameServices& Session::CurrentServices() { return gSession ? gSession->Services() : NoServices(); }

int GetLoginPlatform() {
  if (gSession == nullptr) return 0;
  return gSession->loginPlatform != 0 ? gSession->loginPlatform : gSession->Services().GetLoginPlatform();
}

}  // namespace GamePlay
