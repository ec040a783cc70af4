// The status bar's thickness, for the SDK's views that keep clear of it.
// The game runs full screen: there is no status bar, and it is 0 thick.
#pragma once

#include "platform/overlay_view.h"

class DeviceUtils {
 public:
  static float getStatusBarHeight();
  // A bar's frame as the screen reports it: turned to landscape, the
  // bar's thickness is its frame's width.
  static float statusBarHeightFor(int orientation, const lb::OverlayRect& statusBarFrame);
};
