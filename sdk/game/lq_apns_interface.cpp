/*
 * Routes the notification callbacks to PushHelper or to HVMPush, asking the switch first and the
 * permission second. At launch it registers with the system, directly or from a callback given to
 * HVMPush; the device token that results is kept in the defaults under a key of its own for each
 * channel. "orvikDeviceToken" belongs to PushHelper's channel and "HVDeviceToken" to HVMPush's.
 * The methods share no state beyond those defaults and a system version that tests can override.
 */
#include "sdk/game/lq_apns_interface.h"

#include <cstdio>
#include <cstdlib>

#include "platform/captions.h"
#include "platform/app_info.h"
#include "platform/defaults.h"
#include "platform/remote_notifications.h"
#include "sdk/game/lq_auth_record.h"
#include "sdk/game/openapi_common.h"
#include "sdk/game/orvik_logger.h"
#include "sdk/game/push_helper.h"
#include "sdk/push/hv_push.h"

namespace {

constexpr int kBadgeSoundAlert = 7;
std::string gSystemVersion;

// Asked afresh on each call, so a changed permission row moves the next callback to the other
// channel. With no permission row stored the answer is yes.
bool Granted() { return LQAuthRecord::CheckPermission("LQPushOrvik"); }

void RegisterBySystemVersion() {
  const std::string version = gSystemVersion.empty() ? "8.0" : gSystemVersion;
  // Compared as numbers: "10.2" is above 8.0, while as text it would sort below "8.0". A text that
  // does not start with a number reads as 0 and takes the older path.
  if (std::strtod(version.c_str(), nullptr) < 8.0) {
    LQApnsInterface::registerPushBeforeIOS8();
  } else {
    LQApnsInterface::registerPushForIOS8();
  }
}

}  // namespace

void LQApnsInterface::SetSystemVersionForTesting(const std::string& version) { gSystemVersion = version; }

bool LQApnsInterface::isPushOn() {
  if (lb::AppInfo::String("ORVIK_PUSH_SWITCH").value_or("") == "ON") return true;
  OrvikLogf("%s*** Orvik推送已关闭", "+[LQApnsInterface isPushOn]");
  return false;
}

void LQApnsInterface::registerPushForIOS8() {
  // The invite category with its accept action is what sets this path apart;
  // registerPushBeforeIOS8 makes the same Register call without it.
  lb::RemoteNotifications::RegisterCategories({{"INVITE_CATEGORY", "ACCEPT_IDENTIFIER", lb::CaptionText(lb::Caption::kAccept)}}, kBadgeSoundAlert);
  lb::RemoteNotifications::Register(kBadgeSoundAlert);
}

void LQApnsInterface::registerPushBeforeIOS8() { lb::RemoteNotifications::Register(kBadgeSoundAlert); }

void LQApnsInterface::LQRegisterAPNSPushNotification(const nlohmann::json& launchOptions) {
  static const char* kName = "+[LQApnsInterface LQRegisterAPNSPushNotification:]";
  if (!isPushOn()) return;
  if (Granted()) {
    // The launch options go to PushHelper before the registration starts.
    PushHelper::sharedInstance()->handlePushWithMessage(launchOptions);
    RegisterBySystemVersion();
    return;
  }
  const std::string appId = OpenApiCommon::getAppIdByPlatform(2).value_or("");
  const std::string appKey = OpenApiCommon::getAppKeyByPlatform(2).value_or("");
  const std::string host = lb::AppInfo::String("ORVIK_HVPUSH_URL").value_or("");
  // A missing or non-numeric id becomes 0. The log line below prints the full number and its
  // 32-bit form, so an id that does not fit shows up: 4294967297 is logged as "4294967297,1".
  const long long id = std::strtoll(appId.c_str(), nullptr, 10);
  OrvikLogf("%s*** HVAPPID%lld,%d", kName, id, static_cast<int>(id));
  if (!host.empty()) {
    HVMPush::startAppForOrvik(static_cast<uint32_t>(id), appKey, host);
  } else {
    HVMPush::startAppForOrvik(static_cast<uint32_t>(id), appKey);
  }
  // On this path nothing here registers with the system directly; HVMPush is given the
  // registration to run as a callback.
  HVMPush::initForReregister([] { RegisterBySystemVersion(); });
  // The replace handler matters: by default dump throws on a text that is not valid UTF-8, and
  // here such bytes become the replacement character instead.
  HVMPush::handleLaunching(
      launchOptions.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
      [] { OrvikLogf("%s*** HandleLaunching Succeed", "+[LQApnsInterface LQRegisterAPNSPushNotification:]"); },
      [] { OrvikLogf("%s*** HandleLaunching Failed", "+[LQApnsInterface LQRegisterAPNSPushNotification:]"); });
}

std::string LQApnsInterface::DescribeToken(const std::vector<uint8_t>& deviceToken) {
  std::string text = "<";
  char hex[3];
  for (size_t i = 0; i < deviceToken.size(); ++i) {
    // A blank goes before bytes 4, 8 and so on, never before the first, so four bytes give one
    // group with no blank. No bytes give "<>".
    if (i > 0 && i % 4 == 0) text += ' ';
    std::snprintf(hex, sizeof hex, "%02x", deviceToken[i]);
    text += hex;
  }
  return text + ">";
}

std::string LQApnsInterface::TokenText(const std::vector<uint8_t>& deviceToken) {
  std::string text;
  // An empty token leaves an empty text, which the caller takes as a reason to remove the stored
  // one.
  for (char c : DescribeToken(deviceToken))
    if (c != '<' && c != '>' && c != ' ') text += c;
  return text;
}

void LQApnsInterface::LQSuccessedRegisterdAPNSWithToken(const std::vector<uint8_t>& deviceToken) {
  if (!isPushOn()) return;
  lb::Defaults& defaults = lb::Defaults::Standard();
  if (Granted()) {
    const std::string text = TokenText(deviceToken);
    if (text.empty()) {
      defaults.Remove("orvikDeviceToken");
    } else {
      defaults.SetString("orvikDeviceToken", text);
    }
    // The new token, or its removal, is synchronized before PushHelper is asked to report the
    // device.
    defaults.Synchronize();
    PushHelper::sharedInstance()->sendPushDeviceInfoWithopenId(std::nullopt);
    return;
  }
  // The old token goes first, so an empty device token leaves none behind instead of a stale one.
  defaults.Remove("HVDeviceToken");
  if (!deviceToken.empty()) {
    const std::string text = HVMPush::registerDevice(deviceToken);
    OrvikLogf("%s*** device token by HVMPush: %zu bytes", "+[LQApnsInterface LQSuccessedRegisterdAPNSWithToken:]",
              text.size());
    defaults.SetString("HVDeviceToken", text);
  }
  defaults.Synchronize();
}

void LQApnsInterface::LQFailedRegisteredAPNS() {
  if (!isPushOn()) return;
  lb::Defaults& defaults = lb::Defaults::Standard();
  // Both channels' tokens are dropped without asking the permission, since either may have been
  // stored under an earlier answer.
  defaults.Remove("HVDeviceToken");
  defaults.Remove("orvikDeviceToken");
  defaults.Synchronize();
}

void LQApnsInterface::LQCleanBadgeNumber() {
  if (!isPushOn()) return;
  if (!Granted()) {
    lb::RemoteNotifications::SetBadge(0);
    return;
  }
  // With no badge showing there is nothing to report, so repeated calls do not reach PushHelper
  // again. The refused path above sets 0 without looking.
  if (lb::RemoteNotifications::Badge() < 1) return;
  lb::RemoteNotifications::SetBadge(0);
  PushHelper::sharedInstance()->cleanBadgeNumber();
}

void LQApnsInterface::LQReceivedMSGFromAPNSWithDict(const nlohmann::json& payload) {
  static const char* kName = "+[LQApnsInterface LQReceivedMSGFromAPNSWithDict:]";
  if (!isPushOn()) return;
  // Only the top-level keys are logged, not the message's texts.
  OrvikLogf("%s*** received dict = %s", kName, DescribeKeysForLog(payload).c_str());
  if (Granted()) {
    PushHelper::sharedInstance()->handlePushWithMessage(payload);
    return;
  }
  HVMPush::handleReceiveNotification(
      payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
      [] { OrvikLogf("%s*** HandlePushMessage Succeed", "+[LQApnsInterface LQReceivedMSGFromAPNSWithDict:]"); },
      [] { OrvikLogf("%s*** HandlePushMessage Failed", "+[LQApnsInterface LQReceivedMSGFromAPNSWithDict:]"); },
      [] { OrvikLogf("%s*** HandlePushMessage Complete", "+[LQApnsInterface LQReceivedMSGFromAPNSWithDict:]"); });
}
