#include "screens/kit/energy_rank_row.h"

#include "screens/kit/screen_kit.h"
#include "screens/kit/screen_links.h"
#include "ui/list_box.h"

namespace ScreenKit {

namespace {

void ShowIn(MYUI::Control* row, const char* name, bool shown) { SetShown(Child(row, name), shown); }

}  // namespace

void ShowEnergyRowButtons(MYUI::ListBoxAdvItem* row, const std::string& openId, bool own, bool presented) {
  if (row == nullptr) return;
  GamePlay::ScreenLinks& links = GamePlay::Links();
  row->UserString = openId;
  links.AddEnergyRow(row);
  ShowIn(row, "picSelfBG", own);
  ShowIn(row, "picBG", !own);
  if (own) {
    for (const char* name : {"btnPresentEnergy", "btnRefusePresent", "btnAskForEnergy"}) ShowIn(row, name, false);
    const bool receive = links.IsEnergyReceiveOn();
    ShowIn(row, "btnReceiveSwitchOn", receive);
    ShowIn(row, "btnReceiveSwitchOff", !receive);
    return;
  }
  ShowIn(row, "btnReceiveSwitchOn", false);
  ShowIn(row, "btnReceiveSwitchOff", false);
  if (MYUI::Control* present = Child(row, "btnPresentEnergy")) present->UserString = openId;
  if (presented) {
    ShowIn(row, "btnRefusePresent", true);
    links.SetEnergyPresented(openId);
  }
}

}  // namespace ScreenKit
