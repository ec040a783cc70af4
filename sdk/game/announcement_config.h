// The notice windows' layout files and resource folders.
//
// Each notice style has a folder under the SDK's announcement resources
// with "AnnouncementViewLayout.plist" and the pictures it names. An entry
// of that file describes one part of a window (a view configuration):
// frames for portrait and landscape, frames of a page view, a background
// colour, three background pictures, a font, an icon and a text. The
// colour keys are spelt "backgroudColor" and "backgroudColorAlpha" in the
// files, and stay so.
//
// The files are outside input as far as this code goes: a frame is held to
// the screen, a value of the wrong type counts as missing, and a picture
// name is one file name inside the style folder, each with a log line; a
// colour text too short for its six digits is clear.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/overlay_view.h"

// The SDK's resource bundle and its folders.
class ResourceUtils {
 public:
  static constexpr const char* kBundleName = "LQPlatformResources.bundle";
  // "<bundle>/LQPlatformResources.bundle" when it is there, else the
  // application bundle itself.
  static std::string resourceBundle();
  static std::string webResourcePath();
  static std::string AnnouncementResourcePath();
  static std::string AdvertisementResourcePath();
  // Tests: a folder in place of the bundle's answer; empty restores it.
  static void SetBundleForTesting(const std::string& folder);
};

// A colour of the layout files: components 0 to 1.
struct SdkColor {
  double red = 0, green = 0, blue = 0, alpha = 0;
  bool operator==(const SdkColor&) const = default;
  // For drawing: 8 bits a component.
  uint32_t ToArgb() const;
};

// The four keys of a frame record; a view's, a button's and a label's
// records spell them differently.
struct FrameKeys {
  const char *left, *top, *width, *height;
};
inline constexpr FrameKeys kViewFrameKeys{"viewLeft", "viewTop", "viewWidth", "viewHeight"};
inline constexpr FrameKeys kButtonFrameKeys{"buttonLeft", "buttonTop", "buttonWidth", "buttonHeight"};
inline constexpr FrameKeys kLabelFrameKeys{"labelLeft", "labelTop", "labelWidth", "labelHeight"};

// A frame from a dictionary's four keys (a value that is not a number
// counts as 0), held to the screen: sizes and positions within 0 to the
// long side.
lb::OverlayRect ReadLayoutFrame(const nlohmann::json& dict, const FrameKeys& keys = kViewFrameKeys);
// A number of a dictionary, or `fallback` when missing or not a number.
double LayoutNumber(const nlohmann::json& dict, const char* key, double fallback);

// A label: "font" (its size), "fontShadow", "labelLeft"... (its frame),
// "textAlign" (0 left, 1 centre, 2 right), "fontColor", "fontShadowColor".
class AnnouncementFontConfig {
 public:
  AnnouncementFontConfig() = default;
  explicit AnnouncementFontConfig(const nlohmann::json& dict, int style = 0);
  double fontSize = 0;  // 0: the label's own
  double fontShadow = 0;
  std::optional<SdkColor> fontColor, fontShadowColor;
  int textAlign = 0;
  lb::OverlayRect viewFrame;
};

class AnnouncementIconConfig {
 public:
  AnnouncementIconConfig(const nlohmann::json& dict, int style);
  uint32_t backgroundColor = 0;
  double backgroundColorAlpha = 1;
  // Full path of the icon picture; none when the file is missing.
  std::optional<std::string> backgroundImgPath;
  lb::OverlayRect viewFrame;
};

// A button: "buttonLeft"... (its frame), "buttonTitle",
// "buttonTitleFontSize", "btnImage" and "backgroundSelImgPath" (pictures
// of the style folder), "backgroudColor"/"backgroudColorAlpha",
// "selBackgroundColor"/"selBackgroundColorAlpha", "titleColor".
class AnnouncementButtonConfig {
 public:
  AnnouncementButtonConfig(const nlohmann::json& dict, int style);
  std::optional<std::string> backgroundImgPath, backgroundSelImgPath;
  std::string btnTitle;
  std::optional<SdkColor> backgroundColor, selBackgroundColor, titleColor;
  double backgroundColorAlpha = 0, selBackgroundColorAlpha = 0;
  double btnTitleFontSize = 0;  // 0: the button's own
  lb::OverlayRect viewFrame;
};

class AnnouncementViewConfig {
 public:
  AnnouncementViewConfig(const nlohmann::json& dict, int style);

  // A frame record: "viewLeft", "viewTop", and the orientation's
  // "verticalViewWidth"/"horizontalViewWidth" (and heights), where 0 or
  // missing falls back to "viewWidth" and "viewHeight". Not a dictionary:
  // the zero frame.
  static lb::OverlayRect getFrameByViewConfig(const nlohmann::json& dict, bool isVertical);
  // "#RRGGBB" with the alpha. Without "#", or 6 characters or fewer: clear.
  // Each pair reads its leading hex digits (none: 0); the rest is ignored.
  static SdkColor getColorWithStr(const std::string& text, double alpha);

  lb::OverlayRect verticalViewFrame, horizontalViewFrame;
  lb::OverlayRect webViewVerticalViewFrame, webViewHorizontalViewFrame;
  double backgroundColorAlpha = 0;
  std::optional<SdkColor> backgroundColor;
  std::optional<std::string> backgroundLeftImgPath, backgroundMidImgPath, backgroundRightImgPath;
  std::optional<AnnouncementFontConfig> fontConfig;
  std::optional<AnnouncementIconConfig> iconConfig;
  std::string contentString;
  int style = 0;
};

// Screens shorter than this (the long side, in points) take the smaller
// notice frames.
inline constexpr double kShortScreenPoints = 568;
bool IsShortScreen();
// Tests: the screen's long side in points (0: the game's own screen).
void SetScreenPointsForTesting(double longSide);
