/*
 * Keeps the buttons of the registered friend rows in step with the set of presented friends:
 * AddRow and SetPresented both end in ShowButtons, which looks up the row's user string.
 */
#include "social/friend_energy_present.h"

#include <algorithm>

#include "ui/control.h"

FriendEnergyPresent* FriendEnergyPresent::GetInstance() {
  static FriendEnergyPresent* instance = new FriendEnergyPresent();
  return instance;
}

void FriendEnergyPresent::ShowButtons(MYUI::Control* row) const {
  const bool presented = IsPresented(row->UserString);
  if (MYUI::Control* c = row->FindControlByName("btnPresentEnergy")) c->SetVisible(!presented);
  if (MYUI::Control* c = row->FindControlByName("btnRefusePresent")) c->SetVisible(presented);
  if (MYUI::Control* c = row->FindControlByName("btnAskForEnergy")) c->SetVisible(false);
}

void FriendEnergyPresent::AddRow(MYUI::Control* row) {
  if (row == nullptr) return;
  // A row added twice is stored once, but its buttons are still refreshed.
  if (std::find(rows_.begin(), rows_.end(), row) == rows_.end()) rows_.push_back(row);
  ShowButtons(row);
}

// Reads each row's Parent, so it must run while the rows still exist.
void FriendEnergyPresent::RemoveRowsOf(const MYUI::Control* list) {
  std::erase_if(rows_, [list](const MYUI::Control* row) { return row->Parent == list; });
}

void FriendEnergyPresent::SetPresented(const std::string& openId) {
  presented_.insert(openId);
  for (MYUI::Control* row : rows_)
    if (row->UserString == openId) ShowButtons(row);
}
