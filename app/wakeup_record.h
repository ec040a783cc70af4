// An account another application handed over when it opened the game (a
// wake-up), checked against the logged-in one: a different account of the
// same platform, or another platform, asks the player to switch.
#pragma once

#include <cstdint>
#include <string>

namespace GamePlay {

class WakeupRecord {
 public:
  static constexpr int kAlertLumo = 28;
  static constexpr int kAlertNatter = 27;

  static WakeupRecord* GetInstance();

  void Clear();
  // Keeps the platform and the whole open id, then checks. The id is
  // compared whole: one that only begins like ours is another account.
  void Set(int platform, int length, const char* openId);
  // Nothing without a platform, an open id or a game object; otherwise
  // starts a login, or offers a switch, and clears the record.
  void Check();

  int32_t platform() const { return platform_; }
  const std::string& openId() const { return openId_; }

 private:
  WakeupRecord() = default;
  int32_t platform_ = 0;
  std::string openId_;
};

}  // namespace GamePlay
