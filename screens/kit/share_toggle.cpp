/*
 * Switches a screen's exits and share controls as its share board comes and goes, asking
 * PartsOfShare() afresh each time.
 */
#include "screens/kit/share_toggle.h"

#include "screens/kit/screen_kit.h"
#include "screens/kit/share_port.h"

namespace ScreenKit {

void ShareToggle::OnShareBoardOpen() {
  // The loop keeps the whole temporary ShareParts alive through its waysOut member; null entries
  // are skipped by SetShown.
  for (MYUI::Control* c : PartsOfShare().waysOut) SetShown(c, false);
  ShowShareControls(false);
}

void ShareToggle::OnShareBoardClose() {
  for (MYUI::Control* c : PartsOfShare().waysOut) SetShown(c, true);
  ShowShareControlsIfAllowed();
}

void ShareToggle::OnShareEnd() { OnShareBoardClose(); }

void ShareToggle::ShowShareControlsIfAllowed() {
  ShowShareControls(GamePlay::Shares().CanShare(PartsOfShare().shareId));
}

}  // namespace ScreenKit
