#include "sdk/push/hv_push.h"

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/services.h"
#include "platform/timers.h"
#include "sdk/push/hv_helper.h"
#include "sdk/push/hv_ruvo_connection.h"
#include "sdk/push/hv_store.h"

namespace {

struct PushState {
  size_t localNotifications = 0;
  bool active = true;
  std::function<std::chrono::system_clock::time_point()> now;
};
PushState& State() {
  static PushState state;
  return state;
}

const HVPushRoute& Route() { return HVPushRoute::First(); }
HVConfig* Config() { return HVConfig::getInstance(); }

std::string HexOf(const std::vector<uint8_t>& bytes) {
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  for (uint8_t b : bytes) {
    text += kHex[b >> 4];
    text += kHex[b & 15];
  }
  return text;
}

bool Reachable() {
  if (GetReachabilityStatus() != 0) return true;
  LB_LOG("[hvpush]no network");
  return false;
}

// The "hv" entry of a payload with numeric bid and ts; nil (logged "msgid
// is not found!") for anything else.
std::optional<std::pair<uint32_t, uint32_t>> ReportOf(const nlohmann::json& payload) {
  const auto hv = payload.is_object() ? payload.find("hv") : payload.end();
  if (hv == payload.end() || !hv->is_object() || !hv->contains("bid") || !hv->contains("ts") ||
      !(*hv)["bid"].is_number() || !(*hv)["ts"].is_number()) {
    LB_LOG("[hvpush]msgid is not found!");
    return std::nullopt;
  }
  auto as32 = [](const nlohmann::json& v) {
    return v.is_number_float() ? static_cast<uint32_t>(static_cast<int64_t>(v.get<double>()))
                               : static_cast<uint32_t>(v.get<int64_t>());
  };
  return std::make_pair(as32((*hv)["bid"]), as32((*hv)["ts"]));
}

void ReportClick(std::pair<uint32_t, uint32_t> report, uint32_t type, HVPush::Block success,
                 HVPush::Block error) {
  auto click = HVRuvoPushClick::Make(Route());
  click->successCallback = std::move(success);
  click->errorCallback = std::move(error);
  click->bid = report.first;
  click->ts = report.second;
  click->connect();
  click->send(type);
}

std::optional<std::string> RegistrationRule(const std::string& token, bool convertedFromData, HVPush::Block success,
                                            HVPush::Block error) {
  auto* helper = HVHelper::getInstance();
  const auto record = HVSqlite::getInstance()->loadRegisterModel();
  const auto stored = HVStore::getInstance()->getLocalToken();
  if (!Config()->isStarted()) return stored;
  if (!Reachable()) return stored;
  Config()->deviceToken = token;
  const uint32_t appId = Config()->appId;
  const auto account = Config()->account;
  int hours = 0;
  std::optional<HVHelper::Date> updated;
  if (record) {
    updated = helper->strToTime(record->UpdateTime);
    const auto now = State().now ? State().now() : std::chrono::system_clock::now();
    if (updated) hours = helper->secondsBetweenTimes(*updated, now) / 3600;
  }
  bool changed = false;
  if (auto last = HVConfig::loadValueByKey(HVCopy::First().lastAccessIdKey)) {
    if (std::strtoll(last->c_str(), nullptr, 10) != static_cast<int64_t>(appId)) {
      LB_LOG("[hvpush]%s", convertedFromData ? "startChanged" : "accessID Changed");
      changed = true;
    }
  }
  const bool again = !record || record->IsRegistered == 0 ||
                     (account && *account != record->Account.value_or("")) || record->UpdateTime.empty() ||
                     !updated || hours > 14 || changed;
  if (again) {
    auto reg = HVRuvoRegister::Make(Route());
    reg->Account = account;
    if (convertedFromData) {
      reg->successCallback = std::move(success);
      reg->errorCallback = std::move(error);
    }
    reg->connect();
    reg->send(token, appId, Config()->appkey.value_or(""), account);
  }
  HVConfig::saveKeyValue(HVCopy::First().lastAccessIdKey, std::to_string(appId));
  return token;
}

}  // namespace

void HVPush::startApp(uint32_t accessId, const std::string& appKey) {
  Config()->appId = accessId;
  Config()->appkey = appKey;
  LB_LOG("[hvpush]startApp access id %u, key of %zu bytes", accessId, appKey.size());
}

std::optional<uint32_t> HVPush::AccessIdForOrvik(uint32_t id) {
  struct Row {
    uint32_t from, to;
    int64_t offset;
  };
  static const Row kRows[] = {
      {1, 199999, 90000000},
      {99000000, 99999999, 0},
      {100200000, 100599999, -10000000},
      {100600000, 100999999, -5800000},
      {101000000, 101399999, -10400000},
      {900000000, 900099999, -809000000},
      {1000000000, 1000099999, -908900000},
      {1101000000, 1104499999, -1009800000},
      {1150000000, 1150099999, -1055300000},
  };
  for (const Row& row : kRows) {
    if (id >= row.from && id <= row.to) return static_cast<uint32_t>(id + row.offset + 2200000000LL);
  }
  return std::nullopt;
}

void HVPush::startAppForOrvik(uint32_t appId, const std::string& appKey) {
  const auto accessId = AccessIdForOrvik(appId);
  if (!accessId) {
    LB_LOG("[hvpush error]appId is not valid");
    return;
  }
  LB_LOG("[hvpush]resultAppId is %lld", static_cast<long long>(*accessId));
  startApp(*accessId, appKey);
}

uint32_t HVPush::getAccessID() { return Config()->appId; }

void HVPush::initForReregister(Block callback) {
  // The block touches the game's state, so it runs on the main thread, not
  // on the database queue that wrote the row.
  HVSqlite::getInstance()->storeUnRegisterStatus(0, [callback = std::move(callback)] {
    if (callback) lb::Timers::PostToMain(callback);
  });
}

bool HVPush::isUnRegisterStatus() { return HVSqlite::getInstance()->loadUnRegisterStatus() == 1; }

void HVPush::setAccount(const std::string& account) { Config()->account = account; }

std::optional<std::string> HVPush::getDeviceToken(const std::vector<uint8_t>& deviceToken) {
  const std::string token = HexOf(deviceToken);
  auto* store = HVStore::getInstance();
  const auto stored = store->getLocalToken();
  if (stored && *stored == token) return token;
  if (stored) {
    auto unreg = HVRuvoUnregister::Make(Route());
    unreg->connect();
    unreg->send(stored);
  }
  store->saveToken(token);
  return token;
}

std::optional<std::string> HVPush::registerDevice(const std::vector<uint8_t>& deviceToken, Block success,
                                                  Block error) {
  if (!Config()->isStarted() || GetReachabilityStatus() == 0) {
    return RegistrationRule("", true, nullptr, nullptr);
  }
  const auto token = getDeviceToken(deviceToken);
  return RegistrationRule(token.value_or(""), true, std::move(success), std::move(error));
}

std::optional<std::string> HVPush::registerDevice(const std::vector<uint8_t>& deviceToken) {
  return registerDevice(deviceToken, nullptr, nullptr);
}

std::optional<std::string> HVPush::registerDeviceStr(const std::string& token) {
  return RegistrationRule(token, false, nullptr, nullptr);
}

void HVPush::unRegisterDevice(Block success, Block error) {
  if (!Config()->isStarted()) return;
  HVSqlite::getInstance()->storeUnRegisterStatus(1, nullptr);
  HVSqlite::getInstance()->updateRegisterStatus(0);
  const auto stored = HVStore::getInstance()->getLocalToken();
  if (!Reachable()) return;
  auto unreg = HVRuvoUnregister::Make(Route());
  unreg->successCallback = std::move(success);
  unreg->errorCallback = std::move(error);
  unreg->connect();
  unreg->send(stored);
}

static void TagExchange(const std::string& tag, uint8_t flag, HVPush::Block success, HVPush::Block error) {
  if (!Config()->isStarted() || !Reachable()) return;
  auto exchange = HVRuvoTokenTag::Make(Route());
  exchange->successCallback = std::move(success);
  exchange->errorCallback = std::move(error);
  exchange->connect();
  exchange->send(tag, flag);
}

void HVPush::setTag(const std::string& tag, Block success, Block error) {
  TagExchange(tag, 1, std::move(success), std::move(error));
}

void HVPush::delTag(const std::string& tag, Block success, Block error) {
  TagExchange(tag, 2, std::move(success), std::move(error));
}

std::string HVPush::getBid(const std::optional<std::string>& payload) {
  if (!payload) return "0";
  const auto json = nlohmann::json::parse(*payload, nullptr, false);
  const auto hv = json.is_object() ? json.find("hv") : json.end();
  if (hv == json.end() || !hv->is_object()) {
    LB_LOG("[hvpush]msgid is not found!");
    return "0";
  }
  const auto bid = hv->find("bid");
  if (bid == hv->end()) {
    LB_LOG("[hvpush]bid is not found!");
    return "0";
  }
  return bid->is_string() ? bid->get<std::string>() : bid->dump();
}

void HVPush::handleReceiveNotification(const std::string& payload, Block success, Block error, Block completion) {
  if (!Config()->isStarted() || !Reachable()) return;
  if (payload.empty()) return;
  const auto json = nlohmann::json::parse(payload, nullptr, false);
  const auto report = ReportOf(json);
  if (!report) return;
  const bool active = State().active;
  ReportClick(*report, active ? 2 : 1, std::move(success), std::move(error));
  LB_LOG(active ? "[hvpush success]receive message, but not alarm" : "[hvpush success]clicked message");
  if (completion) completion();
}

void HVPush::handleLaunching(const std::string& launchOptions, Block success, Block error) {
  if (!Config()->isStarted() || !Reachable()) return;
  if (launchOptions.empty()) return;
  const auto options = nlohmann::json::parse(launchOptions, nullptr, false);
  if (!options.is_object() || !options.contains("remoteNotification")) return;
  const auto report = ReportOf(options["remoteNotification"]);
  if (!report) return;
  ReportClick(*report, 1, std::move(success), std::move(error));
  LB_LOG("[hvpush success]clicked message on launching");
}

void HVPush::SetApplicationActive(bool active) { State().active = active; }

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

bool HVPush::Started() { return Config()->appId != 0 && Config()->appkey.has_value(); }
size_t HVPush::PendingLocalNotifications() { return State().localNotifications; }
void HVPush::SetNowForTesting(std::function<std::chrono::system_clock::time_point()> now) {
  State().now = std::move(now);
}
void HVPush::ResetForTesting() {
  State() = PushState{};
  Config()->Reset();
}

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
  return HexOf(deviceToken);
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
