// The observer the in-game web view puts in place of the game's while a
// page is open, so that the results of shares and logins started from the
// page show up on the page as short tips.
#pragma once

#include <string>

#include "sdk/game/lq_records.h"

class LQGameWebViewController;

class GameWebViewObserver : public LQPlatformObserver {
 public:
  // The web view that owns this observer; set right after creation.
  LQGameWebViewController* controller = nullptr;

  void OnLoginNotify(LoginRet& ret) override;
  void OnShareNotify(ShareRet& ret) override;
  void OnWakeupNotify(WakeupRet& ret) override;
  void OnRelationNotify(RelationRet& ret) override;
  void OnLocationNotify(RelationRet&) override {}
  void OnGetLocationNotify(LocationRet&) override {}
  void OnFeedbackNotify(int, const std::string&) override {}
  std::string OnExtCrashMessageNotify() override { return {}; }
};
