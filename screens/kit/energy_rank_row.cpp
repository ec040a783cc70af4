/*
 * Dresses a rank row for energy presents: it tags and registers the row, then shows either the
 * player's receive switch or the friend's present controls.
 */
#include "screens/kit/energy_rank_row.h"

#include "screens/kit/energy_present_port.h"
#include "screens/kit/screen_kit.h"
#include "ui/list_box.h"

namespace ScreenKit {

namespace {

void ShowIn(MYUI::Control* row, const char* name, bool shown) { SetShown(Child(row, name), shown); }

}  // namespace

void ShowEnergyRowButtons(MYUI::ListBoxAdvItem* row, const std::string& openId, bool own, bool presented) {
  if (row == nullptr) return;
  // Set before registration, so the port receives a row that already names its player.
  row->UserString = openId;
  GamePlay::EnergyPresents().AddEnergyRow(row);
  ShowIn(row, "picSelfBG", own);
  ShowIn(row, "picBG", !own);
  if (own) {
    for (const char* name : {"btnPresentEnergy", "btnRefusePresent", "btnAskForEnergy"}) ShowIn(row, name, false);
    const bool receive = GamePlay::EnergyPresents().IsEnergyReceiveOn();
    ShowIn(row, "btnReceiveSwitchOn", receive);
    ShowIn(row, "btnReceiveSwitchOff", !receive);
    return;
  }
  ShowIn(row, "btnReceiveSwitchOn", false);
  ShowIn(row, "btnReceiveSwitchOff", false);
  // FriendEnergyPresent::RefreshFriend finds a row by this button's id, while RefreshRow reads the
  // row's own, so both must hold the same id.
  if (MYUI::Control* present = Child(row, "btnPresentEnergy")) present->UserString = openId;
  if (presented) {
    ShowIn(row, "btnRefusePresent", true);
    GamePlay::EnergyPresents().SetEnergyPresented(openId);
  }
}

}  // namespace ScreenKit
