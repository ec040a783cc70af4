/*
 * Takes the thickness from an empty frame, so it is 0 whichever way the screen is turned; a 20 by
 * 320 landscape bar would give 20.
 */
#include "sdk/game/device_utils.h"

#include "sdk/game/ah_alert_view.h"

float DeviceUtils::getStatusBarHeight() { return statusBarHeightFor(StatusBarOrientation(), lb::OverlayRect{}); }

float DeviceUtils::statusBarHeightFor(int orientation, const lb::OverlayRect& bar) {
  const bool landscape = orientation == kOrientationLandscapeRight || orientation == kOrientationLandscapeLeft;
  return static_cast<float>(landscape ? bar.width : bar.height);
}
