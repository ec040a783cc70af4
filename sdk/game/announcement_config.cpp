#include "sdk/game/announcement_config.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/paths.h"
#include "sdk/game/announcement_manager.h"

namespace {
std::string gBundleForTesting;

double LongSide() {
  const lb::OverlaySize s = lb::OverlayStack::Get().ScreenSize();
  return std::max(s.width, s.height);
}

std::optional<std::string> PictureIn(const nlohmann::json& dict, const char* key, int style) {
  if (!dict.is_object() || !dict.contains(key) || !dict[key].is_string()) return std::nullopt;
  return AnnouncementManager::getPathByStyle(style, dict[key].get<std::string>());
}

uint32_t ColorIn(const nlohmann::json& dict, const char* key, double alpha, uint32_t fallback) {
  if (!dict.is_object() || !dict.contains(key) || !dict[key].is_string()) return fallback;
  return AnnouncementViewConfig::getColorWithStr(dict[key].get<std::string>(), alpha);
}

// A size replaces the view's when it is not 0.
lb::OverlayRect WithSize(lb::OverlayRect r, const nlohmann::json& dict, const char* wKey, const char* hKey) {
  const lb::OverlayRect sized = ReadLayoutFrame(nlohmann::json{{"viewWidth", LayoutNumber(dict, wKey, 0)},
                                                               {"viewHeight", LayoutNumber(dict, hKey, 0)}});
  if (sized.width != 0) r.width = sized.width;
  if (sized.height != 0) r.height = sized.height;
  return r;
}
}  // namespace

// ---------------------------------------------------------------- resources

std::string ResourceUtils::resourceBundle() {
  if (!gBundleForTesting.empty()) return gBundleForTesting;
  const std::string bundle = lb::BundleDir() + "/" + kBundleName;
  return lb::DirExists(bundle) ? bundle : lb::BundleDir();
}

std::string ResourceUtils::webResourcePath() { return resourceBundle() + "/WebViewResources"; }
std::string ResourceUtils::AnnouncementResourcePath() { return resourceBundle() + "/AnnouncementResources"; }
std::string ResourceUtils::AdvertisementResourcePath() { return resourceBundle() + "/AdvertisementResources"; }
void ResourceUtils::SetBundleForTesting(const std::string& folder) { gBundleForTesting = folder; }

// ---------------------------------------------------------------- frames

double LayoutNumber(const nlohmann::json& dict, const char* key, double fallback) {
  if (!dict.is_object() || !dict.contains(key) || !dict[key].is_number()) return fallback;
  const double v = dict[key].get<double>();
  return std::isfinite(v) ? v : fallback;
}

lb::OverlayRect ReadLayoutFrame(const nlohmann::json& dict) {
  const double limit = LongSide();
  auto held = [&](const char* key) {
    const double v = LayoutNumber(dict, key, 0);
    const double clamped = std::clamp(v, 0.0, limit);
    if (clamped != v) LB_LOG("AnnouncementViewConfig: %s %.0f held to %.0f", key, v, clamped);
    return clamped;
  };
  return {held("viewLeft"), held("viewTop"), held("viewWidth"), held("viewHeight")};
}

bool IsShortScreen() { return LongSide() < kShortScreenPoints; }

// ---------------------------------------------------------------- configs

AnnouncementFontConfig::AnnouncementFontConfig(const nlohmann::json& dict)
    : viewFrame(ReadLayoutFrame(dict)),
      fontSize(std::clamp(LayoutNumber(dict, "fontSize", 17), 1.0, 96.0)),
      fontColor(ColorIn(dict, "fontColor", 1, 0xFF000000)),
      fontShadowColor(ColorIn(dict, "fontShadowColor", 1, 0)),
      textAlign(static_cast<int>(LayoutNumber(dict, "textAlign", 0))) {}

AnnouncementIconConfig::AnnouncementIconConfig(const nlohmann::json& dict, int style)
    : backgroundColorAlpha(std::clamp(LayoutNumber(dict, "backgroudColorAlpha", 1), 0.0, 1.0)),
      backgroundImgPath(PictureIn(dict, "iconPath", style)),
      viewFrame(ReadLayoutFrame(dict)) {
  backgroundColor = ColorIn(dict, "backgroudColor", backgroundColorAlpha, 0);
}

AnnouncementButtonConfig::AnnouncementButtonConfig(const nlohmann::json& dict, int style)
    : titleFontSize(std::clamp(LayoutNumber(dict, "titleFontSize", 0), 0.0, 96.0)),
      normalImgPath(PictureIn(dict, "normalImage", style)),
      selectedImgPath(PictureIn(dict, "selectedImage", style)) {
  if (dict.is_object() && dict.contains("btnTitle") && dict["btnTitle"].is_string())
    btnTitle = dict["btnTitle"].get<std::string>();
  if (dict.is_object() && dict.contains("view") && dict["view"].is_object())
    viewFrame = ReadLayoutFrame(dict["view"]);
  const double alpha = std::clamp(LayoutNumber(dict, "backgroudColorAlpha", 1), 0.0, 1.0);
  backgroundColor = ColorIn(dict, "backgroudColor", alpha, 0);
  titleColor = ColorIn(dict, "titleColor", 1, 0xFFFFFFFF);
}

AnnouncementViewConfig::AnnouncementViewConfig(const nlohmann::json& dict, int styleValue) : style(styleValue) {
  static const nlohmann::json kNone = nlohmann::json::object();
  const nlohmann::json& view = dict.is_object() && dict.contains("view") && dict["view"].is_object() ? dict["view"] : kNone;
  const nlohmann::json& web =
      dict.is_object() && dict.contains("webView") && dict["webView"].is_object() ? dict["webView"] : kNone;
  const lb::OverlayRect base = ReadLayoutFrame(view);
  verticalViewFrame = WithSize(base, view, "verticalViewWidth", "verticalViewHeight");
  horizontalViewFrame = WithSize(base, view, "horizontalViewWidth", "horizontalViewHeight");
  const lb::OverlayRect webBase = ReadLayoutFrame(web);
  webViewVerticalViewFrame = WithSize(webBase, web, "verticalViewWidth", "verticalViewHeight");
  webViewHorizontalViewFrame = WithSize(webBase, web, "horizontalViewWidth", "horizontalViewHeight");
  if (IsShortScreen()) {
    verticalViewFrame.height -= 42;
    webViewVerticalViewFrame.height -= 42;
    horizontalViewFrame.width -= 100;
    webViewHorizontalViewFrame.width -= 100;
    webViewHorizontalViewFrame.height -= 20;
  }
  backgroundColorAlpha = std::clamp(LayoutNumber(view, "backgroudColorAlpha", 1), 0.0, 1.0);
  if (view.contains("backgroudColor") && view["backgroudColor"].is_string())
    backgroundColor = getColorWithStr(view["backgroudColor"].get<std::string>(), backgroundColorAlpha);
  backgroundLeftImgPath = PictureIn(view, "backgroundLeftImage", style);
  backgroundMidImgPath = PictureIn(view, "backgroundMidImage", style);
  backgroundRightImgPath = PictureIn(view, "backgroundRightImage", style);
  if (dict.is_object() && dict.contains("font") && dict["font"].is_object()) fontConfig.emplace(dict["font"]);
  if (dict.is_object() && dict.contains("icon") && dict["icon"].is_object()) iconConfig.emplace(dict["icon"], style);
  if (dict.is_object() && dict.contains("text") && dict["text"].is_string()) contentString = dict["text"].get<std::string>();
}

uint32_t AnnouncementViewConfig::getColorWithStr(const std::string& text, double alpha) {
  if (text.size() < 7 || text[0] != '#') return 0;
  uint32_t rgb = 0;
  for (size_t i = 1; i < 7; ++i) {
    const char c = text[i];
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) {
      LB_LOG("AnnouncementViewConfig: colour \"%s\" does not read; clear", text.c_str());
      return 0;
    }
    rgb = rgb << 4 | static_cast<uint32_t>(digit);
  }
  const double a = std::clamp(std::isfinite(alpha) ? alpha : 1.0, 0.0, 1.0);
  return static_cast<uint32_t>(std::lround(a * 255)) << 24 | rgb;
}
