/*
 * Runs two copies of a push client, HVPush and HVMPush, through one set of steps. The public
 * methods that talk to a server pass their copy's route, which carries the configuration, token
 * store, database and server, to a shared function here. startApp or startAppForOrvik must come
 * first: registering, unregistering, tagging and reporting return early until the configuration
 * counts as started, and also when the server cannot be reached. Token bytes become hex text, pass
 * the device object and the re-registration rule, and end in a request if one is due. The clock
 * override and local notifications are common to both copies.
 */
#include "sdk/push/hv_push.h"

#include <nlohmann/json.hpp>

#include "platform/app_info.h"
#include "platform/captions.h"
#include "platform/defaults.h"
#include "platform/log.h"
#include "platform/notif.h"
#include "platform/remote_notifications.h"
#include "platform/services.h"
#include "platform/timers.h"
#include "sdk/push/hv_helper.h"
#include "sdk/push/hv_ruvo_connection.h"
#include "sdk/push/hv_store.h"

// [SECTION] Shared state and helpers
// [SECTION] The facade's steps, for either copy
// [SECTION] HVDevice
// [SECTION] HVPush
// [SECTION] HVMPush

// [SECTION] Shared state and helpers

namespace {

using Block = std::function<void()>;

// While now is empty, RegistrationRule reads the system clock.
struct PushState {
  std::function<std::chrono::system_clock::time_point()> now;
};
PushState& State() {
  static PushState state;
  return state;
}

// A record of what the second copy was asked to do, read back through Calls, Account and
// AccountBindings. No step here decides anything by it.
struct SecondCopyCalls {
  std::string account;
  int bindings = 0;
  std::vector<std::string> calls;
};
SecondCopyCalls& SecondCalls() {
  static SecondCopyCalls state;
  return state;
}

const HVPushRoute& First() { return HVPushRoute::First(); }
const HVPushRoute& Second() { return HVPushRoute::Second(); }
// The copies are told apart by address, so a route has to be passed by reference: a copied route
// would count as the first.
bool IsSecond(const HVPushRoute& r) { return &r == &HVPushRoute::Second(); }
const char* P(const HVPushRoute& r) { return r.copy->logPrefix; }
HVDeviceBase* DeviceOf(const HVPushRoute& r) {
  // The cast gives the two branches one type; pointers to sibling classes have no common type of
  // their own.
  return IsSecond(r) ? static_cast<HVDeviceBase*>(HVMDevice::getInstance()) : HVDevice::getInstance();
}

// Two lower-case digits per byte, high half first: {0x0A, 0xF1} gives "0af1". getDeviceToken
// stores this form and compares the stored token with it.
std::string HexOf(const std::vector<uint8_t>& bytes) {
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  for (uint8_t b : bytes) {
    text += kHex[b >> 4];
    text += kHex[b & 15];
  }
  return text;
}

// The copy's own push server, which may well be on this machine.
bool Reachable(const HVPushRoute& r) {
  if (IsServerReachable(r.server())) return true;
  LB_LOG("%s]no network", P(r));
  return false;
}

// The "hv" entry of a payload with numeric bid and ts; nil (logged "msgid
// is not found!") for anything else.
std::optional<std::pair<uint32_t, uint32_t>> ReportOf(const HVPushRoute& r, const nlohmann::json& payload) {
  // A payload that failed to parse is not an object, so it ends here too and callers can hand over
  // the parser's result untested.
  const auto hv = payload.is_object() ? payload.find("hv") : payload.end();
  if (hv == payload.end() || !hv->is_object() || !hv->contains("bid") || !hv->contains("ts") ||
      !(*hv)["bid"].is_number() || !(*hv)["ts"].is_number()) {
    LB_LOG("%s]msgid is not found!", P(r));
    return std::nullopt;
  }
  // Both kinds of number pass through a signed 64-bit value and keep its low 32 bits, so -1
  // becomes 4294967295. Converting a negative double straight to an unsigned type would be
  // undefined.
  auto as32 = [](const nlohmann::json& v) {
    return v.is_number_float() ? static_cast<uint32_t>(static_cast<int64_t>(v.get<double>()))
                               : static_cast<uint32_t>(v.get<int64_t>());
  };
  return std::make_pair(as32((*hv)["bid"]), as32((*hv)["ts"]));
}

// The user-info value under `key` as text: strings as they are, other
// values as JSON.
std::optional<std::string> UserInfoValue(const std::string& userInfo, const std::string& key) {
  if (userInfo.empty()) return std::nullopt;
  const auto json = nlohmann::json::parse(userInfo, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  const auto it = json.find(key);
  if (it == json.end()) return std::nullopt;
  // dump writes the number 5 as "5", so it matches the same text as a stored string "5" would.
  return it->is_string() ? it->get<std::string>() : it->dump();
}

std::string DisplayName() {
  if (auto name = lb::AppInfo::String("CFBundleDisplayName")) return *name;
  return lb::AppInfo::StringOr("CFBundleName", "");
}

// [SECTION] The facade's steps, for either copy

void ReportClick(const HVPushRoute& r, std::pair<uint32_t, uint32_t> report, uint32_t type, Block success,
                 Block error) {
  // type is 1 for a clicked message and 2 for one received while the app is active. Callbacks and
  // fields are filled in before connect and send, the calls that may put them to use.
  auto click = HVRuvoPushClick::Make(r);
  click->successCallback = std::move(success);
  click->errorCallback = std::move(error);
  click->bid = report.first;
  click->ts = report.second;
  click->connect();
  click->send(type);
}

// Whether the copy's last-check keys say the configuration changed since
// the last check; the second copy also counts its push server.
bool ChangedSinceLastCheck(const HVPushRoute& r, bool convertedFromData) {
  const uint32_t appId = r.config->appId;
  const auto last = HVConfigBase::loadValueByKey(r.copy->lastAccessIdKey);
  // Ids made by MapAccessId lie above 2200000000, beyond a signed 32-bit int, hence the wide parse
  // and comparison.
  const long long lastId = last ? std::strtoll(last->c_str(), nullptr, 10) : 0;
  if (!IsSecond(r)) {
    // With nothing remembered there is nothing to differ from, so a first run does not count as a
    // change.
    if (!last || lastId == static_cast<long long>(appId)) return false;
    LB_LOG("%s]%s", P(r), convertedFromData ? "startChanged" : "accessID Changed");
    return true;
  }
  LB_LOG("%s]lastAccessID is %lld", P(r), lastId);
  const bool idChanged = last && lastId != static_cast<long long>(appId);
  const auto lastIp = HVConfigBase::loadValueByKey(r.copy->lastReportIpKey);
  LB_LOG("%s]lastAccessReportIP is %s", P(r), lastIp ? lastIp->c_str() : "(null)");
  const auto& server = HVMConfig::getInstance()->REPORT_STAT_URL;
  // A server that was remembered and is now unset counts as a change, but once: RememberThisCheck
  // then removes the key.
  const bool serverChanged = lastIp && (!server || *server != *lastIp);
  return idChanged || serverChanged;
}

// Must run after ChangedSinceLastCheck, since it overwrites the values that one compares with.
void RememberThisCheck(const HVPushRoute& r) {
  HVConfigBase::saveKeyValue(r.copy->lastAccessIdKey, std::to_string(r.config->appId));
  if (!IsSecond(r)) return;
  lb::Defaults& defaults = lb::Defaults::Standard();
  if (const auto& server = HVMConfig::getInstance()->REPORT_STAT_URL) {
    defaults.SetString(r.copy->lastReportIpKey, *server);
  } else {
    defaults.Remove(r.copy->lastReportIpKey);
  }
  defaults.Synchronize();
}

// `token` is the text to register; with `fromData` it came from token
// bytes through the copy's device object (stored and the old one
// unregistered), else it is only remembered in the configuration.
std::optional<std::string> RegistrationRule(const HVPushRoute& r, const std::optional<std::vector<uint8_t>>& data,
                                            const std::string& text, Block success, Block error) {
  // Returns the token and sends a request when one is due. The stored token is read before
  // getDeviceToken can replace it, because the early exits return it. If no registration request
  // goes out, neither callback runs.
  auto* helper = HVHelper::getInstance();
  const bool fromData = data.has_value();
  const auto record = r.sqlite->loadRegisterModel();
  const auto stored = r.store->getLocalToken();
  // These two exits leave the last-check keys alone, so a change of id or server is still seen by
  // the first call that gets past them.
  if (!r.config->isStarted()) return stored;
  if (!Reachable(r)) return stored;
  const std::string token = fromData ? DeviceOf(r)->getDeviceToken(data).value_or("") : text;
  r.config->deviceToken = token;
  const uint32_t appId = r.config->appId;
  const auto account = r.config->account;
  int hours = 0;
  std::optional<HVHelper::Date> updated;
  if (record) {
    updated = helper->strToTime(record->UpdateTime);
    const auto now = State().now ? State().now() : std::chrono::system_clock::now();
    // Whole hours, fraction dropped: 14:59:59 is 53999 / 3600 = 14 and does not pass the test
    // hours > 14, while 15:00:00 gives 15 and does. A clock set back gives a negative figure,
    // which does not count as too old.
    if (updated) hours = helper->secondsBetweenTimes(*updated, now) / 3600;
  }
  const bool changed = ChangedSinceLastCheck(r, fromData);
  // One reason is enough: no record, not registered, another account, a time that is empty or
  // unreadable, too old, or changed settings. An unset account is not compared; a record without
  // an account counts as having an empty one.
  const bool again = !record || record->IsRegistered == 0 ||
                     (account && *account != record->Account.value_or("")) || record->UpdateTime.empty() ||
                     !updated || hours > 14 || changed;
  if (again) {
    auto reg = HVRuvoRegister::Make(r);
    reg->Account = account;
    if (fromData) {
      reg->successCallback = std::move(success);
      reg->errorCallback = std::move(error);
    }
    reg->connect();
    reg->send(token, appId, r.config->appkey.value_or(""), account);
  }
  RememberThisCheck(r);
  return token;
}

void InitForReregister(const HVPushRoute& r, Block callback) {
  // The block touches the game's state, so it runs on the main thread, not
  // on the database queue that wrote the row.
  r.sqlite->storeUnRegisterStatus(0, [callback = std::move(callback)] {
    if (callback) lb::Timers::PostToMain(callback);
  });
}

void UnRegister(const HVPushRoute& r, Block success, Block error) {
  if (!r.config->isStarted()) return;
  lb::RemoteNotifications::Unregister();
  // The local state changes before the server is tried, so this side is marked unregistered even
  // when no request can be sent. In that case neither callback runs.
  r.sqlite->storeUnRegisterStatus(1, nullptr);
  r.sqlite->updateRegisterStatus(0);
  const auto stored = r.store->getLocalToken();
  if (!Reachable(r)) return;
  auto unreg = HVRuvoUnregister::Make(r);
  unreg->successCallback = std::move(success);
  unreg->errorCallback = std::move(error);
  unreg->connect();
  unreg->send(stored);
}

// flag is 1 to set a tag and 2 to delete one, as setTag and delTag pass it. If the copy is not
// started or the server not reachable, the call ends without running a callback.
void TagExchange(const HVPushRoute& r, const std::string& tag, uint8_t flag, Block success, Block error) {
  if (!r.config->isStarted() || !Reachable(r)) return;
  auto exchange = HVRuvoTokenTag::Make(r);
  exchange->successCallback = std::move(success);
  exchange->errorCallback = std::move(error);
  exchange->connect();
  exchange->send(tag, flag);
}

// Gives "0" for a missing payload, bad JSON or no bid, so callers get text in those cases too.
// Unlike ReportOf it also takes a bid that is not a number: the string "12" and the number 12 both
// give 12.
std::string GetBid(const HVPushRoute& r, const std::optional<std::string>& payload) {
  if (!payload) return "0";
  const auto json = nlohmann::json::parse(*payload, nullptr, false);
  const auto hv = json.is_object() ? json.find("hv") : json.end();
  if (hv == json.end() || !hv->is_object()) {
    LB_LOG("%s]msgid is not found!", P(r));
    return "0";
  }
  const auto bid = hv->find("bid");
  if (bid == hv->end()) {
    LB_LOG("%s]bid is not found!", P(r));
    return "0";
  }
  return bid->is_string() ? bid->get<std::string>() : bid->dump();
}

void HandleReceive(const HVPushRoute& r, const std::string& payload, Block success, Block error, Block completion) {
  if (!r.config->isStarted() || !Reachable(r)) return;
  if (payload.empty()) return;
  const auto report = ReportOf(r, nlohmann::json::parse(payload, nullptr, false));
  if (!report) return;
  // Read once, so that the report's type and the log line agree even if the state changes in
  // between.
  const bool active = lb::Notif::Active();
  ReportClick(r, *report, active ? 2 : 1, std::move(success), std::move(error));
  if (active) {
    LB_LOG("%s success]receive message, but not alarm", P(r));
  } else {
    LB_LOG("%s success]clicked message", P(r));
  }
  // Runs right after the report was handed over, without waiting for the server's answer; payloads
  // refused above do not get here.
  if (completion) completion();
}

void HandleLaunching(const HVPushRoute& r, const std::string& launchOptions, Block success, Block error) {
  if (!r.config->isStarted() || !Reachable(r)) return;
  if (launchOptions.empty()) return;
  const auto options = nlohmann::json::parse(launchOptions, nullptr, false);
  // On a constant object [] needs the key to exist, so contains has to be asked first.
  if (!options.is_object() || !options.contains("remoteNotification")) return;
  const auto report = ReportOf(r, options["remoteNotification"]);
  if (!report) return;
  ReportClick(r, *report, 1, std::move(success), std::move(error));
  LB_LOG("%s success]clicked message on launching", P(r));
}

void ScheduleLocal(int64_t fireDate, const std::string& alertBody, int badge, const std::string& alertAction,
                   const std::string& userInfo) {
  lb::LocalNotification n;
  n.fireDate = fireDate;
  n.alertBody = alertBody;
  n.badge = badge;
  n.alertAction = alertAction;
  n.userInfo = userInfo;
  // n is given away here, so the log line reads the parameters and not n.
  const int64_t id = lb::Notif::Schedule(std::move(n));
  LB_LOG("local notification %lld at %lld badge %d: %s", static_cast<long long>(id),
         static_cast<long long>(fireDate), badge, alertBody.c_str());
}

void LocalAtFrontEnd(const lb::LocalNotification* n, const std::string& key, const std::string& value) {
  if (n == nullptr || !lb::Notif::Active()) return;
  // A missing key or unreadable user info is nil, which differs from every text, even an empty
  // one.
  if (UserInfoValue(n->userInfo, key) != value) return;
  lb::Notif::ShowAlert(DisplayName(), n->alertBody, lb::CaptionText(lb::Caption::kClose));
}

void DelLocalByValue(const std::string& key, const std::string& value) {
  for (const lb::LocalNotification& n : lb::Notif::Scheduled()) {
    if (UserInfoValue(n.userInfo, key) == value) lb::Notif::Cancel(n.id);
  }
}

// The first range that holds the id adds its offset and then 2200000000. So 1 becomes 1 + 90000000
// + 2200000000 = 2290000001, and 900000000 becomes 2291000000. 0 and ids between the ranges give
// nil.
std::optional<uint32_t> MapAccessId(uint32_t id) {
  struct Row {
    uint32_t from, to;
    int64_t offset;
  };
  // Both ends are inclusive. Neither the ranges nor their results overlap, so no two ids come out
  // the same: the first range ends at 2290199999 and the one from 100200000 starts at 2290200000.
  // A new row has to keep to this.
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
    // The sum is 64-bit because offset is, so negative offsets work, and the total, at most
    // 2299999999, fits the unsigned 32-bit result.
    if (id >= row.from && id <= row.to) return static_cast<uint32_t>(id + row.offset + 2200000000LL);
  }
  return std::nullopt;
}

// Fills in the configuration and makes no connection. The log gives the key's length, not the key.
void StartApp(const HVPushRoute& r, uint32_t accessId, const std::string& appKey) {
  r.config->appId = accessId;
  r.config->appkey = appKey;
  LB_LOG("%s]startApp access id %u, key of %zu bytes", P(r), accessId, appKey.size());
}

}  // namespace

// [SECTION] HVDevice

std::optional<std::string> HVDeviceBase::getDeviceToken(const std::optional<std::vector<uint8_t>>& deviceToken) {
  if (!deviceToken) return std::nullopt;
  const std::string token = HexOf(*deviceToken);
  const auto stored = route_.store->getLocalToken();
  if (stored && *stored == token) return token;
  // A different token takes the old one's place: the old one is unregistered at the server,
  // without callbacks, and then overwritten in the store. An unchanged token has already returned
  // above and costs no traffic.
  if (stored) {
    auto unreg = HVRuvoUnregister::Make(route_);
    unreg->connect();
    unreg->send(stored);
  }
  route_.store->saveToken(token);
  return token;
}

std::optional<std::string> HVDeviceBase::getLocalDeviceToken() const { return route_.store->getLocalToken(); }

HVDevice::HVDevice() : HVDeviceBase(HVPushRoute::First()) {}
HVDevice* HVDevice::getInstance() {
  static HVDevice* device = new HVDevice();
  return device;
}

HVMDevice::HVMDevice() : HVDeviceBase(HVPushRoute::Second()) {}
HVMDevice* HVMDevice::getInstance() {
  static HVMDevice* device = new HVMDevice();
  return device;
}

// [SECTION] HVPush

void HVPush::startApp(uint32_t accessId, const std::string& appKey) { StartApp(First(), accessId, appKey); }

std::optional<uint32_t> HVPush::AccessIdForOrvik(uint32_t id) { return MapAccessId(id); }

void HVPush::startAppForOrvik(uint32_t appId, const std::string& appKey) {
  const auto accessId = MapAccessId(appId);
  // A refused id leaves the earlier configuration as it was.
  if (!accessId) {
    LB_LOG("[hvpush error]appId is not valid");
    return;
  }
  LB_LOG("[hvpush]resultAppId is %lld", static_cast<long long>(*accessId));
  startApp(*accessId, appKey);
}

uint32_t HVPush::getAccessID() { return First().config->appId; }
void HVPush::initForReregister(Block callback) { InitForReregister(First(), std::move(callback)); }
bool HVPush::isUnRegisterStatus() { return HVSqlite::getInstance()->loadUnRegisterStatus() == 1; }
// Takes effect at the next registration, which compares it with the recorded account.
void HVPush::setAccount(const std::string& account) { First().config->account = account; }

std::optional<std::string> HVPush::getDeviceToken(const std::vector<uint8_t>& deviceToken) {
  return HVDevice::getInstance()->getDeviceToken(deviceToken);
}

std::optional<std::string> HVPush::registerDevice(const std::vector<uint8_t>& deviceToken, Block success,
                                                  Block error) {
  return RegistrationRule(First(), deviceToken, "", std::move(success), std::move(error));
}

std::optional<std::string> HVPush::registerDevice(const std::vector<uint8_t>& deviceToken) {
  return registerDevice(deviceToken, nullptr, nullptr);
}

std::optional<std::string> HVPush::registerDeviceStr(const std::string& token) {
  // No bytes are passed, so the device object is left out: the store is not given this token, and
  // no older one is unregistered.
  return RegistrationRule(First(), std::nullopt, token, nullptr, nullptr);
}

void HVPush::unRegisterDevice(Block success, Block error) { UnRegister(First(), std::move(success), std::move(error)); }

void HVPush::setTag(const std::string& tag, Block success, Block error) {
  TagExchange(First(), tag, 1, std::move(success), std::move(error));
}

void HVPush::delTag(const std::string& tag, Block success, Block error) {
  TagExchange(First(), tag, 2, std::move(success), std::move(error));
}

std::string HVPush::getBid(const std::optional<std::string>& payload) { return GetBid(First(), payload); }

void HVPush::handleReceiveNotification(const std::string& payload, Block success, Block error, Block completion) {
  HandleReceive(First(), payload, std::move(success), std::move(error), std::move(completion));
}

void HVPush::handleLaunching(const std::string& launchOptions, Block success, Block error) {
  HandleLaunching(First(), launchOptions, std::move(success), std::move(error));
}

void HVPush::SetApplicationActive(bool active) { lb::Notif::SetActive(active); }

void HVPush::localNotification(int64_t fireDate, const std::string& alertBody, int badge,
                               const std::string& alertAction, const std::string& userInfo) {
  ScheduleLocal(fireDate, alertBody, badge, alertAction, userInfo);
}

void HVPush::localNotificationAtFrontEnd(const lb::LocalNotification* n, const std::string& key,
                                         const std::string& value) {
  LocalAtFrontEnd(n, key, value);
}

void HVPush::delLocalNotification(const std::string& key, const std::string& value) { DelLocalByValue(key, value); }
void HVPush::delLocalNotification(const lb::LocalNotification& n) { lb::Notif::Cancel(n.id); }

void HVPush::clearLocalNotifications() {
  lb::Notif::CancelAll();
  LB_LOG("[hvpush]clearLocalNotifications");
}

bool HVPush::Started() { return First().config->appId != 0 && First().config->appkey.has_value(); }
size_t HVPush::PendingLocalNotifications() { return lb::Notif::Scheduled().size(); }
// An empty function brings the system clock back. The second copy's registrations follow this
// clock too.
void HVPush::SetNowForTesting(std::function<std::chrono::system_clock::time_point()> now) {
  State().now = std::move(now);
}
// Also clears what both copies share, the clock and the local notifications; the second copy's
// configuration is left to its own reset.
void HVPush::ResetForTesting() {
  State() = PushState{};
  First().config->Reset();
  lb::Notif::ResetForTesting();
}

// [SECTION] HVMPush

namespace {
void StartSecond(uint32_t appId, const std::string& appKey, const std::string& domainOrIp) {
  // Stored before the id is checked, so it stays even when the id is refused. An empty server
  // leaves the earlier one in place.
  if (!domainOrIp.empty()) HVMConfig::getInstance()->REPORT_STAT_URL = domainOrIp;
  const auto accessId = MapAccessId(appId);
  if (!accessId) {
    LB_LOG("[HVMpush error]appId is not valid");
    return;
  }
  HVMPush::startApp(*accessId, appKey);
}
}  // namespace

void HVMPush::startAppForOrvik(uint32_t appId, const std::string& appKey) {
  SecondCalls().calls.push_back("startAppForOrvik " + std::to_string(appId));
  StartSecond(appId, appKey, HVPushServerSetting());
}

void HVMPush::startAppForOrvik(uint32_t appId, const std::string& appKey, const std::string& domainOrIp) {
  SecondCalls().calls.push_back("startAppForOrvik " + std::to_string(appId) + " " + domainOrIp);
  StartSecond(appId, appKey, domainOrIp);
}

void HVMPush::startApp(uint32_t accessId, const std::string& appKey) { StartApp(Second(), accessId, appKey); }
uint32_t HVMPush::getAccessID() { return Second().config->appId; }

void HVMPush::initForReregister(Block callback) {
  SecondCalls().calls.push_back("initForReregister");
  InitForReregister(Second(), std::move(callback));
}

void HVMPush::registerPush() {
  // unRegisterDevice stores 1 here and initForReregister stores 0, so a device that was
  // unregistered stays so until it is asked back.
  if (HVMSqlite::getInstance()->loadUnRegisterStatus() == 1) return;
  lb::RemoteNotifications::Register(7);
}

void HVMPush::setAccount(const std::string& account) {
  SecondCalls().account = account;
  // Counts calls, so binding the same account twice gives 2.
  ++SecondCalls().bindings;
  Second().config->account = account;
  LB_LOG("[HVMpush]setAccount (%zu bytes)", account.size());
}

std::optional<std::string> HVMPush::getDeviceToken(const std::vector<uint8_t>& deviceToken) {
  return HVMDevice::getInstance()->getDeviceToken(deviceToken);
}

std::string HVMPush::registerDevice(const std::vector<uint8_t>& deviceToken, Block success, Block error) {
  SecondCalls().calls.push_back("registerDevice " + std::to_string(deviceToken.size()) + " bytes");
  // Nil, as when the copy is not started and no token is stored, comes back as an empty string.
  return RegistrationRule(Second(), deviceToken, "", std::move(success), std::move(error)).value_or("");
}

void HVMPush::unRegisterDevice(Block success, Block error) {
  UnRegister(Second(), std::move(success), std::move(error));
}

void HVMPush::setTag(const std::string& tag, Block success, Block error) {
  TagExchange(Second(), tag, 1, std::move(success), std::move(error));
}

void HVMPush::delTag(const std::string& tag, Block success, Block error) {
  TagExchange(Second(), tag, 2, std::move(success), std::move(error));
}

std::string HVMPush::getBid(const std::optional<std::string>& payload) { return GetBid(Second(), payload); }

void HVMPush::handleLaunching(const std::string& launchOptions, Block success, Block error) {
  SecondCalls().calls.push_back("handleLaunching");
  HandleLaunching(Second(), launchOptions, std::move(success), std::move(error));
}

void HVMPush::handleReceiveNotification(const std::string& payload, Block success, Block error, Block completion) {
  SecondCalls().calls.push_back("handleReceiveNotification");
  HandleReceive(Second(), payload, std::move(success), std::move(error), std::move(completion));
}

void HVMPush::localNotification(int64_t fireDate, const std::string& alertBody, int badge,
                                const std::string& alertAction, const std::string& userInfo) {
  ScheduleLocal(fireDate, alertBody, badge, alertAction, userInfo);
}

void HVMPush::localNotificationAtFrontEnd(const lb::LocalNotification* n, const std::string& key,
                                          const std::string& value) {
  LocalAtFrontEnd(n, key, value);
}

void HVMPush::delLocalNotification(const std::string& key, const std::string& value) {
  DelLocalByValue(key, value);
}
void HVMPush::delLocalNotification(const lb::LocalNotification& n) { lb::Notif::Cancel(n.id); }
// Clears the notifications scheduled through HVPush too, as there is one list.
void HVMPush::clearLocalNotifications() { lb::Notif::CancelAll(); }

bool HVMPush::Started() { return Second().config->isStarted(); }
const std::vector<std::string>& HVMPush::Calls() { return SecondCalls().calls; }
const std::string& HVMPush::Account() { return SecondCalls().account; }
int HVMPush::AccountBindings() { return SecondCalls().bindings; }
void HVMPush::ResetForTesting() {
  // The clock override and the local notifications are not touched here; HVPush::ResetForTesting
  // clears those.
  SecondCalls() = SecondCopyCalls{};
  Second().config->Reset();
  HVMConfig::getInstance()->REPORT_STAT_URL.reset();
}
