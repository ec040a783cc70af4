/*
 * Writes each login, share, wakeup and relation result to the log, and turns some of them into
 * tips on the open page. Tips go through controller, which the owning web view sets; while it is
 * null, results are logged and nothing is shown. Wakeup and relation results never reach the page.
 */
#include "sdk/game/game_web_view_observer.h"

#include "platform/captions.h"
#include "sdk/game/lq_game_web_view_controller.h"
#include "sdk/game/orvik_logger.h"

void GameWebViewObserver::OnLoginNotify(LoginRet& ret) {
  static const char* kName = "virtual void GameWebViewObserver::OnLoginNotify(LoginRet &)";
  OrvikLogf("%s*** string == %s", kName, ret.desc.c_str());
  OrvikLogf("%s*** GameWebViewObserver  OnLoginNotify loginRet.flag = %d,loginRet.desc = %s", kName, ret.flag,
            ret.desc.c_str());
  // A failed login ends here: its flag and text are in the log above, but the page shows no tip
  // for it.
  if (ret.flag != eFlag_Succ) return;
  if (controller != nullptr) controller->showTips(lb::CaptionText(lb::Caption::kLoggedIn));
  OrvikLogf("%s*** GameWebViewObserver  OnLoginNotify  eFlag_Succ loginRet.openid= %s", kName, ret.open_id.c_str());
}

void GameWebViewObserver::OnShareNotify(ShareRet& ret) {
  static const char* kName = "virtual void GameWebViewObserver::OnShareNotify(ShareRet &)";
  OrvikLogf("%s*** GameWebViewObserver  OnShareNotify shareRet.erroCode = %d,shareRet.desc = %s", kName, ret.flag,
            ret.desc.c_str());
  if (controller == nullptr) return;
  if (ret.flag == eFlag_Succ) controller->showTips(lb::CaptionText(lb::Caption::kShared));
  // Besides success, 2002 is the one share result with a tip of its own; other failures are left
  // to the log line.
  if (ret.flag == 2002) controller->showTips(lb::CaptionText(lb::Caption::kShareCancelled));
}

void GameWebViewObserver::OnWakeupNotify(WakeupRet& ret) {
  static const char* kName = "virtual void GameWebViewObserver::OnWakeupNotify(WakeupRet &)";
  OrvikLogf("%s*** GameWebViewObserver  OnShareNotify wakeupRet.errCode = %d,wakeupRet.desc = %s", kName, ret.flag,
            ret.desc.c_str());
  OrvikLogf("%s*** GameWebViewObserver  OnShareNotify wakeupRet.platform = %d,wakeupRet.open_id = %s", kName,
            ret.platform, ret.open_id.c_str());
}

void GameWebViewObserver::OnRelationNotify(RelationRet&) {
  OrvikLogf("%s*** relation callback", "virtual void GameWebViewObserver::OnRelationNotify(RelationRet &)");
}
