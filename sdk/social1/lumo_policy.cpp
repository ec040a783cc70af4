/*
 * Settings begin as built-in values, give way to the cache file if it reads, and are then changed
 * key by key by accepted server answers, which are saved and passed on to the analytics switch.
 * That switch gates zedaStart, zedaReportApi and zedaSetAccount, while the reports built by
 * SendReport go out without asking it. Reporting an API use is also what checks whether the cache
 * is stale. App ids are converted in one process-wide converter, so a conversion must come before
 * either form is read, and the next one overwrites it.
 */
#include "sdk/social1/lumo_policy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/property_list.h"
#include "sdk/analytics2/zeda.h"
#include "sdk/social1/lumo_servers.h"

using Json = nlohmann::json;

namespace {

// [SECTION] ConfigManager

// The cache is a handful of keys; anything much larger is not ours.
constexpr size_t kMaxCacheBytes = 64u << 10;

// Handed out by reference so that SetClockForTesting can assign it; an empty function means the
// wall clock.
std::function<double()>& TestClock() {
  static std::function<double()> clock;
  return clock;
}

double NowSeconds() {
  if (TestClock()) return TestClock()();
  return static_cast<double>(lb::WallClockMs()) / 1000.0;
}

// Text is read up to its first character that fits no number, so "24h" gives 24 and "abc" gives 0;
// null, arrays and objects give 0 too.
double NumberOf(const Json& v) {
  if (v.is_boolean()) return v.get<bool>() ? 1.0 : 0.0;
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) return std::atof(v.get<std::string>().c_str());
  return 0.0;
}

// A text's truth the way the platform's strings read it: blanks, then an
// optional sign and zeros, then "Y", "y", "T", "t" or a digit 1-9.
bool TextTruth(const std::string& s) {
  // " +007" passes the blank, the sign and the zeros and is true by its 7; "0" runs out and is
  // false, and "0.5" stops at the point and is false.
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n')) ++i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  while (i < s.size() && s[i] == '0') ++i;
  if (i >= s.size()) return false;
  const char c = s[i];
  return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

// Strings go through TextTruth and not NumberOf, which would read "YES" as 0.
bool Truth(const Json& v) {
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number()) return NumberOf(v) != 0.0;
  if (v.is_string()) return TextTruth(v.get<std::string>());
  return false;
}

// Through a temporary file of mode 0600 renamed over the old one.
bool WritePrivateFile(const std::string& path, const std::string& bytes) {
  // Beside the target, so the rename stays on one file system and a reader finds either the old
  // file or the new one, never a part.
  const std::string temp = path + ".tmp";
  // The mode given here counts only when the file is created; a temporary file left by an earlier
  // run keeps its own, hence the fchmod.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::fchmod(fd, 0600);
  size_t done = 0;
  while (done < bytes.size()) {
    // One write may take fewer bytes than asked, so the loop goes on from `done`; an interrupted
    // call is repeated, and any other failure leaves `done` short, which fails the check below.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // Synced before the rename, so the final name does not come to stand for data that never reached
  // the disk.
  const bool ok = done == bytes.size() && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

// Guards the pointer only, not the settings behind it.
std::mutex gConfigMutex;
ConfigManager* gConfig = nullptr;

}  // namespace

// A stamp of 0 with a frequency of 24 hours makes the first updateConfig without a cache file send
// a request. The uneven capitals in the keys matter: requestConfigResponse writes to the same
// spellings.
Json ConfigManager::DefaultConfig() {
  return Json{{"DataReportEnable", true},          {"BrowserEnable", true},
              {"WebViewEnable", true},             {"ConfigTimeStamp", 0.0},
              {"ConfigTimeFrequency", 24.0},       {"CommonSSo", 1},
              {"CommonSSoFenwickVersion", "3.5.0"}, {"CommonSSOFenwickSchema", "newfenwicksdk"}};
}

// The constructor runs with the mutex held, so nothing it calls may come back to GetInstance, or
// it would deadlock.
ConfigManager* ConfigManager::GetInstance() {
  std::lock_guard<std::mutex> lock(gConfigMutex);
  if (gConfig == nullptr) gConfig = new ConfigManager();
  return gConfig;
}

// Pointers taken from GetInstance before this call dangle afterwards.
void ConfigManager::ResetForTesting() {
  std::lock_guard<std::mutex> lock(gConfigMutex);
  delete gConfig;
  gConfig = nullptr;
}

void ConfigManager::SetClockForTesting(std::function<double()> clock) { TestClock() = std::move(clock); }

// The defaults and the path must be in place before the load, which uses the path and leaves the
// defaults standing when there is no usable file.
ConfigManager::ConfigManager()
    : config_(DefaultConfig()), path_(GetDocumentsPath() + "/" + kFileName), iosver_(LumoServers::SystemVersion()) {
  loadLocalConfig();
}

void ConfigManager::loadLocalConfig() {
  if (!lb::IsRegularFile(path_)) return;
  std::vector<uint8_t> bytes;
  std::optional<Json> dict;
  if (lb::ReadWholeFile(path_, &bytes, kMaxCacheBytes)) dict = lb::PropertyList::Read(bytes);
  if (dict && dict->is_object()) {
    // Nothing is merged: a key the file lacks is gone, its default included. That is why the
    // readers ask `contains` first.
    config_ = std::move(*dict);
    return;
  }
  // Kept for a person to look at; the next accepted answer writes a new one.
  const std::string bad = path_ + ".bad";
  const bool moved = ::rename(path_.c_str(), bad.c_str()) == 0;
  LB_LOG("ConfigManager::loadLocalConfig: %s is not a settings dictionary; built-in settings used%s", kFileName,
         moved ? ", the file kept as RWSdkConfig.plist.bad" : "");
}

void ConfigManager::saveLocalConfig() {
  // Stamped before the archive is made, so the file carries the new time. The stamp in memory
  // moves even if the write fails, which holds off the next request for a full period.
  config_["ConfigTimeStamp"] = NowSeconds();
  const std::optional<std::vector<uint8_t>> bytes = lb::PropertyList::WriteBinary(config_);
  if (!bytes || !WritePrivateFile(path_, std::string(bytes->begin(), bytes->end())))
    LB_LOG("ConfigManager::saveLocalConfig: %s could not be written (%s)", kFileName, std::strerror(errno));
}

void ConfigManager::updateConfig() {
  const double stamp = config_.contains("ConfigTimeStamp") ? NumberOf(config_["ConfigTimeStamp"]) : 0.0;
  const double hours = config_.contains("ConfigTimeFrequency") ? NumberOf(config_["ConfigTimeFrequency"]) : 0.0;
  // With a stamp of 1000 and 24 hours the limit is 86400 seconds: at 87400 nothing happens, at
  // 87401 a request goes out. If both keys are missing they count as 0, and any time after 1970 is
  // late enough.
  if (NowSeconds() - stamp > hours * 3600.0) requestConfig();
}

// The answer true says only that the request was handed over; the outcome comes to
// requestConfigResponse. The id sent is whatever setAppid last stored.
bool ConfigManager::requestConfig() {
  KarvaneParams params{{"client_id", appid_}};
  // Made once and reused. The callback holds a bare `this`, and the request is owned by the same
  // object.
  if (!apiRequest_)
    apiRequest_ = std::make_unique<APIBase>(
        nullptr, [this](const APIResponse& r) { requestConfigResponse(r); }, "GET");
  apiRequest_->openUrl(LumoServers::OpenApiBase() + kPolicyPath, std::nullopt, std::nullopt, appid_,
                       std::move(params));
  return true;
}

void ConfigManager::requestConfigResponse(const APIResponse& response) {
  if (response.retCode != 0) return;
  const Json& json = response.jsonResponse;
  if (!json.is_object()) return;
  // An answer without "ret", or with one that is not a number, is still accepted.
  if (json.contains("ret") && json["ret"].is_number() && NumberOf(json["ret"]) != 0.0) return;
  struct Take {
    const char* from;
    const char* to;
    bool number;  // else a string
  };
  // Only these five settings can be changed by the server; "BrowserEnable" and "WebViewEnable"
  // keep their values.
  static constexpr Take kTakes[] = {{"Common_ta_enable", "DataReportEnable", true},
                                    {"Common_frequency", "ConfigTimeFrequency", true},
                                    {"Common_SSO", "CommonSSo", true},
                                    {"Common_SSO_FenwickVersion", "CommonSSoFenwickVersion", false},
                                    {"Common_SSO_FenwickSchema", "CommonSSOFenwickSchema", false}};
  bool changed = false;
  for (const Take& t : kTakes) {
    if (!json.contains(t.from)) continue;
    const Json& v = json[t.from];
    // A JSON true or false is a number to the platform's reader as well.
    const bool fits = t.number ? (v.is_number() || v.is_boolean()) : v.is_string();
    // A misfit costs only its own key; the others in the same answer are still taken.
    if (!fits) {
      LB_LOG("ConfigManager::requestConfigResponse: %s of the wrong kind, skipped", t.from);
      continue;
    }
    // Stored in the kind it came in, so a frequency of true is later read by NumberOf as 1 hour.
    config_[t.to] = v;
    // Set even when the value equals the old one, so such an answer still renews the stamp.
    changed = true;
  }
  if (changed) saveLocalConfig();
  // Runs even if no key was taken, so the analytics switch matches the settings after each
  // accepted answer.
  RWDataReport::zedaSetEnable(isDataReportEnable());
}

// A missing key counts as off, although the built-in value is on.
bool ConfigManager::isDataReportEnable() const {
  return config_.contains("DataReportEnable") && Truth(config_["DataReportEnable"]);
}

// [SECTION] RWDataReport

namespace {

bool SendReport(const std::optional<std::string>& action, const std::string& appid,
                const std::optional<std::string>& ver, const std::optional<double>& interval) {
  if (!action) return false;
  KarvaneParams params{{"tag", std::string("0")},
                       {"nValue", *action},
                       {"strValue", appid},
                       {"qver", ver ? *ver : std::string(RWDataReport::kDefaultVersion)}};
  // Without a time, "elt" is left out rather than sent as 0.
  if (interval) {
    // Converting a double outside int's range is undefined, so the value is cut and clamped first:
    // 2.9 gives 2, 3e9 gives 2147483647, and NaN or infinity gives 0.
    const double t = std::isfinite(*interval) ? std::trunc(*interval) : 0.0;
    const int seconds = t > INT_MAX ? INT_MAX : t < INT_MIN ? INT_MIN : static_cast<int>(t);
    params["elt"] = std::to_string(seconds);
  }
  KarvaneRequest::getRequestWithParams(std::move(params), "GET", nullptr,
                                       LumoServers::ReportBase() + RWDataReport::kReportPath)
      ->connect();
  return true;
}

}  // namespace

bool RWDataReport::reportData(int channel, const std::optional<std::string>& action, const std::string& appid,
                              const std::optional<std::string>& ver) {
  // On other channels a missing action answers true as well; only channel 0 looks at it.
  return channel == 0 ? reportBonuliData(action, appid, ver) : true;
}

bool RWDataReport::reportDataWithTime(int channel, const std::optional<std::string>& action,
                                      const std::string& appid, double timeInterval,
                                      const std::optional<std::string>& ver) {
  return channel == 0 ? reportBonuliDataWithTime(action, appid, timeInterval, ver) : true;
}

bool RWDataReport::reportBonuliData(const std::optional<std::string>& action, const std::string& appid,
                                    const std::optional<std::string>& ver) {
  return SendReport(action, appid, ver, std::nullopt);
}

bool RWDataReport::reportBonuliDataWithTime(const std::optional<std::string>& action, const std::string& appid,
                                            double timeInterval, const std::optional<std::string>& ver) {
  return SendReport(action, appid, ver, timeInterval);
}

void RWDataReport::zedaStart(const std::string& appid) {
  if (ConfigManager::GetInstance()->isDataReportEnable()) {
    start4LumoConnect(appid);
  } else {
    LB_LOG("RWDataReport: the policy keeps the analytics off");
  }
}

// Does not ask the policy itself; zedaStart does that before calling here.
void RWDataReport::start4LumoConnect(const std::string& appid) {
  LB_LOG("RWDataReport: starting the analytics for LumoConnect");
  ZedaConfig* config = ZedaConfig::getInstance();
  // 1440 minutes is one day.
  config->setSendPeriodMinutes(1440);
  config->setReportStrategy(ZedaConfig::kPeriodicStrategy);
  config->setChannel("LumoConnect");
  Zeda::startWithAppkey("Ilc" + appid);
}

void RWDataReport::zedaSetEnable(bool enable) { ZedaConfig::getInstance()->setStatEnable(enable); }

void RWDataReport::zedaReportApi(const std::string& apiName) {
  ConfigManager* config = ConfigManager::GetInstance();
  // Comes before the switch is read and does not depend on it, so the policy is still refreshed
  // while reporting is off and the server can turn it on again.
  config->updateConfig();
  if (config->isDataReportEnable()) Zeda::trackCustomEvent("requireApi", {apiName});
}

void RWDataReport::zedaSetAccount(const std::string& account) {
  if (ConfigManager::GetInstance()->isDataReportEnable()) Zeda::reportLumo(account);
}

// [SECTION] ZRAppidConvert, CZRAppidConvert

namespace {

// Made-up applications of ours whose scheme number differs from their app id.
constexpr CZRAppidConvert::Row kAppIdTable[] = {
    {0x00A1B2C3, 100000101}, {0x00C0FFEE, 100000202}, {0x01234567, 100000303},
    {0x00ABCDEF, 100000404}, {0x00FACADE, 100000505}, {0, 0},
};

CZRAppidConvert& SharedConverter() {
  static CZRAppidConvert converter;
  return converter;
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

const CZRAppidConvert::Row* CZRAppidConvert::GetAppIdTable() { return kAppIdTable; }

int CZRAppidConvert::IsConnectionAppId(const char* text) {
  if (text == nullptr) return 0;
  const size_t n = std::strlen(text);
  // 4294967295, the largest 32-bit value, has ten digits. Leading zeros count towards the length,
  // so "00000000001" is refused.
  if (n > 10) return 0;
  for (size_t i = 0; i < n; ++i)
    if (text[i] < '0' || text[i] > '9') return 0;
  return 1;
}

int CZRAppidConvert::IsMLumoAppId(const char* text) {
  // The exact length is checked first, which keeps the loop below inside the text. The prefix must
  // match in case; the digits may be in either.
  if (text == nullptr || std::strlen(text) != 12 || std::strncmp(text, "Lumo", 4) != 0) return 0;
  for (size_t i = 4; i < 12; ++i)
    if (!IsHex(text[i])) return 0;
  return 1;
}

int CZRAppidConvert::InitWithAppId(const char* text) {
  // Cleared before any check, so a refused text leaves no earlier result behind. `text` must
  // therefore not point into this object's own buffers.
  std::memset(connectionAppId_, 0, sizeof connectionAppId_);
  std::memset(schemeAppId_, 0, sizeof schemeAppId_);
  uint64_t c = 0, s = 0;
  if (IsConnectionAppId(text)) {
    c = std::strtoull(text, nullptr, 10);
    // Ten digits reach past 32 bits; such an id has no eight-digit scheme
    // form, so it is not converted rather than cut.
    if (c > UINT32_MAX) {
      LB_LOG("CZRAppidConvert::InitWithAppId: an app id above 32 bits is not converted");
      return 0;
    }
    // Outside the table both forms are the same number: "100000001" becomes "Lumo05F5E101". A row
    // overrides that: "100000202" becomes "Lumo00C0FFEE".
    s = c;
    // This loop ends on a zero in the app id column and the reverse one on a zero in the scheme
    // column, so a real row must have neither.
    for (const Row* r = kAppIdTable; r->connectionAppId != 0; ++r) {
      if (r->connectionAppId == c) {
        s = r->schemeNumber;
        break;
      }
    }
  } else if (IsMLumoAppId(text)) {
    // Eight hex digits cannot exceed 32 bits, so this branch needs no range check.
    s = std::strtoull(text + 4, nullptr, 16);
    c = s;
    for (const Row* r = kAppIdTable; r->schemeNumber != 0; ++r) {
      if (r->schemeNumber == s) {
        c = r->connectionAppId;
        break;
      }
    }
  } else {
    return 0;
  }
  std::snprintf(connectionAppId_, sizeof connectionAppId_, "%u", static_cast<unsigned>(c));
  // Padded to eight digits, which IsMLumoAppId requires, and in capitals whatever the input had.
  // Ten digits or "Lumo" plus eight, each with its closing zero, exactly fill the 11 and 13 byte
  // buffers.
  std::snprintf(schemeAppId_, sizeof schemeAppId_, "Lumo%08X", static_cast<unsigned>(s));
  return 1;
}

bool ZRAppidConvert::InitWithAppId(const std::optional<std::string>& appId) {
  // None is passed as null, which is refused but still wipes the shared result.
  return SharedConverter().InitWithAppId(appId ? appId->c_str() : nullptr) == 1;
}

std::optional<std::string> ZRAppidConvert::GetConnectionAppId() const {
  const char* c = SharedConverter().ConnectionAppId();
  if (c[0] == '\0') return std::nullopt;
  return std::string(c);
}

std::optional<std::string> ZRAppidConvert::GetMLumoAppId() const {
  // Testing the app id is enough for the scheme form, because InitWithAppId sets or clears the two
  // together.
  if (SharedConverter().ConnectionAppId()[0] == '\0') return std::nullopt;
  return std::string(SharedConverter().SchemeAppId());
}
