// The game SDK's shared helpers: URL query strings, the installation id,
// wake-up records as dictionaries, the SDK's settings (information file and
// the ad configuration), the device facts for the SDK server, the
// background time, analytics events and the push servers' app id.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/game/lq_records.h"

// A platform's app id from the information file: 1 "NRAppID", 2
// "LumoAppID", 5 "G_" + "LumoAppID" (or "NRAppID" when that is empty);
// empty for any other.
std::string AppIdForPlatform(int platform);

// A new version-4 UUID in its 36-character text form.
std::string NewUUIDText();

class LQCommonMethods {
 public:
  static constexpr int64_t kLongPauseSeconds = 600;
  static constexpr int64_t kDefaultAdInterval = 900;

  // Query pairs after the first "?"; nullopt for an empty string.
  static std::optional<nlohmann::json> getKeyValueDictinonaryFromUrlString(const std::string& url);
  static std::optional<std::string> makeParamtersString(const nlohmann::json& params);
  static std::string escapedString(const std::string& text);
  static std::optional<std::string> replacingCFURLPercentEscapes(const std::string& text);

  static std::string stringWithUUID();
  static void orvikLogWith(const std::string& name, const std::string& value);
  static std::string getPushReqAppID(const std::optional<std::string>& openId);

  static std::vector<KVPair> getVectorFromDict(const nlohmann::json& dict);
  static nlohmann::json getDictFromWakeUpRet(const WakeupRet& ret);
  static WakeupRet getWakeUpRetFromDict(const nlohmann::json& dict);

  static bool getNoticedFromInfo();
  static int64_t getNoticeTimeFromInfo();
  static bool shouldStartAutoRefreshJob();
  static int64_t getAdTimeFromInfo();
  static bool shouldUpdateAdOrNot();
  static int getScreenDir();
  static std::optional<std::string> getTypeStringWith(int type);

  static std::string getCurrentDeviceModel();
  static nlohmann::json getDeviceInfo();
  static std::string getAPN();

  static void registerBackgroundEvent();
  static void saveCurrentTime();
  static void resetRegisterBackgroundEvent();

  static void reportNoticeEvent(int type, const std::optional<std::string>& msgId);
  static void reportAdEvent(int type, const std::optional<std::string>& adId);

  // "AdvertisementResources/AdvertisementConfig.plist" in the bundle.
  static std::string AdConfigPath();
  // Tests: Unix seconds (null restores the system clock).
  static void SetClockForTesting(std::function<int64_t()> clock);
};

float OrientationRotationAngle(int orientation);
struct AffineTransform {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};
float TransformRotationDelta(const AffineTransform& t1, const AffineTransform& t2);
