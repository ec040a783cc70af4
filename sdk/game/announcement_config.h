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
// the screen, a colour that does not read is clear, and a picture name is
// one file name inside the style folder, each with a log line.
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

// A frame from a dictionary's "viewLeft", "viewTop", "viewWidth" and
// "viewHeight" (a value that is not a number counts as 0), held to the
// screen: sizes within 0 to the long side, positions within 0 to it.
lb::OverlayRect ReadLayoutFrame(const nlohmann::json& dict);
// A number of a dictionary, or `fallback` when missing or not a number.
double LayoutNumber(const nlohmann::json& dict, const char* key, double fallback);

class AnnouncementFontConfig {
 public:
  AnnouncementFontConfig() = default;
  // "viewLeft"... (its frame), "fontSize", "fontColor", "fontShadowColor",
  // "textAlign" (0 left, 1 centre, 2 right).
  explicit AnnouncementFontConfig(const nlohmann::json& dict);
  lb::OverlayRect viewFrame;
  double fontSize = 17;
  uint32_t fontColor = 0xFF000000;
  uint32_t fontShadowColor = 0;
  int textAlign = 0;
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

class AnnouncementButtonConfig {
 public:
  // "view" (its frame), "btnTitle", "backgroudColor", "backgroudColorAlpha",
  // "titleColor", "titleFontSize", "normalImage", "selectedImage".
  AnnouncementButtonConfig(const nlohmann::json& dict, int style);
  std::string btnTitle;
  lb::OverlayRect viewFrame;
  uint32_t backgroundColor = 0;
  uint32_t titleColor = 0xFFFFFFFF;
  double titleFontSize = 0;  // 0: the button's own
  std::optional<std::string> normalImgPath, selectedImgPath;
};

class AnnouncementViewConfig {
 public:
  AnnouncementViewConfig(const nlohmann::json& dict, int style);

  // "#RRGGBB" with the alpha; clear for a text shorter than 7 characters,
  // without "#", or whose six digits are not hexadecimal (logged).
  static uint32_t getColorWithStr(const std::string& text, double alpha);

  lb::OverlayRect verticalViewFrame, horizontalViewFrame;
  lb::OverlayRect webViewVerticalViewFrame, webViewHorizontalViewFrame;
  double backgroundColorAlpha = 1;
  std::optional<uint32_t> backgroundColor;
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
