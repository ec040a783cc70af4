// The game's answer to the game SDK's results: a login becomes the game
// object's identity or a logout with a message, a share result goes to the
// share log, a wake-up account to the wake-up record. Relation, location
// and feedback results have no screen yet: each is logged in one line
// ("MyLQObserver: OnFeedbackNotify flag=0 ..."), persons as a count and
// texts as their length.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/game/lq_platform.h"
#include "sdk/game/lq_records.h"

// Also the pause advertisement's listener: a button's tag is logged
// ("MyLQObserver: ad button AD_RESUME") and the window closed.
class MyLQObserver : public LQPlatformObserver, public LQADObserver {
 public:
  void OnADButtonClick(const std::string& tag) override;
  void OnLoginNotify(LoginRet& ret) override;
  void OnShareNotify(ShareRet& ret) override;
  void OnWakeupNotify(WakeupRet& ret) override;
  void OnRelationNotify(RelationRet& ret) override;
  void OnLocationNotify(RelationRet& ret) override;
  void OnGetLocationNotify(LocationRet& ret) override;
  void OnFeedbackNotify(int flag, const std::string& desc) override;
  std::string OnExtCrashMessageNotify() override;

  // The platform of a login by the stored record, for a fresh login when
  // the SDK finds no usable record.
  int32_t loginPlatform = 0;
  // Unix seconds; 0 none.
  int64_t nrTokenExpiry = 0;

 private:
  void AcceptLogin(const LoginRet& ret);
};
