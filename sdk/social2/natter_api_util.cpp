/*
 * Answers small questions for the rest of the SDK code: which pasteboard route the system needs,
 * which URLs reach the NR app or the game, and which SDK version the NR app offers. The URL
 * builders refuse an empty app id with nullopt, and the probing and launching methods turn that
 * into false. The system version and screen kind are cached in file-level variables on first use,
 * and the other answers are worked out anew on each call.
 */
#include "sdk/social2/natter_api_util.h"

#include "platform/app_info.h"
#include "platform/glview.h"
#include "platform/pasteboard.h"
#include "platform/property_list.h"
#include "platform/url_router.h"

namespace {

// Below 0.1: not read yet.
double gSystemVersion = 0;
// -1: not asked yet.
int gScreenKind = -1;

// The comparison is strict: 6.9 itself still counts as the older system, 7.0 as the newer one.
constexpr double kNewerSystemAbove = 6.9;

}  // namespace

bool NatterApiUtil::isiOS7plus() {
  if (gSystemVersion < 0.1) gSystemVersion = lb::AppInfo::SystemVersion();
  return gSystemVersion > kNewerSystemAbove;
}

bool NatterApiUtil::is2xScreen() {
  if (gScreenKind == -1) {
    const lb::DeviceGeometry* screen = lb::GetDeviceGeometry(GetDeviceType());
    // A missing geometry is cached as 1 as well, so the device table is not asked again. The
    // stored value is 1 or 2, which keeps -1 free as the "not asked" mark.
    gScreenKind = screen != nullptr && screen->points_scale == 2 ? 2 : 1;
  }
  return gScreenKind == 2;
}

void NatterApiUtil::ResetCachedFactsForTesting() {
  gSystemVersion = 0;
  gScreenKind = -1;
}

std::optional<nlohmann::json> NatterApiUtil::propertyListFromData(const std::vector<uint8_t>* data) {
  if (data == nullptr || data->empty()) return std::nullopt;
  return lb::PropertyList::Read(*data);
}

std::optional<std::vector<uint8_t>> NatterApiUtil::dataFromPropertyList(const nlohmann::json* list) {
  if (list == nullptr) return std::nullopt;
  return lb::PropertyList::WriteBinary(*list);
}

std::optional<std::string> NatterApiUtil::getNatterUrl(const std::string& appId) {
  if (appId.empty()) return std::nullopt;
  return "palaver://app/" + appId + "/";
}

std::optional<std::string> NatterApiUtil::getNatterUrl(const std::string& appId, const std::string& extraUrl) {
  std::optional<std::string> base = getNatterUrl(appId);
  if (!base) return std::nullopt;
  return *base + extraUrl;
}

std::optional<std::string> NatterApiUtil::getAppUrl(const std::string& appId) {
  if (appId.empty()) return std::nullopt;
  return appId + "://";
}

bool NatterApiUtil::isAppOpenUrl(const std::string& url, const std::string& appId) {
  // With an empty id the prefix would shrink to "://" and no longer name an app. A URL shorter
  // than the prefix compares as different, so no length check is needed.
  if (appId.empty()) return false;
  const std::string prefix = appId + "://";
  return url.compare(0, prefix.size(), prefix) == 0;
}

bool NatterApiUtil::isAppInstalledWithoutCatchException(const std::string& appId) {
  std::optional<std::string> url = getAppUrl(appId);
  return url && lb::UrlRouter::CanOpen(*url);
}

// Probes raise nothing here: both answer the same.
bool NatterApiUtil::isAppInstalledWithCatchException(const std::string& appId) {
  return isAppInstalledWithoutCatchException(appId);
}

bool NatterApiUtil::launchApp(const std::string& appId) {
  std::optional<std::string> url = getAppUrl(appId);
  return url && lb::UrlRouter::Open(*url);
}

std::optional<std::string> NatterApiUtil::getAppUrlWithPlatformId(const std::string& appId) {
  if (appId.empty()) return std::nullopt;
  return appId + "://platformId=natter";
}

std::optional<std::string> NatterApiUtil::getAppUrlWithPlatformId(const std::string& appId,
                                                                  const std::string& otherArgs) {
  std::optional<std::string> url = getAppUrlWithPlatformId(appId);
  if (url && !otherArgs.empty()) *url += "/" + otherArgs;
  return url;
}

bool NatterApiUtil::isNRAppSupportApi() { return lb::UrlRouter::CanOpen(kNatterScheme); }

std::optional<std::string> NatterApiUtil::_internal_getSDKVersion() {
  // The NR app's board: looked at, never made.
  lb::Pasteboard* board = lb::Pasteboard::Named(kSdkInfoPasteboard, false);
  if (board == nullptr) return std::nullopt;
  std::optional<std::vector<uint8_t>> data = board->DataForType("content");
  std::optional<nlohmann::json> info = data ? propertyListFromData(&*data) : std::nullopt;
  // Bytes that do not decode, a list that is no dictionary and a version that is no text all end
  // as nullopt, which sends getSDKVersion to its fallback.
  if (!info || !info->is_object()) return std::nullopt;
  auto version = info->find("version");
  if (version == info->end() || !version->is_string()) return std::nullopt;
  return version->get<std::string>();
}

std::string NatterApiUtil::getSDKVersion() {
  // A published version is returned without probing the URL scheme, even when it is an empty text.
  if (std::optional<std::string> version = _internal_getSDKVersion()) return *version;
  return isNRAppSupportApi() ? "1.0" : "";
}
