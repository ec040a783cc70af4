// The NR SDK's utilities: the NR app's URLs and the game's own, property
// lists to and from bytes, installation probes, the SDK version the NR app
// publishes, and two facts of the device read once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class NatterApiUtil {
 public:
  // The version of the NR SDK written into every message.
  static constexpr const char* kSdkVersion = "1.4.3";
  static constexpr const char* kNatterScheme = "natter://";
  static constexpr const char* kSdkInfoPasteboard = "natter_sdk_infomation";

  // The system version is above 6.9: the general pasteboard carries the
  // messages, not the named ones.
  static bool isiOS7plus();
  static bool is2xScreen();
  // Tests: the two facts are read again at the next question.
  static void ResetCachedFactsForTesting();

  // Any form of property list; nullopt for no or undecodable bytes.
  static std::optional<nlohmann::json> propertyListFromData(const std::vector<uint8_t>* data);
  // The binary form (version 1.0); nullopt for nothing or null.
  static std::optional<std::vector<uint8_t>> dataFromPropertyList(const nlohmann::json* list);

  // "palaver://app/<id>/"; nullopt for no app id (empty).
  static std::optional<std::string> getNatterUrl(const std::string& appId);
  static std::optional<std::string> getNatterUrl(const std::string& appId, const std::string& extraUrl);
  // "<id>://".
  static std::optional<std::string> getAppUrl(const std::string& appId);
  static bool isAppOpenUrl(const std::string& url, const std::string& appId);
  static bool isAppInstalledWithoutCatchException(const std::string& appId);
  static bool isAppInstalledWithCatchException(const std::string& appId);
  static bool launchApp(const std::string& appId);
  // "<id>://platformId=natter", and "/<args>" when there are any.
  static std::optional<std::string> getAppUrlWithPlatformId(const std::string& appId);
  static std::optional<std::string> getAppUrlWithPlatformId(const std::string& appId, const std::string& otherArgs);
  static bool isNRAppSupportApi();
  // "version" of the NR app's information board, when it published one.
  static std::optional<std::string> _internal_getSDKVersion();
  // That, else "1.0" when the NR app speaks the API, else "".
  static std::string getSDKVersion();
};
