// Three small services the Lumo login object sets up when it is made: the
// policy settings the open-API server hands out (ConfigManager, cached in
// Documents/RWSdkConfig.plist), the usage reports (RWDataReport) and the
// app id's two forms (ZRAppidConvert over CZRAppidConvert).
//
// The cache file is a property-list dictionary (read in either form,
// written binary) written whole, atomically, readable by its owner only. A file that is not such a dictionary keeps
// the built-in settings and is moved aside as "RWSdkConfig.plist.bad".
//
// Main thread only (GetInstance aside).
//
// [SECTION] ConfigManager
// [SECTION] RWDataReport
// [SECTION] ZRAppidConvert, CZRAppidConvert
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "sdk/social1/karvane_request.h"

// [SECTION] ConfigManager

class ConfigManager {
 public:
  static constexpr const char* kFileName = "RWSdkConfig.plist";
  static constexpr const char* kPolicyPath = "/lumoconnectopen/openapi/policy_conf";

  static ConfigManager* GetInstance();

  // The cache file's dictionary replaces the settings whole.
  void loadLocalConfig();
  // Stamps "ConfigTimeStamp" and writes the file.
  void saveLocalConfig();
  // Requests when the cache is strictly older than its frequency.
  void updateConfig();
  bool requestConfig();
  void requestConfigResponse(const APIResponse& response);
  bool isDataReportEnable() const;

  // Keys: "DataReportEnable", "BrowserEnable", "WebViewEnable" (booleans),
  // "ConfigTimeStamp" (seconds since 1970), "ConfigTimeFrequency" (hours),
  // "CommonSSo" (integer), "CommonSSoFenwickVersion",
  // "CommonSSOFenwickSchema" (strings).
  nlohmann::json& config() { return config_; }
  void setConfig(nlohmann::json config) { config_ = std::move(config); }
  const std::string& appid() const { return appid_; }
  void setAppid(const std::string& appid) { appid_ = appid; }
  const std::string& path() const { return path_; }
  const std::string& iosver() const { return iosver_; }
  APIBase* apiRequest() const { return apiRequest_.get(); }

  static nlohmann::json DefaultConfig();
  // Drops the instance: the next GetInstance reads the file again.
  static void ResetForTesting();
  // Seconds since 1970 (fractional); null restores the wall clock.
  static void SetClockForTesting(std::function<double()> clock);

 private:
  ConfigManager();

  nlohmann::json config_;
  std::string path_;
  std::string iosver_;
  std::string appid_;
  std::unique_ptr<APIBase> apiRequest_;
};

// [SECTION] RWDataReport

class RWDataReport {
 public:
  static constexpr const char* kReportPath = "/report/report";
  static constexpr const char* kDefaultVersion = "ios.SDK.1.5";

  // Channel 0 sends; any other channel sends nothing and answers true.
  static bool reportData(int channel, const std::optional<std::string>& action, const std::string& appid,
                         const std::optional<std::string>& ver);
  static bool reportDataWithTime(int channel, const std::optional<std::string>& action, const std::string& appid,
                                 double timeInterval, const std::optional<std::string>& ver);
  // False (nothing sent) without an action.
  static bool reportBonuliData(const std::optional<std::string>& action, const std::string& appid,
                               const std::optional<std::string>& ver);
  static bool reportBonuliDataWithTime(const std::optional<std::string>& action, const std::string& appid,
                                       double timeInterval, const std::optional<std::string>& ver);

  // The second analytics SDK, behind the policy's report switch.
  static void zedaStart(const std::string& appid);
  static void start4LumoConnect(const std::string& appid);
  static void zedaSetEnable(bool enable);
  static void zedaReportApi(const std::string& apiName);
  static void zedaSetAccount(const std::string& account);
};

// [SECTION] ZRAppidConvert, CZRAppidConvert

class CZRAppidConvert {
 public:
  struct Row {
    uint32_t schemeNumber;
    uint32_t connectionAppId;
  };

  // 1 when `text` was converted (both forms set), 0 when it is in neither
  // form (both left empty).
  int InitWithAppId(const char* text);
  static int IsConnectionAppId(const char* text);
  static int IsMLumoAppId(const char* text);
  // The rows of applications whose scheme number is not their app id,
  // ended by a row of zeros.
  static const Row* GetAppIdTable();

  const char* ConnectionAppId() const { return connectionAppId_; }
  const char* SchemeAppId() const { return schemeAppId_; }

 private:
  char connectionAppId_[11] = {};
  char schemeAppId_[13] = {};
};

// Every instance works on one shared converter: the last conversion made
// is what all of them answer.
class ZRAppidConvert {
 public:
  bool InitWithAppId(const std::optional<std::string>& appId);
  std::optional<std::string> GetConnectionAppId() const;
  std::optional<std::string> GetMLumoAppId() const;
};
