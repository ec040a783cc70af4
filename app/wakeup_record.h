// An account another application handed over when it opened the game (a
// wake-up), checked against the logged-in one: a different account of the
// same platform, or another platform, asks the player to switch.
#pragma once

#include <cstdint>
#include <string>

namespace GamePlay {

class WakeupRecord {
 public:
  static constexpr int kOpenIdSize = 64;
  static constexpr int kAlertLumo = 28;
  static constexpr int kAlertNatter = 27;

  static WakeupRecord* GetInstance();

  void Clear();
  // Keeps the platform and at most 64 bytes of the open id, then checks.
  void Set(int platform, int length, const char* openId);
  // Nothing without a platform, an open id or a game object; otherwise
  // starts a login, or offers a switch, and clears the record.
  void Check();

  int32_t platform() const { return platform_; }
  std::string openId() const { return std::string(openId_, static_cast<size_t>(openIdLength_)); }

 private:
  WakeupRecord() = default;
  int32_t platform_ = 0;
  // The id is bytes with a length: a full 64-byte id has no terminator.
  int32_t openIdLength_ = 0;
  char openId_[kOpenIdSize] = {};
};

}  // namespace GamePlay
