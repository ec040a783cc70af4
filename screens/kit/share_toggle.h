// A screen with a share button while its share board is up: its ways out
// and its share controls are hidden, as they must be neither on the
// board's screenshot nor pressed under the board. When the board closes,
// or its share ends, the ways out come back and the share controls as far
// as the player may still share. A screen derives from ShareToggle in
// place of GamePlay::IShareHandler and names its parts.
#pragma once

#include <cstdint>
#include <vector>

#include "app/share_handler.h"

namespace MYUI {
class Control;
}

namespace ScreenKit {

class ShareToggle : public GamePlay::IShareHandler {
 public:
  void OnShareBoardOpen() override;
  void OnShareBoardClose() override;
  void OnShareEnd() override;

 protected:
  struct ShareParts {
    std::vector<MYUI::Control*> waysOut;
    int32_t shareId = 0;
  };
  virtual ShareParts PartsOfShare() = 0;
  // Shows or hides the share controls (the button, its effect, a caption).
  virtual void ShowShareControls(bool shown) = 0;
  // The share controls as far as the player may share now.
  void ShowShareControlsIfAllowed();
};

}  // namespace ScreenKit
