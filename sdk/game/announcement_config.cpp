/*
 * Turns parsed layout dictionaries into typed frames, colours, fonts and picture paths. The config
 * constructors read their values through LayoutNumber, ReadLayoutFrame, ColorIn and PictureIn,
 * which replace a missing or mistyped value with a default instead of throwing. Picture names go
 * to AnnouncementManager::getPathByStyle, which builds its paths on the folders that ResourceUtils
 * answers here. Two file-level test overrides, one for the bundle folder and one for the screen
 * length, change what resourceBundle and IsShortScreen return.
 */
#include "sdk/game/announcement_config.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "sdk/game/announcement_manager.h"

namespace {
std::string gBundleForTesting;
double gScreenPointsForTesting = 0;

// The longer side is the same in both orientations, so portrait and landscape frames are held to
// one limit whichever way the screen is turned.
double LongSide() {
  const lb::OverlaySize s = lb::OverlayStack::Get().ScreenSize();
  return std::max(s.width, s.height);
}

// Has to come before a dict[key] on a const dictionary: operator[] const with a missing key is
// undefined behaviour in nlohmann::json.
bool Has(const nlohmann::json& dict, const char* key) { return dict.is_object() && dict.contains(key); }

std::optional<std::string> PictureIn(const nlohmann::json& dict, const char* key, int style) {
  if (!Has(dict, key) || !dict[key].is_string()) return std::nullopt;
  return AnnouncementManager::getPathByStyle(style, dict[key].get<std::string>());
}

// None when the key is missing or not a string.
std::optional<SdkColor> ColorIn(const nlohmann::json& dict, const char* key, double alpha) {
  if (!Has(dict, key)) return std::nullopt;
  if (!dict[key].is_string()) {
    LB_LOG("AnnouncementViewConfig: colour %s is not a text; none", key);
    return std::nullopt;
  }
  return AnnouncementViewConfig::getColorWithStr(dict[key].get<std::string>(), alpha);
}

// Returns a reference into dict, or to a lasting null value, so dict must outlive the result. Has
// answers false for that null, which lets the readers run on a missing section and yield their
// defaults.
const nlohmann::json& Sub(const nlohmann::json& dict, const char* key) {
  static const nlohmann::json kNone;
  return Has(dict, key) ? dict[key] : kNone;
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

uint32_t SdkColor::ToArgb() const {
  auto byte = [](double v) {
    // A NaN would pass through clamp unchanged, so non-finite values become 0 first. Rounding is
    // to the nearest step: 0.5 * 255 is 127.5 and gives 128.
    return static_cast<uint32_t>(std::lround(std::clamp(std::isfinite(v) ? v : 0.0, 0.0, 1.0) * 255));
  };
  return byte(alpha) << 24 | byte(red) << 16 | byte(green) << 8 | byte(blue);
}

double LayoutNumber(const nlohmann::json& dict, const char* key, double fallback) {
  if (!Has(dict, key)) return fallback;
  if (!dict[key].is_number()) {
    LB_LOG("AnnouncementViewConfig: %s is not a number; left at %g", key, fallback);
    return fallback;
  }
  const double v = dict[key].get<double>();
  return std::isfinite(v) ? v : fallback;
}

lb::OverlayRect ReadLayoutFrame(const nlohmann::json& dict, const FrameKeys& keys) {
  const double limit = LongSide();
  auto held = [&](const char* key) {
    const double v = LayoutNumber(dict, key, 0);
    // A negative position becomes 0 and an oversized one the limit: with a long side of 800, -20
    // gives 0 and 1000 gives 800.
    const double clamped = std::clamp(v, 0.0, limit);
    if (clamped != v) LB_LOG("AnnouncementViewConfig: %s %.0f held to %.0f", key, v, clamped);
    return clamped;
  };
  return {held(keys.left), held(keys.top), held(keys.width), held(keys.height)};
}

bool IsShortScreen() {
  // The test value replaces the screen length for this question alone; ReadLayoutFrame still
  // clamps to the real screen.
  return (gScreenPointsForTesting > 0 ? gScreenPointsForTesting : LongSide()) < kShortScreenPoints;
}
void SetScreenPointsForTesting(double longSide) { gScreenPointsForTesting = longSide; }

lb::OverlayRect AnnouncementViewConfig::getFrameByViewConfig(const nlohmann::json& dict, bool isVertical) {
  if (!dict.is_object()) return {};
  lb::OverlayRect r = ReadLayoutFrame(dict);
  const FrameKeys sized = isVertical ? FrameKeys{"", "", "verticalViewWidth", "verticalViewHeight"}
                                     : FrameKeys{"", "", "horizontalViewWidth", "horizontalViewHeight"};
  const lb::OverlayRect own = ReadLayoutFrame(dict, sized);
  // The orientation's own size wins when it is not 0. With viewWidth 300 and horizontalViewWidth
  // 420 but no vertical width, landscape is 420 wide and portrait 300.
  if (own.width != 0) r.width = own.width;
  if (own.height != 0) r.height = own.height;
  return r;
}

SdkColor AnnouncementViewConfig::getColorWithStr(const std::string& text, double alpha) {
  // The length test comes first, so text[0] and the three pairs are never read past the end.
  if (text.size() <= 6 || text[0] != '#') return {};
  // A pair counts its leading hex digits, as a base-16 reading stops at
  // the first other character.
  auto pair = [&](size_t at) {
    // For "#1G80FF" the first pair stops at G and counts 1, the second is 8 * 16 + 0 = 128, and
    // the third is 255.
    const int hi = lb::HexDigitValue(text[at]);
    if (hi < 0) return 0;
    const int lo = lb::HexDigitValue(text[at + 1]);
    return lo < 0 ? hi : hi * 16 + lo;
  };
  // Six characters after "#" are there: the length is at least 7.
  return {pair(1) / 255.0, pair(3) / 255.0, pair(5) / 255.0, std::isfinite(alpha) ? alpha : 0.0};
}

// ---------------------------------------------------------------- configs

AnnouncementFontConfig::AnnouncementFontConfig(const nlohmann::json& dict, int)
    : fontSize(std::clamp(LayoutNumber(dict, "font", 0), 0.0, 96.0)),
      fontShadow(LayoutNumber(dict, "fontShadow", 0)),
      fontColor(ColorIn(dict, "fontColor", 1)),
      fontShadowColor(ColorIn(dict, "fontShadowColor", 1)),
      textAlign(static_cast<int>(std::clamp(LayoutNumber(dict, "textAlign", 0), -1.0, 8.0))),
      viewFrame(ReadLayoutFrame(dict, kLabelFrameKeys)) {}

AnnouncementIconConfig::AnnouncementIconConfig(const nlohmann::json& dict, int style)
    : backgroundColorAlpha(std::clamp(LayoutNumber(dict, "backgroudColorAlpha", 1), 0.0, 1.0)),
      backgroundImgPath(PictureIn(dict, "iconPath", style)),
      viewFrame(ReadLayoutFrame(dict)) {
  // Set in the body because the class declares backgroundColor before backgroundColorAlpha:
  // members initialise in declaration order, so the initialiser list would use the alpha before it
  // is read. No colour gives clear.
  backgroundColor = ColorIn(dict, "backgroudColor", backgroundColorAlpha).value_or(SdkColor{}).ToArgb();
}

AnnouncementButtonConfig::AnnouncementButtonConfig(const nlohmann::json& dict, int style)
    : backgroundImgPath(PictureIn(dict, "btnImage", style)),
      backgroundSelImgPath(PictureIn(dict, "backgroundSelImgPath", style)),
      backgroundColorAlpha(LayoutNumber(dict, "backgroudColorAlpha", 0)),
      selBackgroundColorAlpha(LayoutNumber(dict, "selBackgroundColorAlpha", 0)),
      btnTitleFontSize(std::clamp(LayoutNumber(dict, "buttonTitleFontSize", 0), 0.0, 96.0)),
      viewFrame(ReadLayoutFrame(dict, kButtonFrameKeys)) {
  if (Has(dict, "buttonTitle") && dict["buttonTitle"].is_string()) btnTitle = dict["buttonTitle"].get<std::string>();
  // The colours wait for the body here too, as the class declares them ahead of the alphas they
  // carry.
  backgroundColor = ColorIn(dict, "backgroudColor", backgroundColorAlpha);
  selBackgroundColor = ColorIn(dict, "selBackgroundColor", selBackgroundColorAlpha);
  titleColor = ColorIn(dict, "titleColor", 1);
}

AnnouncementViewConfig::AnnouncementViewConfig(const nlohmann::json& dict, int styleValue) {
  const nlohmann::json& view = Sub(dict, "view");
  const nlohmann::json& web = Sub(dict, "webView");
  horizontalViewFrame = getFrameByViewConfig(view, false);
  verticalViewFrame = getFrameByViewConfig(view, true);
  webViewHorizontalViewFrame = getFrameByViewConfig(web, false);
  webViewVerticalViewFrame = getFrameByViewConfig(web, true);
  // Runs after all four frames are read, since it subtracts from them. A portrait width of 300
  // becomes 258, a landscape width of 420 becomes 320, and a width of 30 in either stops at 0.
  if (IsShortScreen()) {
    // A smaller phone: narrower windows, and a page a little shorter.
    auto less = [](double& v, double by) { v = std::max(0.0, v - by); };
    less(verticalViewFrame.width, 42);
    less(webViewVerticalViewFrame.width, 42);
    less(horizontalViewFrame.width, 100);
    less(webViewHorizontalViewFrame.width, 100);
    less(webViewHorizontalViewFrame.height, 20);
  }
  backgroundColorAlpha = std::clamp(LayoutNumber(view, "backgroudColorAlpha", 0), 0.0, 1.0);
  backgroundColor = ColorIn(view, "backgroudColor", backgroundColorAlpha);
  backgroundLeftImgPath = PictureIn(view, "backgroundLeftImage", styleValue);
  backgroundMidImgPath = PictureIn(view, "backgroundMidImage", styleValue);
  backgroundRightImgPath = PictureIn(view, "backgroundRightImage", styleValue);
  // When Sub yields an object, the key is known to exist, so the dict["font"] that follows is
  // valid. Otherwise the optional stays empty, which callers read as "no font given".
  if (Sub(dict, "font").is_object()) fontConfig.emplace(dict["font"], styleValue);
  if (Sub(dict, "icon").is_object()) iconConfig.emplace(dict["icon"], styleValue);
  if (Sub(dict, "text").is_string()) contentString = dict["text"].get<std::string>();
  style = styleValue;
}
