/*
 * Keeps what is known about energy presents for each friend and paints the registered rank rows
 * from it. Two stores work together: rows_ holds the controls on screen and states_ the flags and
 * present time by friend id. Setters change a state, and RefreshFriend or RefreshAll carries it to
 * the rows; SetPresentTime repaints by itself. Rows are plain pointers, so they must be dropped
 * through RemoveRowsOf before their controls go away.
 */
#include "screens/kit/friend_energy_present.h"

#include <algorithm>

#include "core/game_timer.h"
#include "platform/log.h"
#include "platform/log_text.h"
#include "screens/kit/direct_child.h"
#include "ui/control.h"

namespace {

MYUI::Control* Part(const MYUI::Control* row, const char* name) {
  MYUI::Control* found = row->FindControlByName(name);
  if (found == nullptr) LB_LOG("FriendEnergyPresent: row %s has no %s", lb::EscapeLogText(row->name).c_str(), name);
  return found;
}

MYUI::Control* Icon(const MYUI::Control* button, const char* name) {
  MYUI::Control* found = ScreenKit::DirectChild(button, name);
  if (found == nullptr) LB_LOG("FriendEnergyPresent: %s has no %s", lb::EscapeLogText(button->name).c_str(), name);
  return found;
}

// A missing control counts as hidden and, unlike in Part, is not logged, since rows are probed
// here for controls they may not have.
bool ShownIn(const MYUI::Control* row, const char* name) {
  const MYUI::Control* c = row->FindControlByName(name);
  return c != nullptr && c->Visible;
}

void Show(MYUI::Control* c, bool shown) {
  if (c) c->SetVisible(shown);
}

}  // namespace

FriendEnergyPresent* FriendEnergyPresent::GetInstance() {
  static FriendEnergyPresent* instance = new FriendEnergyPresent();
  return instance;
}

// Accepts an id only if it is non-empty, well-formed UTF-8 without zero bytes. GetState relies on
// this to keep malformed ids from becoming keys in states_.
bool FriendEnergyPresent::IsUsableId(const std::string& id) {
  if (id.empty()) return false;
  size_t i = 0;
  const size_t n = id.size();
  while (i < n) {
    const auto c = static_cast<unsigned char>(id[i]);
    size_t len = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      if (c == 0) return false;
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4, cp = c & 0x07;
    } else {
      return false;
    }
    // Checked before the continuation bytes are read, so a sequence cut off at the end of the id
    // is not read past it.
    if (i + len > n) return false;
    for (size_t k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(id[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E4 B8 AD starts with 4, becomes 0x138, then 0x4E2D.
      // C0 80 yields 0, which is below the two-byte minimum of 0x80 and is rejected.
      cp = cp << 6 | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point.
    static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

void FriendEnergyPresent::AddRow(MYUI::Control* row) {
  // SetReceiveSwitch hands the rows to ShownIn without a null check, so null must not get in here.
  if (row != nullptr) rows_.push_back(row);
}

void FriendEnergyPresent::RemoveRowsOf(const MYUI::Control* list) {
  if (list == nullptr) return;
  // Only direct children of the list are matched, so this has to run while the list still holds
  // its items.
  for (const MYUI::Control* item : list->Children) std::erase(rows_, item);
}

PresentState* FriendEnergyPresent::GetState(const std::string& id) {
  if (!IsUsableId(id)) return nullptr;
  // Creates a default state for an id seen for the first time; FindState looks up without adding
  // one.
  return &states_[id];
}

const PresentState* FriendEnergyPresent::FindState(const std::string& id) const {
  auto it = states_.find(id);
  return it == states_.end() ? nullptr : &it->second;
}

void FriendEnergyPresent::SetPresented(const std::string& id) {
  if (PresentState* s = GetState(id)) s->Refused = 1;
}

void FriendEnergyPresent::SetRefused(const std::string& id, int32_t accepts) {
  // Accepting only clears an existing flag and adds no state, while any value other than 1 records
  // a refusal.
  if (accepts == 1) {
    auto it = states_.find(id);
    if (it != states_.end()) it->second.Refused = 0;
    return;
  }
  if (PresentState* s = GetState(id)) s->Refused = 1;
}

void FriendEnergyPresent::SetPresentTime(const std::string& id, int32_t seconds) {
  if (seconds < 0) return;
  PresentState* s = GetState(id);
  if (s == nullptr) return;
  // The time only moves forward, so an older answer arriving late cannot undo a newer one: 500
  // after 800 leaves 800.
  if (s->PresentTime < seconds) s->PresentTime = seconds;
  RefreshFriend(id);
}

void FriendEnergyPresent::RefreshFriend(const std::string& id) {
  if (id.empty()) return;
  // A repaint may not change the list, but the copy keeps the walk safe
  // should a row's notification register or drop rows.
  const std::vector<MYUI::Control*> rows = rows_;
  for (MYUI::Control* row : rows) {
    if (!IsFriendRow(row)) continue;
    const MYUI::Control* button = row->FindControlByName("btnPresentEnergy");
    if (button != nullptr && button->UserString == id) RefreshRow(row);
  }
}

void FriendEnergyPresent::RefreshAll() {
  const std::vector<MYUI::Control*> rows = rows_;
  for (MYUI::Control* row : rows)
    if (IsFriendRow(row)) RefreshRow(row);
}

void FriendEnergyPresent::SetReceiveSwitch(bool on) {
  for (MYUI::Control* row : rows_) {
    if (!ShownIn(row, "picSelfBG")) continue;
    Show(Part(row, "btnReceiveSwitchOn"), on);
    Show(Part(row, "btnReceiveSwitchOff"), !on);
  }
}

void FriendEnergyPresent::ClearReplyFlags() {
  // Like the two clears below, this changes only the states; the rows show it at their next
  // refresh.
  for (auto& [id, s] : states_) s.Reply = 0;
}

void FriendEnergyPresent::ClearAskBlockedFlags() {
  for (auto& [id, s] : states_) s.AskBlocked = 0;
}

void FriendEnergyPresent::ClearAskedFlags() {
  for (auto& [id, s] : states_) s.Asked = 0;
}

bool FriendEnergyPresent::PresentedToday(const PresentState& state) const {
  return GamePlay::GameTimer::GetInstance()->IsSameDay(state.PresentTime);
}

bool FriendEnergyPresent::CanPresent(const std::string& id) const {
  const PresentState* s = FindState(id);
  // A friend without a state has neither refused nor been given a present, so presenting is
  // allowed.
  if (s == nullptr) return true;
  if (s->Refused) return false;
  return !PresentedToday(*s);
}

// Rows showing a receive switch, the invite panel or the refuse button are excluded, which keeps
// RefreshRow from changing their buttons.
bool FriendEnergyPresent::IsFriendRow(const MYUI::Control* row) const {
  if (row == nullptr) return false;
  if (ShownIn(row, "btnReceiveSwitchOn") || ShownIn(row, "btnReceiveSwitchOff")) return false;
  if (ShownIn(row, "pnlInvite")) return false;
  return !ShownIn(row, "btnRefusePresent");
}

void FriendEnergyPresent::RefreshRow(MYUI::Control* row) {
  if (row == nullptr) return;
  PresentState* s = GetState(row->UserString);
  if (s == nullptr) return;
  const bool presented = PresentedToday(*s);
  const bool mayAsk = !s->AskBlocked && !s->Asked;
  MYUI::Control* button = Part(row, "btnPresentEnergy");
  MYUI::Control* ask = Part(row, "btnAskForEnergy");
  if (button != nullptr) {
    // There are three outcomes. Not yet presented: the button is enabled with its first or reply
    // icon. Presented and still able to ask: the ask button takes its place. Presented with asking
    // blocked or already done: the button stays, disabled, with the done icon.
    button->SetVisible(!(presented && mayAsk));
    button->SetEnabled(!presented);
    MYUI::Control* first = Icon(button, "picPresentEnergyIcon");
    MYUI::Control* reply = Icon(button, "picReplyPresentEnergyIcon");
    MYUI::Control* done = Icon(button, "picPresentEnergyDiableIcon");
    // Runs after the button's own SetEnabled, so the icons end up enabled even when the button is
    // not.
    for (MYUI::Control* p : {first, reply, done})
      if (p) p->SetEnabled(true);
    Show(first, !presented && !s->Reply);
    Show(reply, !presented && s->Reply);
    Show(done, presented && !mayAsk);
  }
  Show(ask, presented && mayAsk);
}
