// The game's answer to the game SDK's results: a login becomes the game
// object's identity or a logout with a message, a share result goes to the
// share log, a wake-up account to the wake-up record.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/game/lq_records.h"

class MyLQObserver : public LQPlatformObserver {
 public:
  void OnLoginNotify(LoginRet& ret) override;
  void OnShareNotify(ShareRet& ret) override;
  void OnWakeupNotify(WakeupRet& ret) override;
  void OnRelationNotify(RelationRet&) override {}
  void OnLocationNotify(RelationRet&) override {}
  void OnGetLocationNotify(LocationRet&) override {}
  void OnFeedbackNotify(int, const std::string&) override {}
  std::string OnExtCrashMessageNotify() override;

  // The platform of a login by the stored record, for a fresh login when
  // the SDK finds no usable record.
  int32_t loginPlatform = 0;
  // Unix seconds; 0 none.
  int64_t nrTokenExpiry = 0;

 private:
  void AcceptLogin(const LoginRet& ret);
};
