#include "sdk/push/hv_push.h"

#include "platform/log.h"

namespace {
struct PushState {
  bool started = false;
  std::function<void()> reregister;
  size_t localNotifications = 0;
};
PushState& State() {
  static PushState state;
  return state;
}
}  // namespace

void HVPush::startApp(uint32_t accessId, const std::string& appKey) {
  State().started = true;
  LB_LOG("HVPush::startApp access id %u, key of %zu bytes: no push service here", accessId, appKey.size());
}

void HVPush::initForReregister(std::function<void()> callback) { State().reregister = std::move(callback); }

bool HVPush::isUnRegisterStatus() { return false; }

void HVPush::handleLaunching(const std::vector<std::string>&, std::function<void()> success,
                             std::function<void()>) {
  if (success) success();
}

std::string HVPush::registerDevice(const std::vector<uint8_t>& deviceToken) {
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  for (uint8_t b : deviceToken) {
    text += kHex[b >> 4];
    text += kHex[b & 15];
  }
  return text;
}

void HVPush::registerDevice(const std::string& tokenText, std::function<void()> success, std::function<void()>) {
  LB_LOG("HVPush::registerDevice token of %zu bytes", tokenText.size());
  if (success) success();
}

void HVPush::handleReceiveNotification(const std::string&) { LB_LOG("HVPush::handleReceiveNotification"); }

void HVPush::setTag(const std::string& tag) { LB_LOG("HVPush::setTag %s", tag.c_str()); }
void HVPush::delTag(const std::string& tag) { LB_LOG("HVPush::delTag %s", tag.c_str()); }

void HVPush::localNotification(int64_t fireDate, const std::string& alertBody, int badge, const std::string&,
                               const std::string&) {
  ++State().localNotifications;
  LB_LOG("HVPush::localNotification at %lld badge %d: %s", static_cast<long long>(fireDate), badge,
         alertBody.c_str());
}

void HVPush::clearLocalNotifications() {
  State().localNotifications = 0;
  LB_LOG("HVPush::clearLocalNotifications");
}

bool HVPush::Started() { return State().started; }
size_t HVPush::PendingLocalNotifications() { return State().localNotifications; }
void HVPush::ResetForTesting() { State() = PushState{}; }

namespace {
struct SecondCopyState {
  std::string account;
  int bindings = 0;
  std::function<void()> reregister;
  std::vector<std::string> calls;
};
SecondCopyState& Second() {
  static SecondCopyState state;
  return state;
}
}  // namespace

void HVMPush::startAppForOrvik(int appId, const std::string& appKey) {
  Second().calls.push_back("startAppForOrvik " + std::to_string(appId));
  LB_LOG("HVMPush::startAppForOrvik app %d, key of %zu bytes: no push service here", appId, appKey.size());
}

void HVMPush::startAppForOrvik(int appId, const std::string& appKey, const std::string& domainOrIp) {
  Second().calls.push_back("startAppForOrvik " + std::to_string(appId) + " " + domainOrIp);
  LB_LOG("HVMPush::startAppForOrvik app %d, key of %zu bytes, server %s: no push service here", appId, appKey.size(),
         domainOrIp.c_str());
}

void HVMPush::initForReregister(std::function<void()> callback) {
  Second().calls.push_back("initForReregister");
  Second().reregister = std::move(callback);
}

std::string HVMPush::registerDevice(const std::vector<uint8_t>& deviceToken) {
  Second().calls.push_back("registerDevice " + std::to_string(deviceToken.size()) + " bytes");
  LB_LOG("HVMPush::registerDevice token of %zu bytes", deviceToken.size());
  return HVPush::registerDevice(deviceToken);
}

void HVMPush::handleLaunching(const std::string&, std::function<void()> success, std::function<void()>) {
  Second().calls.push_back("handleLaunching");
  if (success) success();
}

void HVMPush::handleReceiveNotification(const std::string&, std::function<void()> success, std::function<void()>,
                                        std::function<void()> completion) {
  Second().calls.push_back("handleReceiveNotification");
  if (success) success();
  if (completion) completion();
}

const std::vector<std::string>& HVMPush::Calls() { return Second().calls; }

void HVMPush::setAccount(const std::string& account) {
  Second().account = account;
  ++Second().bindings;
  LB_LOG("HVMPush::setAccount (%zu bytes): no push service here", account.size());
}

const std::string& HVMPush::Account() { return Second().account; }
int HVMPush::AccountBindings() { return Second().bindings; }
void HVMPush::ResetForTesting() { Second() = SecondCopyState{}; }
