// The game SDK's entry for the system's remote-notification callbacks:
// registration at launch, the device token or the failure to get one, a
// received notification and the application badge. Each call picks its
// channel by the server's permission "LQPushOrvik": granted, the SDK's
// own push reports (PushHelper); refused, the push service's second copy
// (HVMPush). Everything stops while "ORVIK_PUSH_SWITCH" in the
// information file is not exactly "ON".
//
// Nothing in this system delivers remote notifications, so nothing calls
// these yet; they stand ready for an application delegate that does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class LQApnsInterface {
 public:
  static void LQRegisterAPNSPushNotification(const nlohmann::json& launchOptions);
  static void LQSuccessedRegisterdAPNSWithToken(const std::vector<uint8_t>& deviceToken);
  static void LQFailedRegisteredAPNS();
  static void LQCleanBadgeNumber();
  static void LQReceivedMSGFromAPNSWithDict(const nlohmann::json& payload);

  static void registerPushForIOS8();
  static void registerPushBeforeIOS8();
  static bool isPushOn();

  // The token bytes as the system describes them ("<0a1b2c3d 4e5f>"), and
  // that text without "<", ">" and blanks.
  static std::string DescribeToken(const std::vector<uint8_t>& deviceToken);
  static std::string TokenText(const std::vector<uint8_t>& deviceToken);

  // The system version the registration is chosen by: a desktop's
  // notifications take categories, so it counts as "8.0". Tests set
  // another (empty restores it).
  static void SetSystemVersionForTesting(const std::string& version);
};
